#include "shell/ArchiveLocation.h"

#include <QDir>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

constexpr QLatin1StringView Schemes[] = {"postgresql://"_L1, "postgres://"_L1};

// The length of the scheme `location` starts with, or 0.
qsizetype schemeLength(const QString &location)
{
    for (const QLatin1StringView scheme : Schemes)
        if (location.startsWith(scheme, Qt::CaseInsensitive))
            return scheme.size();
    return 0;
}

QString decoded(QStringView part)
{
    return QUrl::fromPercentEncoding(part.toUtf8());
}

// A value as libpq's keyword/value form reads it: in single quotes, with
// backslash and quote escaped.
QString quotedValue(const QString &value)
{
    QString q = value;
    q.replace(u'\\', u"\\\\"_s).replace(u'\'', u"\\'"_s);
    return u'\'' + q + u'\'';
}

// The URI's pieces, positions into the text. The user part ends at the last
// "@" before the first "/": libpq's parser looks for it that far, past any
// "?", so a password may hold "?" and "@". The host part runs from there to
// the first "/" or "?".
struct Pieces {
    qsizetype authorityStart = 0;
    qsizetype authorityEnd = 0; // "@" included in the user part
    qsizetype userInfoEnd = -1; // position of "@", or -1
    qsizetype queryStart = -1;  // position of "?", or -1
};

Pieces piecesOf(const QString &location, qsizetype scheme, qsizetype userInfoEnd)
{
    Pieces p;
    p.authorityStart = scheme;
    p.userInfoEnd = userInfoEnd;
    qsizetype end = userInfoEnd >= 0 ? userInfoEnd + 1 : scheme;
    while (end < location.size() && location[end] != u'/' && location[end] != u'?')
        ++end;
    p.authorityEnd = end;
    p.queryStart = location.indexOf(u'?', end);
    return p;
}

qsizetype userInfoEnd(const QString &location, qsizetype scheme)
{
    qsizetype slash = location.indexOf(u'/', scheme);
    if (slash < 0)
        slash = location.size();
    const qsizetype at = slash > scheme ? location.lastIndexOf(u'@', slash - 1) : -1;
    return at >= scheme ? at : -1;
}

// For showing only: a "/" typed into a password ends the host part early
// ("ufficio:Se/creta@db"), so that no reading finds the password; whenever a
// ":" comes before the first "/" and an "@" follows it, everything up to the
// last "@" is taken for the user part. More may be hidden than a password;
// never less.
qsizetype shownUserInfoEnd(const QString &location, qsizetype scheme)
{
    const qsizetype libpq = userInfoEnd(location, scheme);
    if (libpq >= 0)
        return libpq;
    const qsizetype slash = location.indexOf(u'/', scheme);
    if (slash < 0 || !QStringView(location).sliced(scheme, slash - scheme).contains(u':'))
        return -1;
    const qsizetype at = location.lastIndexOf(u'@');
    return at > slash ? at : -1;
}

// Whether a query's key names a secret: "password", or "sslpassword" (that of
// the client's key), in any letter case or percent-encoding.
bool isPasswordKey(const QString &key)
{
    return key.compare("password"_L1, Qt::CaseInsensitive) == 0 ||
           key.compare("sslpassword"_L1, Qt::CaseInsensitive) == 0;
}

bool isPasswordParameter(QStringView pair)
{
    const qsizetype eq = pair.indexOf(u'=');
    return isPasswordKey(decoded(eq < 0 ? pair : pair.first(eq)).trimmed());
}

} // namespace

