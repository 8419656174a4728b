/*
 * Runs single SQL statements on the lists and their checks, then announces the changed table along
 * with the key of the list concerned. A failed statement, or one that finds no row where a row is
 * required, returns before the announcement. A failed announcement turns the result into a failure
 * even though the statement has already run, so undoing it is left to the caller's transaction.
 * Taking one check out needs two calls in order: removeEntry gives the number it freed, and
 * closeGapAfter moves the later checks down over it.
 */
#include "lists/ListStore.h"

#include "archive/ArchiveConnection.h"
#include "archive/StoredValue.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// Callers join statement and announcement with &&, so a statement that fails is never announced.
StoreOutcome outcomeOf(bool ran)
{
    return ran ? StoreOutcome::done({}) : StoreOutcome::failed();
}

} // namespace

namespace ListStore {

StoreOutcome renameList(ArchiveConnection &archive, qint32 key, const QString &description)
{
    QSqlQuery q = archive.query();
    if (!archive.exec(q, u"UPDATE \"Elenchi\" SET \"Descrizione\" = ? WHERE \"Indice\" = ?"_s,
                      {StoredValue::boundText(description), key}))
        return StoreOutcome::failed();
    // Zero means that no list has the key; Qt gives -1 when the count is unknown, which is also
    // taken as not found.
    if (q.numRowsAffected() <= 0)
        return StoreOutcome::notFound();
    return outcomeOf(archive.announce(Archive::ListTable, key));
}

// The insert names no Indice, so the copies get keys of their own, while Ordinale is carried over
// unchanged: checks 1, 2, 3 of the source become 1, 2, 3 of the target. Nothing is renumbered, so
// a target that already holds checks would end up with repeated numbers.
StoreResult<int> copyEntries(ArchiveConnection &archive, qint32 source, qint32 target)
{
    if (!archive.keysFollowRows(Archive::EntryTable))
        return StoreResult<int>::failed();
    QSqlQuery q = archive.query();
    if (!archive.exec(q,
                      u"INSERT INTO \"DettaglioElenco\" (\"Elenco\", \"Ordinale\", \"Importo\", \"Data\", \"Città\", "
                      u"\"Intestazione\", "
                      "\"Firma\", \"Causa\") SELECT CAST(? AS INTEGER), \"Ordinale\", \"Importo\", \"Data\", "
                      "\"Città\", \"Intestazione\", \"Firma\", \"Causa\" "
                      "FROM \"DettaglioElenco\" WHERE \"Elenco\" = ? ORDER BY \"Ordinale\", \"Indice\""_s,
                      {target, source}))
        return StoreResult<int>::failed();
    const int copied = q.numRowsAffected();
    if (!archive.announce(Archive::EntryTable, target))
        return StoreResult<int>::failed();
    return StoreResult<int>::done(copied);
}

StoreOutcome removeEntriesOfList(ArchiveConnection &archive, qint32 list)
{
    QSqlQuery q = archive.query();
    return outcomeOf(archive.exec(q, u"DELETE FROM \"DettaglioElenco\" WHERE \"Elenco\" = ?"_s, {list}) &&
                     archive.announce(Archive::EntryTable, list));
}

StoreOutcome removeListRow(ArchiveConnection &archive, qint32 list)
{
    QSqlQuery q = archive.query();
    return outcomeOf(archive.exec(q, u"DELETE FROM \"Elenchi\" WHERE \"Indice\" = ?"_s, {list}) &&
                     archive.announce(Archive::ListTable, list));
}

// Makes no room for the new check: the caller must pass an ordinale that is free in the list. The
// indice in the record is ignored, since the key comes back from RETURNING.
StoreResult<qint32> insertEntry(ArchiveConnection &archive, const EntryRecord &e)
{
    StoreResult<qint32> key = archive.insertForKey(
        Archive::EntryTable,
        u"INSERT INTO \"DettaglioElenco\" (\"Elenco\", \"Ordinale\", \"Importo\", \"Data\", \"Città\", "
        u"\"Intestazione\", \"Firma\", \"Causa\") VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING \"Indice\""_s,
        {e.elenco, e.ordinale, e.importo, StoredValue::boundDate(e.data), StoredValue::boundText(e.citta),
         StoredValue::boundText(e.intestazione), StoredValue::boundOptionalText(e.firma),
         StoredValue::boundOptionalText(e.causa)});
    if (key.isDone() && !archive.announce(Archive::EntryTable, e.elenco))
        return StoreResult<qint32>::failed();
    return key;
}

// The row is found by indice alone; elenco serves only the announcement, so it must name the list
// the check really belongs to.
StoreOutcome updateEntry(ArchiveConnection &archive, const EntryRecord &e)
{
    QSqlQuery q = archive.query();
    if (!archive.exec(
            q,
            u"UPDATE \"DettaglioElenco\" SET \"Importo\" = ?, \"Data\" = ?, \"Città\" = ?, \"Intestazione\" = ?, "
            "\"Firma\" = ?, \"Causa\" = ? WHERE \"Indice\" = ?"_s,
            {e.importo, StoredValue::boundDate(e.data), StoredValue::boundText(e.citta),
             StoredValue::boundText(e.intestazione), StoredValue::boundOptionalText(e.firma),
             StoredValue::boundOptionalText(e.causa), e.indice}))
        return StoreOutcome::failed();
    if (q.numRowsAffected() <= 0)
        return StoreOutcome::notFound();
    return outcomeOf(archive.announce(Archive::EntryTable, e.elenco));
}

StoreResult<qint16> removeEntry(ArchiveConnection &archive, qint32 list, qint32 key)
{
    QSqlQuery q = archive.query();
    if (!archive.exec(
            q, u"DELETE FROM \"DettaglioElenco\" WHERE \"Indice\" = ? AND \"Elenco\" = ? RETURNING \"Ordinale\""_s,
            {key, list}))
        return StoreResult<qint16>::failed();
    // No row can mean either that nothing matched or that fetching failed; only the query's last
    // error tells them apart.
    if (!q.next())
        return q.lastError().isValid() ? StoreResult<qint16>::failed(StoreFailure::Reading)
                                       : StoreResult<qint16>::notFound();
    const std::optional<qint16> ordinale = StoredValue::integer16(q.value(0));
    // A statement left unfinished would keep a file archive's transaction from committing.
    q.finish();
    // The row is already deleted here, so an order number that cannot be read still ends in
    // failure.
    if (!ordinale)
        return StoreResult<qint16>::failed(StoreFailure::BadValue);
    if (!archive.announce(Archive::EntryTable, list))
        return StoreResult<qint16>::failed();
    return StoreResult<qint16>::done(*ordinale);
}

// With checks 1 to 5 and number 3 just deleted, passing 3 turns 4 and 5 into 3 and 4. When the
// last check was the one deleted no row matches, and the call is still done.
StoreOutcome closeGapAfter(ArchiveConnection &archive, qint32 list, qint32 ordinale)
{
    QSqlQuery q = archive.query();
    return outcomeOf(
        archive.exec(
            q,
            u"UPDATE \"DettaglioElenco\" SET \"Ordinale\" = \"Ordinale\" - 1 WHERE \"Elenco\" = ? AND \"Ordinale\" > ?"_s,
            {list, ordinale}) &&
        archive.announce(Archive::EntryTable, list));
}

} // namespace ListStore
