/*
 * Compares the descriptions here rather than in the statement, and fails the whole search on a
 * matching row's bad key instead of giving a shortened list.
 */
#include "archive/DescriptionSearch.h"

#include "archive/ArchiveConnection.h"
#include "archive/StoredValue.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Archive {

StoreResult<QList<qint32>> keysWithDescription(ArchiveConnection &archive, const QString &table,
                                               const QString &description)
{
    using Result = StoreResult<QList<qint32>>;
    // Only the two tables with descriptions can become part of the statement.
    if (table != LayoutTable && table != ListTable)
        return Result::failed();
    QSqlQuery q = archive.query();
    if (!archive.exec(q,
                      QStringLiteral("SELECT \"Indice\", \"Descrizione\" FROM \"%1\" ORDER BY \"Indice\"").arg(table)))
        return Result::failed();
    QList<qint32> keys;
    while (q.next()) {
        if (!sameText(q.value(1).toString(), description))
            continue;
        const std::optional<qint32> key = StoredValue::integer32(q.value(0));
        if (!key)
            return Result::failed(StoreFailure::BadValue);
        keys.append(*key);
    }
    // next() returns false at the end of the rows and on an error alike; without this test a read
    // cut short would pass as a complete result.
    if (q.lastError().isValid())
        return Result::failed(StoreFailure::Reading);
    return Result::done(keys);
}

} // namespace Archive