namespace ArchiveLocation {

bool isServer(const QString &location)
{
    return schemeLength(location) > 0;
}

QString shown(const QString &location)
{
    const qsizetype scheme = schemeLength(location);
    if (scheme == 0)
        return location;
    const Pieces p = piecesOf(location, scheme, shownUserInfoEnd(location, scheme));
    QString out = location.left(scheme);
    if (p.userInfoEnd >= 0) {
        const QStringView userInfo = QStringView(location).sliced(scheme, p.userInfoEnd - scheme);
        const qsizetype colon = userInfo.indexOf(u':');
        out += (colon < 0 ? userInfo : userInfo.first(colon)).toString() + u'@';
        out += QStringView(location).sliced(p.userInfoEnd + 1, p.authorityEnd - p.userInfoEnd - 1);
    } else {
        out += QStringView(location).sliced(scheme, p.authorityEnd - scheme);
    }
    if (p.queryStart < 0)
        return out + QStringView(location).sliced(p.authorityEnd).toString();
    out += QStringView(location).sliced(p.authorityEnd, p.queryStart - p.authorityEnd);
    QStringList kept;
    for (const QStringView pair : QStringView(location).sliced(p.queryStart + 1).split(u'&'))
        if (!isPasswordParameter(pair))
            kept.append(pair.toString());
    return kept.isEmpty() ? out : out + u'?' + kept.join(u'&');
}

QString displayed(const QString &location)
{
    return isServer(location) ? shown(location) : QDir::toNativeSeparators(location);
}

std::optional<ServerAddress> parseServer(const QString &location)
{
    const qsizetype scheme = schemeLength(location);
    if (scheme == 0)
        return std::nullopt;
    const Pieces p = piecesOf(location, scheme, userInfoEnd(location, scheme));
    ServerAddress a;
    qsizetype hostStart = scheme;
    if (p.userInfoEnd >= 0) {
        const QStringView userInfo = QStringView(location).sliced(scheme, p.userInfoEnd - scheme);
        const qsizetype colon = userInfo.indexOf(u':');
        a.user = decoded(colon < 0 ? userInfo : userInfo.first(colon));
        if (colon >= 0)
            a.password = decoded(userInfo.sliced(colon + 1));
        hostStart = p.userInfoEnd + 1;
    }
    // host[:port] pieces, separated by commas; an IPv6 address stands in brackets.
    QStringList hosts;
    QStringList ports;
    for (const QStringView piece : QStringView(location).sliced(hostStart, p.authorityEnd - hostStart).split(u',')) {
        QStringView host = piece;
        QStringView port;
        if (piece.startsWith(u'[')) {
            const qsizetype close = piece.indexOf(u']');
            if (close < 0)
                return std::nullopt;
            host = piece.sliced(1, close - 1);
            const QStringView rest = piece.sliced(close + 1);
            if (!rest.isEmpty() && !rest.startsWith(u':'))
                return std::nullopt;
            port = rest.isEmpty() ? rest : rest.sliced(1);
        } else if (const qsizetype colon = piece.lastIndexOf(u':'); colon >= 0) {
            host = piece.first(colon);
            port = piece.sliced(colon + 1);
        }
        for (const QChar c : port)
            if (!c.isDigit())
                return std::nullopt;
        hosts.append(decoded(host));
        ports.append(port.toString());
    }
    if (hosts.size() > 1 || !hosts.value(0).isEmpty())
        a.host = hosts.join(u',');
    if (std::any_of(ports.cbegin(), ports.cend(), [](const QString &port) { return !port.isEmpty(); }))
        a.port = ports.join(u',');
    const qsizetype pathEnd = p.queryStart < 0 ? location.size() : p.queryStart;
    if (p.authorityEnd < pathEnd) // the "/" before the name
        a.database = decoded(QStringView(location).sliced(p.authorityEnd + 1, pathEnd - p.authorityEnd - 1));
    if (p.queryStart >= 0) {
        for (const QStringView pair : QStringView(location).sliced(p.queryStart + 1).split(u'&')) {
            if (pair.isEmpty())
                continue;
            const qsizetype eq = pair.indexOf(u'=');
            if (eq <= 0)
                return std::nullopt;
            const QString key = decoded(pair.first(eq)).trimmed();
            const QString value = decoded(pair.sliced(eq + 1));
            // The password as libpq spells it, in any letter case: never
            // passed on among the parameters, where a message could show it.
            if (key.compare("password"_L1, Qt::CaseInsensitive) == 0)
                a.password = value;
            else
                a.parameters.append({key, value});
        }
    }
    return a;
}

std::optional<QString> ServerAddress::connectionString() const
{
    QList<std::pair<QString, QString>> all;
    if (!host.isEmpty())
        all.append({u"host"_s, host});
    if (!port.isEmpty())
        all.append({u"port"_s, port});
    if (!database.isEmpty())
        all.append({u"dbname"_s, database});
    if (!user.isEmpty())
        all.append({u"user"_s, user});
    all += parameters;
    QStringList pieces;
    for (const auto &[key, value] : all) {
        // The driver turns every ";" of its options into a blank.
        if (value.contains(u';') || key.contains(u';'))
            return std::nullopt;
        // A keyword is letters and underscores; anything else could smuggle a second keyword in.
        if (key.isEmpty() || std::any_of(key.cbegin(), key.cend(), [](QChar c) {
                return !(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_';
            }))
            return std::nullopt;
        pieces.append(key + u'=' + quotedValue(value));
    }
    return pieces.join(u' ');
}

} // namespace ArchiveLocation
