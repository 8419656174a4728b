#include "lists/EntryStore.h"

#include "archive/ArchiveConnection.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// A text as stored: trimmed, and an empty one still a text. The SQLite driver
// binds a null QString as NULL, which the required columns refuse.
QVariant storedText(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isNull() ? QVariant(QString(u""_s)) : QVariant(trimmed);
}

QVariant optionalText(const std::optional<QString> &text)
{
    return text ? storedText(*text) : QVariant(QMetaType(QMetaType::QString));
}

std::optional<QString> readOptional(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

} // namespace

namespace EntryStore {

StoreResult<ListRecord> listRecord(ArchiveConnection &archive, qint32 list)
{
    QSqlQuery q = archive.query();
    if (!archive.exec(q, QStringLiteral("SELECT Indice, Descrizione FROM Elenchi WHERE Indice = ?"), {list}))
        return StoreResult<ListRecord>::failed();
    if (!q.next())
        return q.lastError().isValid() ? StoreResult<ListRecord>::failed() : StoreResult<ListRecord>::notFound();
    const QVariant description = q.value(1);
    // Read back from a file others may write: a text of at most 100 characters.
    if (description.typeId() != QMetaType::QString || description.toString().size() > 100)
        return StoreResult<ListRecord>::failed();
    return StoreResult<ListRecord>::done({list, description.toString()});
}

bool entriesOfList(ArchiveConnection &archive, qint32 list, QList<EntryRecord> &out)
{
    out.clear();
    QSqlQuery q = archive.query();
    if (!archive.exec(q,
                      QStringLiteral("SELECT Indice, Elenco, Ordinale, Importo, Data, \"Città\", Intestazione, "
                                     "Firma, Causa FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale, Indice"),
                      {list}))
        return false;
    // One pass over the list's rows.
    while (q.next()) {
        EntryRecord e;
        e.indice = q.value(0).toInt();
        e.elenco = q.value(1).toInt();
        e.ordinale = static_cast<qint16>(q.value(2).toInt());
        e.importo = q.value(3).toLongLong();
        e.data = q.value(4).isNull() ? QDate() : QDate::fromString(q.value(4).toString(), Qt::ISODate);
        e.citta = q.value(5).toString();
        e.intestazione = q.value(6).toString();
        e.firma = readOptional(q.value(7));
        e.causa = readOptional(q.value(8));
        out.append(e);
    }
    return true;
}

bool insertList(ArchiveConnection &archive, const QString &description, qint32 &newKey)
{
    QSqlQuery q = archive.query();
    if (!archive.exec(q, QStringLiteral("INSERT INTO Elenchi (Descrizione) VALUES (?)"), {description.trimmed()}))
        return false;
    newKey = q.lastInsertId().toInt();
    return true;
}

bool appendEntries(ArchiveConnection &archive, qint32 list, const QList<EntryRecord> &entries)
{
    ArchiveTransaction transaction(archive);
    if (!transaction.isActive())
        return false;
    QSqlQuery q = archive.query();
    if (!archive.exec(q, QStringLiteral("SELECT coalesce(max(Ordinale), 0) FROM DettaglioElenco WHERE Elenco = ?"),
                      {list}) ||
        !q.next())
        return false;
    int ordinale = q.value(0).toInt();
    QSqlQuery insert = archive.query();
    if (!insert.prepare(QStringLiteral("INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, \"Città\", "
                                       "Intestazione, Firma, Causa) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")))
        return false;
    // One prepared statement for every row: linear in the number of checks.
    for (const EntryRecord &e : entries) {
        insert.bindValue(0, list);
        insert.bindValue(1, ++ordinale);
        insert.bindValue(2, e.importo);
        insert.bindValue(3, e.data.isValid() ? QVariant(e.data.toString(Qt::ISODate))
                                             : QVariant(QMetaType(QMetaType::QString)));
        insert.bindValue(4, storedText(e.citta));
        insert.bindValue(5, storedText(e.intestazione));
        insert.bindValue(6, optionalText(e.firma));
        insert.bindValue(7, optionalText(e.causa));
        if (!insert.exec())
            return false;
    }
    return transaction.commit();
}

} // namespace EntryStore
