#include "lists/ListStore.h"

#include "archive/ArchiveConnection.h"
#include "archive/StoredValue.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

StoreOutcome outcomeOf(bool ran)
{
    return ran ? StoreOutcome::done({}) : StoreOutcome::failed();
}

} // namespace

namespace ListStore {

StoreOutcome renameList(ArchiveConnection &archive, qint32 key, const QString &description)
{
    QSqlQuery q = archive.query();
    if (!archive.exec(q, u"UPDATE Elenchi SET Descrizione = ? WHERE Indice = ?"_s,
                      {StoredValue::boundText(description), key}))
        return StoreOutcome::failed();
    return q.numRowsAffected() > 0 ? StoreOutcome::done({}) : StoreOutcome::notFound();
}

StoreResult<int> copyEntries(ArchiveConnection &archive, qint32 source, qint32 target)
{
    QSqlQuery q = archive.query();
    if (!archive.exec(q,
                      u"INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, \"Città\", Intestazione, "
                      "Firma, Causa) SELECT ?, Ordinale, Importo, Data, \"Città\", Intestazione, Firma, Causa "
                      "FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale, Indice"_s,
                      {target, source}))
        return StoreResult<int>::failed();
    return StoreResult<int>::done(q.numRowsAffected());
}

StoreOutcome removeEntriesOfList(ArchiveConnection &archive, qint32 list)
{
    QSqlQuery q = archive.query();
    return outcomeOf(archive.exec(q, u"DELETE FROM DettaglioElenco WHERE Elenco = ?"_s, {list}));
}

StoreOutcome removeListRow(ArchiveConnection &archive, qint32 list)
{
    QSqlQuery q = archive.query();
    return outcomeOf(archive.exec(q, u"DELETE FROM Elenchi WHERE Indice = ?"_s, {list}));
}

StoreResult<qint32> insertEntry(ArchiveConnection &archive, const EntryRecord &e)
{
    QSqlQuery q = archive.query();
    if (!archive.exec(q,
                      u"INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, \"Città\", Intestazione, "
                      "Firma, Causa) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                      {e.elenco, e.ordinale, e.importo, StoredValue::boundDate(e.data), StoredValue::boundText(e.citta),
                       StoredValue::boundText(e.intestazione), StoredValue::boundOptionalText(e.firma),
                       StoredValue::boundOptionalText(e.causa)}))
        return StoreResult<qint32>::failed();
    const std::optional<qint32> key = StoredValue::integer32(q.lastInsertId());
    return key ? StoreResult<qint32>::done(*key) : StoreResult<qint32>::failed(StoreFailure::BadValue);
}

StoreOutcome updateEntry(ArchiveConnection &archive, const EntryRecord &e)
{
    QSqlQuery q = archive.query();
    if (!archive.exec(q,
                      u"UPDATE DettaglioElenco SET Importo = ?, Data = ?, \"Città\" = ?, Intestazione = ?, "
                      "Firma = ?, Causa = ? WHERE Indice = ?"_s,
                      {e.importo, StoredValue::boundDate(e.data), StoredValue::boundText(e.citta),
                       StoredValue::boundText(e.intestazione), StoredValue::boundOptionalText(e.firma),
                       StoredValue::boundOptionalText(e.causa), e.indice}))
        return StoreOutcome::failed();
    return q.numRowsAffected() > 0 ? StoreOutcome::done({}) : StoreOutcome::notFound();
}

StoreOutcome removeEntry(ArchiveConnection &archive, qint32 key)
{
    QSqlQuery q = archive.query();
    return outcomeOf(archive.exec(q, u"DELETE FROM DettaglioElenco WHERE Indice = ?"_s, {key}));
}

StoreOutcome closeGapAfter(ArchiveConnection &archive, qint32 list, qint32 ordinale)
{
    QSqlQuery q = archive.query();
    return outcomeOf(
        archive.exec(q, u"UPDATE DettaglioElenco SET Ordinale = Ordinale - 1 WHERE Elenco = ? AND Ordinale > ?"_s,
                     {list, ordinale}));
}

} // namespace ListStore
