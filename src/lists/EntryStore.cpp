#include "lists/EntryStore.h"

#include "archive/ArchiveConnection.h"
#include "archive/EntryLengths.h"
#include "archive/StoredValue.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// The row as the archive holds it, each value checked against its column;
// the columns whose value is not of their type or range are named.
struct ReadRow {
    EntryRecord record;
    QStringList unreadable;
};

ReadRow readEntry(const QSqlQuery &q)
{
    ReadRow row;
    EntryRecord &e = row.record;
    const auto take = [&row](const auto &value, auto &into, QString column) {
        if (value)
            into = *value;
        else
            row.unreadable.append(std::move(column));
    };
    take(StoredValue::integer32(q.value(0)), e.indice, u"Indice"_s);
    take(StoredValue::integer32(q.value(1)), e.elenco, u"Elenco"_s);
    take(StoredValue::integer16(q.value(2)), e.ordinale, u"Ordinale"_s);
    take(StoredValue::currency(q.value(3)), e.importo, u"Importo"_s);
    take(StoredValue::date(q.value(4)), e.data, u"Data"_s);
    take(StoredValue::text(q.value(5), EntryLengths::Citta, true), e.citta, u"Città"_s);
    take(StoredValue::text(q.value(6), EntryLengths::Intestazione, true), e.intestazione, u"Intestazione"_s);
    take(StoredValue::optionalText(q.value(7), EntryLengths::Firma), e.firma, u"Firma"_s);
    take(StoredValue::optionalText(q.value(8), EntryLengths::Causa), e.causa, u"Causa"_s);
    return row;
}

constexpr int EntryColumns = 8;

// The placeholders of the check `row` of an insert, one name each: Qt binds
// a value to a name without the text it makes of a position for each value.
QStringList placeholdersOf(int row)
{
    QStringList names;
    for (const char *column : {":e", ":o", ":i", ":d", ":c", ":t", ":f", ":k"})
        names.append(QLatin1StringView(column) + QString::number(row));
    return names;
}

