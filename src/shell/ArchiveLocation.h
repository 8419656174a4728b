#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// Where the archive in use is: the path of an archive file, or a PostgreSQL
// connection URI (postgresql://user@host:port/dbname?param=value, libpq's own
// form). A password written into a URI is never stored or shown: what
// Assegni.ini, the windows and every message carry is the URI without it.
namespace ArchiveLocation {

// Whether `location` names a server rather than a file (its scheme is
// postgresql:// or postgres://, in any letter case).
bool isServer(const QString &location);

// The location as it may be shown and stored: a server URI without its
// password (in the user part or as a password parameter); a path unchanged.
QString shown(const QString &location);

// The location as the windows show it: a server URI as shown(), a file path
// with the system's own separators.
QString displayed(const QString &location);

// A server URI taken apart into libpq's keywords.
struct ServerAddress {
    QString user;
    std::optional<QString> password; // only when the URI itself carries one
    QString host;                    // one host, or several separated by commas
    QString port;                    // likewise
    QString database;
    QList<std::pair<QString, QString>> parameters; // the query's, in order, password left out
    // The keyword/value connection string of everything but the password,
    // each value quoted as libpq reads it; empty optional when a value holds
    // a character the Qt driver would not pass through whole (";").
    std::optional<QString> connectionString() const;
};

// The URI's parts, percent-decoding applied; empty optional when it is not a
// server URI of libpq's grammar.
std::optional<ServerAddress> parseServer(const QString &location);

} // namespace ArchiveLocation
