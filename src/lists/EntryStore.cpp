#include "lists/EntryStore.h"

#include "archive/ArchiveConnection.h"
#include "archive/StoredValue.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// The row as the archive holds it, each value checked against its column.
std::optional<EntryRecord> readEntry(const QSqlQuery &q)
{
    const auto indice = StoredValue::integer32(q.value(0));
    const auto elenco = StoredValue::integer32(q.value(1));
    const auto ordinale = StoredValue::integer16(q.value(2));
    const auto importo = StoredValue::currency(q.value(3));
    const auto data = StoredValue::date(q.value(4));
    const auto citta = StoredValue::text(q.value(5), 30, true);
    const auto intestazione = StoredValue::text(q.value(6), 50, true);
    const auto firma = StoredValue::optionalText(q.value(7), 30);
    const auto causa = StoredValue::optionalText(q.value(8), 20);
    if (!indice || !elenco || !ordinale || !importo || !data || !citta || !intestazione || !firma || !causa)
        return std::nullopt;
    return EntryRecord{*indice, *elenco, *ordinale, *importo, *data, *citta, *intestazione, *firma, *causa};
}

} // namespace

namespace EntryStore {

StoreResult<QString> listDescription(ArchiveConnection &archive, qint32 list)
{
    QSqlQuery q = archive.query();
    if (!archive.exec(q, QStringLiteral("SELECT Descrizione FROM Elenchi WHERE Indice = ?"), {list}))
        return StoreResult<QString>::failed();
    if (!q.next()) {
        if (q.lastError().isValid())
            return StoreResult<QString>::failed(StoreFailure::Reading);
        return StoreResult<QString>::notFound();
    }
    const std::optional<QString> description = StoredValue::text(q.value(0), 100, false);
    if (!description)
        return StoreResult<QString>::failed(StoreFailure::BadValue);
    return StoreResult<QString>::done(*description);
}

StoreResult<QList<EntryRecord>> entriesOfList(ArchiveConnection &archive, qint32 list)
{
    using Result = StoreResult<QList<EntryRecord>>;
    QList<EntryRecord> out;
    QSqlQuery q = archive.query();
    if (!archive.exec(q,
                      QStringLiteral("SELECT Indice, Elenco, Ordinale, Importo, Data, \"Città\", Intestazione, "
                                     "Firma, Causa FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale, Indice"),
                      {list}))
        return Result::failed();
    // One pass over the list's rows.
    while (q.next()) {
        std::optional<EntryRecord> e = readEntry(q);
        if (!e)
            return Result::failed(StoreFailure::BadValue);
        out.append(std::move(*e));
    }
    // A walk that stopped on an error is not the end of the rows.
    if (q.lastError().isValid())
        return Result::failed(StoreFailure::Reading);
    return Result::done(std::move(out));
}

StoreResult<qint32> insertList(ArchiveConnection &archive, const QString &description)
{
    QSqlQuery q = archive.query();
    if (!archive.exec(q, QStringLiteral("INSERT INTO Elenchi (Descrizione) VALUES (?)"), {description.trimmed()}))
        return StoreResult<qint32>::failed();
    const std::optional<qint32> key = StoredValue::integer32(q.lastInsertId());
    if (!key)
        return StoreResult<qint32>::failed(StoreFailure::BadValue);
    return StoreResult<qint32>::done(*key);
}

StoreOutcome appendEntries(ArchiveConnection &archive, qint32 list, const QList<EntryRecord> &entries)
{
    EntryAppender appender(archive, list);
    if (StoreOutcome started = appender.start(); !started.isDone())
        return started;
    // One prepared statement for every row: linear in the number of checks.
    for (const EntryRecord &e : entries)
        if (StoreOutcome appended = appender.append(e); !appended.isDone())
            return appended;
    return appender.commit();
}

EntryAppender::EntryAppender(ArchiveConnection &archive, qint32 list)
    : archive_(archive)
    , list_(list)
{}

EntryAppender::~EntryAppender() = default;

StoreOutcome EntryAppender::start()
{
    transaction_ = std::make_unique<ArchiveTransaction>(archive_);
    if (!transaction_->isActive())
        return StoreOutcome::failed();
    QSqlQuery q = archive_.query();
    if (!archive_.exec(q, QStringLiteral("SELECT coalesce(max(Ordinale), 0) FROM DettaglioElenco WHERE Elenco = ?"),
                       {list_}))
        return StoreOutcome::failed();
    if (!q.next())
        return StoreOutcome::failed(StoreFailure::Reading);
    const std::optional<qint16> last = StoredValue::integer16(q.value(0));
    if (!last)
        return StoreOutcome::failed(StoreFailure::BadValue);
    ordinale_ = *last;
    insert_ = archive_.query();
    if (!insert_.prepare(QStringLiteral("INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, \"Città\", "
                                        "Intestazione, Firma, Causa) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")))
        return StoreOutcome::failed();
    return StoreOutcome::done({});
}

StoreOutcome EntryAppender::append(const EntryRecord &e)
{
    if (!transaction_ || !transaction_->isActive())
        return StoreOutcome::failed();
    // Order numbers are 16-bit: a list holds at most 32767 checks.
    if (ordinale_ >= StoredValue::IntegerMax)
        return StoreOutcome::failed(StoreFailure::BadValue);
    // Bound values stay from one row to the next: only those that differ from
    // the last row's are bound again (lists repeat their city, date, signature).
    const bool first = !last_;
    if (first)
        insert_.bindValue(0, list_);
    insert_.bindValue(1, ordinale_ + 1);
    if (first || e.importo != last_->importo)
        insert_.bindValue(2, e.importo);
    if (first || e.data != last_->data)
        insert_.bindValue(3, StoredValue::boundDate(e.data));
    if (first || e.citta != last_->citta)
        insert_.bindValue(4, StoredValue::boundText(e.citta));
    if (first || e.intestazione != last_->intestazione)
        insert_.bindValue(5, StoredValue::boundText(e.intestazione));
    if (first || e.firma != last_->firma)
        insert_.bindValue(6, StoredValue::boundOptionalText(e.firma));
    if (first || e.causa != last_->causa)
        insert_.bindValue(7, StoredValue::boundOptionalText(e.causa));
    last_ = e;
    // A refused row is undone by itself; the rows before it stay in the transaction.
    if (!insert_.exec())
        return StoreOutcome::failed();
    ++ordinale_;
    return StoreOutcome::done({});
}

StoreOutcome EntryAppender::commit()
{
    insert_ = QSqlQuery();
    if (!transaction_ || !transaction_->commit())
        return StoreOutcome::failed();
    return StoreOutcome::done({});
}

} // namespace EntryStore