// The insert of `rows` checks with one statement, their values bound by name.
QString insertStatement(int rows)
{
    QString sql = u"INSERT INTO \"DettaglioElenco\" (\"Elenco\", \"Ordinale\", \"Importo\", \"Data\", \"Città\", "
                  u"\"Intestazione\", \"Firma\", \"Causa\") VALUES "_s;
    for (int i = 0; i < rows; ++i)
        sql += (i ? u", ("_s : u"("_s) + placeholdersOf(i).join(u", "_s) + u')';
    return sql;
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

StoreResult<ListEntries> entriesOfList(ArchiveConnection &archive, qint32 list)
{
    using Result = StoreResult<ListEntries>;
    ListEntries out;
    QSqlQuery q = archive.query();
    if (!archive.exec(
            q,
            QStringLiteral(
                "SELECT \"Indice\", \"Elenco\", \"Ordinale\", \"Importo\", \"Data\", \"Città\", \"Intestazione\", "
                "\"Firma\", \"Causa\" FROM \"DettaglioElenco\" WHERE \"Elenco\" = ? ORDER BY \"Ordinale\", \"Indice\""),
            {list}))
        return Result::failed();
    while (q.next()) {
        ReadRow row = readEntry(q);
        if (row.unreadable.isEmpty())
            out.entries.append(std::move(row.record));
        else
            out.unreadable.append({std::move(row.record), std::move(row.unreadable), out.entries.size()});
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
    QSqlQuery q = archive.query();
    // A register without a single number, the usual one, is not walked: its
    // index of numbers answers at once, and the list's rows may be many.
    if (!archive.exec(q, u"SELECT 1 FROM \"RegistroAssegni\" WHERE \"NumeroAssegno\" IS NOT NULL LIMIT 1"_s))
        return Result::failed();
    if (!q.next())
        return q.lastError().isValid() ? Result::failed(StoreFailure::Reading) : Result::done({});
    q.finish();
    // State 0 is a row standing printed: void and replaced rows name no check that went out.
    if (!archive.exec(q,
                      u"SELECT \"Assegno\", \"NumeroAssegno\" FROM \"RegistroAssegni\" WHERE \"Elenco\" = ? AND "
                      u"\"Stato\" = 0 AND \"NumeroAssegno\" IS NOT NULL ORDER BY \"Indice\""_s,
                      {list}))
        return Result::failed();
    QHash<qint32, qint64> out;
    // A later printed row of a check stands over an earlier one.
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
    StoreResult<qint32> key = archive.insertForKey(
        Archive::ListTable, u"INSERT INTO \"Elenchi\" (\"Descrizione\") VALUES (?) RETURNING \"Indice\""_s,
        {description.trimmed()});
    if (key.isDone() && !archive.announce(Archive::ListTable, key.value()))
        return StoreResult<qint32>::failed();
    return key;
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
    if (StoreOutcome appended = appender.appendAll(entries); !appended.isDone())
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
    ordinale_ = startOrdinale_ = last.value();
    if (!archive_.keysFollowRows(Archive::EntryTable))
        return StoreOutcome::failed();
    insertOne_ = archive_.query();
    insertRows_ = archive_.query();
    rowsPrepared_ = false;
    if (placeholders_.isEmpty())
        for (int i = 0; i < RowsPerStatement; ++i)
            placeholders_ += placeholdersOf(i);
    if (!archive_.prepare(insertOne_, insertStatement(1)))
        return StoreOutcome::failed();
    insertOne_.bindValue(placeholders_[0], list_);
    return StoreOutcome::done({});
}

void EntryAppender::bind(QSqlQuery &q, int row, const EntryRecord &e, int ordinale)
{
    // The list's key stays bound from one statement to the next.
    const QString *names = placeholders_.constData() + row * EntryColumns;
    q.bindValue(names[1], ordinale);
    q.bindValue(names[2], e.importo);
    q.bindValue(names[3], StoredValue::boundDate(e.data));
    q.bindValue(names[4], StoredValue::boundText(e.citta));
    q.bindValue(names[5], StoredValue::boundText(e.intestazione));
    q.bindValue(names[6], StoredValue::boundOptionalText(e.firma));
    q.bindValue(names[7], StoredValue::boundOptionalText(e.causa));
}

bool EntryAppender::insertRows(const EntryRecord *entries)
{
    if (!rowsPrepared_) {
        if (!archive_.prepare(insertRows_, insertStatement(RowsPerStatement)))
            return false;
        for (int i = 0; i < RowsPerStatement; ++i)
            insertRows_.bindValue(placeholders_[i * EntryColumns], list_);
        rowsPrepared_ = true;
    }
    for (int i = 0; i < RowsPerStatement; ++i)
        bind(insertRows_, i, entries[i], ordinale_ + 1 + i);
    if (!insertRows_.exec())
        return false;
    ordinale_ += RowsPerStatement;
    return true;
}

std::optional<qsizetype> EntryAppender::insertEachUntilRefused(const EntryRecord *entries, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        bind(insertOne_, 0, entries[i], ordinale_ + 1);
        if (!insertOne_.exec())
            return i;
        ++ordinale_;
    }
    return std::nullopt;
}

bool EntryAppender::run(const QString &statement)
{
    QSqlQuery q = archive_.query();
    return archive_.exec(q, statement);
}

bool EntryAppender::undoTo(int ordinale)
{
    ordinale_ = ordinale;
    return run(u"ROLLBACK TO SAVEPOINT righe"_s);
}

StoreOutcome EntryAppender::append(const EntryRecord &e)
{
    return appendAll({e});
}

StoreOutcome EntryAppender::appendAll(const QList<EntryRecord> &entries)
{
    if (!transaction_ || !transaction_->isActive())
        return StoreOutcome::failed();
    // Groups of RowsPerStatement checks, each under a savepoint: a server
    // undoes its whole transaction when a row is refused, a savepoint only the
    // group. Each check is written once; when one is refused, those of its
    // group again (at most three times), to find it and keep those before it.
    for (qsizetype done = 0; done < entries.size();) {
        // Order numbers are 16-bit: a list holds at most 32767 checks.
        const qsizetype room = StoredValue::IntegerMax - ordinale_;
        const qsizetype group = std::min<qsizetype>({entries.size() - done, RowsPerStatement, room});
        if (group <= 0)
            return StoreOutcome::failed(StoreFailure::BadValue);
        const EntryRecord *rows = entries.constData() + done;
        const int before = ordinale_;
        if (!run(u"SAVEPOINT righe"_s))
            return StoreOutcome::failed();
        std::optional<qsizetype> refused;
        if (group < RowsPerStatement)
            refused = insertEachUntilRefused(rows, group);
        else if (!insertRows(rows)) {
            // Which check was refused: the group again one by one.
            if (!undoTo(before))
                return StoreOutcome::failed();
            refused = insertEachUntilRefused(rows, group);
        }
        if (refused) {
            // Those before the refused one written again, alone.
            if (!undoTo(before) || insertEachUntilRefused(rows, *refused) || !run(u"RELEASE SAVEPOINT righe"_s)) {
                transaction_.reset();
                return StoreOutcome::failed();
            }
            return StoreOutcome::failed();
        }
        if (!run(u"RELEASE SAVEPOINT righe"_s))
            return StoreOutcome::failed();
        done += group;
    }
    return StoreOutcome::done({});
}

StoreOutcome EntryAppender::commit()
{
    insertOne_ = QSqlQuery();
    insertRows_ = QSqlQuery();
    if (!transaction_ || !archive_.announce(Archive::EntryTable, list_) || !transaction_->commit())
        return StoreOutcome::failed();
    return StoreOutcome::done({});
}

} // namespace EntryStore
