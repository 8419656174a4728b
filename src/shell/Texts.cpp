/*
 * Loads the numbered text table from the program's resources and answers lookups by number. Every
 * lookup goes through table(), which reads and parses the resource on first use and keeps the rows
 * for the rest of the run; a table that cannot be read ends the program there. The three languages
 * share one hash, told apart only by the offset added to a text's number.
 */
#include "shell/Texts.h"

#include "shell/AppState.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <algorithm>

namespace {

// A field between double quotes, with "" standing for one quote.
bool unquote(QStringView field, QString &out)
{
    // The length test refuses a field of one lone quote, which would both start and end with it.
    if (field.size() < 2 || !field.startsWith(u'"') || !field.endsWith(u'"'))
        return false;
    out.clear();
    const QStringView inner = field.mid(1, field.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == u'"') {
            // An inner quote must have its twin right after it: "a""b" gives a"b, while "a"b" is
            // refused.
            if (i + 1 >= inner.size() || inner[i + 1] != u'"')
                return false;
            ++i;
        }
        out.append(inner[i]);
    }
    return true;
}

const QHash<int, QString> &table()
{
    static const QHash<int, QString> rows = [] {
        QHash<int, QString> loaded;
        QFile file(QStringLiteral(":/texts.tsv"));
        QString error;
        if (!file.open(QIODevice::ReadOnly) || !Texts::parse(file.readAll(), loaded, &error))
            qFatal("The text table cannot be read: %s", qPrintable(error));
        return loaded;
    }();
    return rows;
}

} // namespace

namespace Texts {

bool parse(const QByteArray &data, QHash<int, QString> &rows, QString *error)
{
    const QString text = QString::fromUtf8(data);
    const auto lines = QStringView(text).split(u'\n');
    int lineNo = 0;
    for (QStringView line : lines) {
        ++lineNo;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const auto fields = line.split(u'\t');
        bool ok = fields.size() == 4;
        const int n = ok ? fields[0].toInt(&ok) : 0;
        // With 999 as the highest number, Italian rows stay below the first English ones;
        // numbers() tells them apart by that.
        ok = ok && n >= 1 && n <= 999;
        QString it, en, es;
        ok = ok && unquote(fields[1], it) && unquote(fields[2], en) && unquote(fields[3], es);
        // Testing n alone finds a duplicate, since a line's three rows go in together. Rows of
        // earlier lines stay in the hash on failure.
        ok = ok && !rows.contains(n);
        if (!ok) {
            if (error)
                *error = QStringLiteral("line %1").arg(lineNo);
            return false;
        }
        rows.insert(n + AppState::Italian, it);
        rows.insert(n + AppState::English, en);
        rows.insert(n + AppState::Spanish, es);
    }
    return true;
}

QString row(int absoluteNumber)
{
    return table().value(absoluteNumber);
}

QString joinedNumber(qint64 n)
{
    return (n < 0 ? QString() : QStringLiteral(" ")) + QString::number(n);
}

bool hasRow(int absoluteNumber)
{
    return table().contains(absoluteNumber);
}

QString get(int n)
{
    return row(AppState::linguaCorrente + n);
}

QList<int> numbers()
{
    QList<int> result;
    for (auto it = table().cbegin(); it != table().cend(); ++it)
        if (it.key() < AppState::English)
            result.append(it.key());
    // QHash iterates in no defined order.
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace Texts
