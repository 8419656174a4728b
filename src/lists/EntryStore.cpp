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
    if (!archive.exec(q, QStringLiteral("SELECT \"Descrizione\" FROM \"Elenchi\" WHERE \"Indice\" = ?"), {list}))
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
    if (!archive.exec(
            q,
            QStringLiteral(
                "SELECT \"Indice\", \"Elenco\", \"Ordinale\", \"Importo\", \"Data\", \"Città\", \"Intestazione\", "
                "\"Firma\", \"Causa\" FROM \"DettaglioElenco\" WHERE \"Elenco\" = ? ORDER BY \"Ordinale\", \"Indice\""),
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

StoreResult<QHash<qint32, qint64>> printedNumbers(ArchiveConnection &archive, qint32 list)
{
    using Result = StoreResult<QHash<qint32, qint64>>;
    if (!archive.isOpen())
        return Result::failed();
    if (!archive.hasTable(Archive::RegisterTable))
        return Result::done({});
    // State 0 is a row standing printed: void and replaced rows name no check that went out.
    QSqlQuery q = archive.query();
    if (!archive.exec(q,
                      u"SELECT \"Assegno\", \"NumeroAssegno\" FROM \"RegistroAssegni\" WHERE \"Elenco\" = ? AND "
                      u"\"Stato\" = 0 AND \"NumeroAssegno\" IS NOT NULL ORDER BY \"Indice\""_s,
                      {list}))
        return Result::failed();
    QHash<qint32, qint64> out;
    // One pass over the list's printed rows, a later one standing over an earlier.
    while (q.next()) {
        const std::optional<qint32> check = StoredValue::integer32(q.value(0));
        const std::optional<qint64> number = StoredValue::integer(q.value(1), 1, Archive::LargestCheckNumber);
        if (!check || !number)
            return Result::failed(StoreFailure::BadValue);
        out.insert(*check, *number);
    }
    if (q.lastError().isValid())
        return Result::failed(StoreFailure::Reading);
    return Result::done(std::move(out));
}

StoreResult<qint32> insertList(ArchiveConnection &archive, const QString &description)
{
    return archive.insertForKey(Archive::ListTable,
                                u"INSERT INTO \"Elenchi\" (\"Descrizione\") VALUES (?) RETURNING \"Indice\""_s,
                                {description.trimmed()});
}

StoreResult<qint16> lastOrdinale(ArchiveConnection &archive, qint32 list)
{
    // Another workstation adding to or deleting from the list waits until this
    // transaction ends, so the number read stays the highest.
    if (const StoreOutcome held = archive.lockRow(Archive::ListTable, list); !held.isDone())
        return StoreResult<qint16>::sameOutcome(held);
    QSqlQuery q = archive.query();
    if (!archive.exec(q, u"SELECT coalesce(max(\"Ordinale\"), 0) FROM \"DettaglioElenco\" WHERE \"Elenco\" = ?"_s,
                      {list}))
        return StoreResult<qint16>::failed();
    if (!q.next())
        return StoreResult<qint16>::failed(StoreFailure::Reading);
    const std::optional<qint16> last = StoredValue::integer16(q.value(0));
    if (!last)
        return StoreResult<qint16>::failed(StoreFailure::BadValue);
    return StoreResult<qint16>::done(*last);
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
    const StoreResult<qint16> last = lastOrdinale(archive_, list_);
    if (!last.isDone())
        return StoreOutcome::sameOutcome(last);
    ordinale_ = last.value();
    last_.reset();
    if (!archive_.keysFollowRows(Archive::EntryTable))
        return StoreOutcome::failed();
    insert_ = archive_.query();
    if (!archive_.prepare(insert_, u"INSERT INTO \"DettaglioElenco\" (\"Elenco\", \"Ordinale\", \"Importo\", "
                                   u"\"Data\", \"Città\", \"Intestazione\", \"Firma\", \"Causa\") "
                                   u"VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s))
        return StoreOutcome::failed();
    return StoreOutcome::done({});
}

bool EntryAppender::insert(const EntryRecord &e)
{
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
    if (!insert_.exec())
        return false;
    ++ordinale_;
    return true;
}

StoreOutcome EntryAppender::append(const EntryRecord &e)
{
    if (!transaction_ || !transaction_->isActive())
        return StoreOutcome::failed();
    // Order numbers are 16-bit: a list holds at most 32767 checks.
    if (ordinale_ >= StoredValue::IntegerMax)
        return StoreOutcome::failed(StoreFailure::BadValue);
    const bool server = archive_.kind() == ArchiveConnection::Kind::Server;
    if (insert(e)) {
        if (server)
            appended_.append(e);
        return StoreOutcome::done({});
    }
    // A file archive undoes the refused row by itself. A server undoes the
    // whole transaction: it is begun again with the rows before the refused
    // one, so that they are kept on both kinds. Linear in those rows, once.
    if (server) {
        insert_ = QSqlQuery();
        transaction_.reset();
        if (!start().isDone())
            return StoreOutcome::failed();
        for (const EntryRecord &before : std::as_const(appended_))
            if (!insert(before)) {
                transaction_.reset();
                return StoreOutcome::failed();
            }
    }
    return StoreOutcome::failed();
}

StoreOutcome EntryAppender::commit()
{
    insert_ = QSqlQuery();
    if (!transaction_ || !transaction_->commit())
        return StoreOutcome::failed();
    return StoreOutcome::done({});
}

} // namespace EntryStore
