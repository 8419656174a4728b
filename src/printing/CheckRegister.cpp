/*
 * Keeps the register of printed checks in the archive: creates its table, adds rows, marks them
 * replaced or void, reads them back, and keeps the next check number of a layout. Reads of rows
 * build their conditions in SQL and pass what comes back through readRow(), which refuses a row
 * with a bad value. Apart from the single update in giveBackNumbers(), writes run in a transaction
 * and commit last, so an early return leaves them uncommitted; a Recording holds one from its
 * constructor to its commit(). Column order is shared: Columns must match readRow(), and
 * InsertColumns must match Recording::add().
 */
#include "printing/CheckRegister.h"

#include "archive/EntryLengths.h"
#include "archive/RowInserter.h"
#include "archive/StoredValue.h"
#include "shell/Digits.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using Kind = ArchiveConnection::Kind;

// Texts of the columns beside the ones copied from the check.
constexpr int RunLength = 40;
constexpr int NameLength = 255;
// A folded payee may be longer than the payee ("ß" folds to "ss").
constexpr int FoldedPayeeLength = 100;
// Printed at, in UTC: 2026-12-21T09:30:00Z.
constexpr int TimeLength = 20;
// The database makes "Indice" itself, so it is missing here. The other names stand in the order of
// the values array in Recording::add(); a column added to one must be added at the same place in
// the other.
const QStringList InsertColumns{
    u"Elenco"_s,  u"Assegno"_s,   u"Ordinale"_s,    u"NumeroAssegno"_s, u"Intestazione"_s, u"IntestazioneChiave"_s,
    u"Importo"_s, u"Data"_s,      u"Città"_s,       u"Causa"_s,         u"Modulo"_s,       u"Destinazione"_s,
    u"Foglio"_s,  u"Posizione"_s, u"StampatoIl"_s,  u"Stampa"_s,        u"Postazione"_s,   u"Utente"_s,
    u"Stato"_s,   u"Motivo"_s,    u"SostituitoDa"_s};

// readRow() reads these by position, from "Indice" at 0 to "SostituitoDa" at 20.
// "IntestazioneChiave" is left out because it serves only the payee search.
const QString Columns =
    u"\"Indice\", \"Elenco\", \"Assegno\", \"Ordinale\", \"NumeroAssegno\", \"Intestazione\", \"Importo\", \"Data\", "
    u"\"Città\", \"Causa\", \"Modulo\", \"Destinazione\", \"Foglio\", \"Posizione\", \"StampatoIl\", \"Stampa\", "
    u"\"Postazione\", \"Utente\", \"Stato\", \"Motivo\", \"SostituitoDa\""_s;

// UTC with a fixed number of digits, 10 + 1 + 8 + 1 = 20 characters, so comparing two texts as
// strings also compares their times. The date filter in whereOf() depends on this.
QString timeText(const QDateTime &utc)
{
    return utc.toUTC().toString(u"yyyy-MM-ddTHH:mm:ssZ"_s);
}

std::optional<QDateTime> timeFrom(const QVariant &v)
{
    const std::optional<QString> s = StoredValue::text(v, TimeLength, false);
    if (!s || s->size() != TimeLength)
        return std::nullopt;
    QDateTime t = QDateTime::fromString(*s, Qt::ISODate);
    if (!t.isValid())
        return std::nullopt;
    return t.toUTC();
}

// A payee as the search compares it: letter case folded for every letter.
QString folded(const QString &payee)
{
    // Recording::add() stores payees folded this way and whereOf() folds the search text the same
    // way. Changing the folding here would leave rows already stored with keys that no longer
    // match.
    return payee.toCaseFolded();
}

std::optional<RegisterRow> readRow(const QSqlQuery &q)
{
    RegisterRow r;
    const auto indice = StoredValue::integer32(q.value(0));
    const auto elenco = StoredValue::integer32(q.value(1));
    const auto assegno = StoredValue::integer32(q.value(2));
    const auto ordinale = StoredValue::integer16(q.value(3));
    const QVariant numero = q.value(4);
    // An empty result can mean a null column or a bad value; the test below tells them apart by
    // asking numero.isNull() again.
    const auto parsedNumber =
        numero.isNull() ? std::optional<qint64>() : StoredValue::integer(numero, 1, CheckRegister::LargestNumber);
    const auto intestazione = StoredValue::text(q.value(5), EntryLengths::Intestazione, true);
    const auto importo = StoredValue::currency(q.value(6));
    const QVariant data = q.value(7);
    // A null date is accepted and becomes an invalid QDate; an empty optional stands for a value
    // that could not be read.
    const auto parsedDate = data.isNull() ? std::optional<QDate>(QDate()) : StoredValue::date(data);
    const auto citta = StoredValue::text(q.value(8), EntryLengths::Citta, true);
    const auto causa = StoredValue::optionalText(q.value(9), EntryLengths::Causa);
    const auto modulo = StoredValue::integer32(q.value(10));
    const auto destinazione = StoredValue::text(q.value(11), CheckRegister::DestinationLength, true);
    const auto foglio = StoredValue::integer(q.value(12), 1, StoredValue::LongMax);
    const auto posizione = StoredValue::integer(q.value(13), 1, StoredValue::IntegerMax);
    const auto stampatoIl = timeFrom(q.value(14));
    const auto stampa = StoredValue::text(q.value(15), RunLength, false);
    const auto postazione = StoredValue::text(q.value(16), NameLength, true);
    const auto utente = StoredValue::text(q.value(17), NameLength, true);
    const auto stato = StoredValue::integer(q.value(18), 0, 2);
    const auto motivo = StoredValue::optionalText(q.value(19), CheckRegister::ReasonLength);
    const QVariant sostituito = q.value(20);
    // The outer optional holds something in both branches. A bad key shows as an empty inner one
    // although the column is not null, which the last condition below catches.
    const auto parsedReplacement = sostituito.isNull()
                                       ? std::optional<std::optional<qint32>>(std::optional<qint32>())
                                       : std::optional<std::optional<qint32>>(StoredValue::integer32(sostituito));
    if (!indice || !elenco || !assegno || !ordinale || (!numero.isNull() && !parsedNumber) || !intestazione ||
        !importo || !parsedDate || !citta || !causa || !modulo || !destinazione || !foglio || !posizione ||
        !stampatoIl || !stampa || !postazione || !utente || !stato || !motivo || !parsedReplacement ||
        (!sostituito.isNull() && !*parsedReplacement))
        return std::nullopt;
    r.indice = *indice;
    r.elenco = *elenco;
    r.assegno = *assegno;
    r.ordinale = *ordinale;
    r.numero = parsedNumber;
    r.intestazione = *intestazione;
    r.importo = *importo;
    r.data = *parsedDate;
    r.citta = *citta;
    r.causa = *causa;
    r.modulo = *modulo;
    r.destinazione = *destinazione;
    r.foglio = qint32(*foglio);
    r.posizione = qint16(*posizione);
    r.stampatoIl = *stampatoIl;
    r.stampa = *stampa;
    r.postazione = *postazione;
    r.utente = *utente;
    r.stato = RegisterState(*stato);
    r.motivo = *motivo;
    r.sostituitoDa = *parsedReplacement;
    return r;
}

// Every row of a query, each checked; a walk that stopped on an error is a failure.
StoreResult<QList<RegisterRow>> readRows(QSqlQuery &q)
{
    using Result = StoreResult<QList<RegisterRow>>;
    QList<RegisterRow> out;
    while (q.next()) {
        std::optional<RegisterRow> r = readRow(q);
        if (!r)
            return Result::failed(StoreFailure::BadValue);
        out.append(std::move(*r));
    }
    // next() returns false at the end and on an error alike; lastError() tells a full walk from a
    // broken one.
    if (q.lastError().isValid())
        return Result::failed(StoreFailure::Reading);
    return Result::done(std::move(out));
}

bool ensureRegister(ArchiveConnection &archive)
{
    return archive.ensureTable(
        CheckRegister::Table,
        {CheckRegister::createStatement(archive.kind()),
         u"CREATE INDEX \"RegistroAssegniElenco\" ON \"RegistroAssegni\" (\"Elenco\", \"Stato\")"_s,
         u"CREATE INDEX \"RegistroAssegniNumero\" ON \"RegistroAssegni\" (\"NumeroAssegno\")"_s});
}

// The conditions of a filter, with their values in order.
struct Where {
    QString sql;
    QVariantList values;
};

Where whereOf(const RegisterFilter &f, qint32 afterKey)
{
    // This condition is there whatever the filter, so the WHERE clause is never empty. Generated
    // keys start at 1, so an afterKey of 0 begins at the first row.
    QStringList parts{u"\"Indice\" > ?"_s};
    QVariantList values{afterKey};
    if (f.list) {
        parts << u"\"Elenco\" = ?"_s;
        values << *f.list;
    }
    // Local days as the instants of UTC they span.
    if (f.fromDate) {
        parts << u"\"StampatoIl\" >= ?"_s;
        values << timeText(f.fromDate->startOfDay());
    }
    if (f.toDate) {
        // The last day is included by stopping before the start of the next one. For 21 December
        // 2026 as both days, in a zone one hour ahead of UTC, the bounds are 2026-12-20T23:00:00Z
        // and, excluded, 2026-12-21T23:00:00Z.
        parts << u"\"StampatoIl\" < ?"_s;
        values << timeText(f.toDate->addDays(1).startOfDay());
    }
    if (f.number) {
        parts << u"\"NumeroAssegno\" = ?"_s;
        values << *f.number;
    }
    if (const QString payee = f.payee.trimmed(); !payee.isEmpty()) {
        // "%", "_" and the escape itself are just characters of the payee.
        QString pattern = folded(payee);
        // The backslash is doubled first; done later, it would double those put before "%" and
        // "_". The payee 5%_a becomes 5\%\_a.
        pattern.replace(u'\\', u"\\\\"_s).replace(u'%', u"\\%"_s).replace(u'_', u"\\_"_s);
        parts << u"\"IntestazioneChiave\" LIKE ? ESCAPE '\\'"_s;
        values << u'%' + pattern + u'%';
    }
    if (f.state) {
        parts << u"\"Stato\" = ?"_s;
        values << qint32(*f.state);
    }
    return {u" WHERE "_s + parts.join(u" AND "_s), values};
}

} // namespace

namespace CheckRegister {

// Builds the table for both kinds of archive. In a file, SQLite's INTEGER holds 64 bits, so the
// CHECK clauses are what narrows the keys, sheet and position to the ranges readRow() accepts; the
// other kind has narrower types and keeps the same checks.
QString createStatement(Kind kind)
{
    const bool file = kind == Kind::File;
    const auto longCheck = [](const QString &c) {
        return u"CHECK(\"%1\" BETWEEN -2147483648 AND 2147483647)"_s.arg(c);
    };
    // Both functions count characters, while QString counts UTF-16 units. A text cut to n units
    // therefore has at most n characters and passes.
    const auto textCheck = [file](const QString &c, int n) {
        return u"CHECK(%1(\"%2\") <= %3)"_s.arg(file ? u"length"_s : u"char_length"_s, c).arg(n);
    };
    const QString integer = file ? u"INTEGER"_s : u"integer"_s;
    const QString big = file ? u"INTEGER"_s : u"bigint"_s;
    const QString small = file ? u"INTEGER"_s : u"smallint"_s;
    const QString text = file ? u"TEXT"_s : u"text"_s;
    // AUTOINCREMENT stops SQLite from giving the key of a deleted row to a later one, so a stored
    // "SostituitoDa" cannot come to mean another check.
    const QString key = file ? u"INTEGER PRIMARY KEY AUTOINCREMENT "_s + longCheck(u"Indice"_s)
                             : u"integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"_s;
    // GLOB tests the shape and date() the calendar: 2026-02-30 has the right shape, but with '+0
    // days' SQLite works it out as 2026-03-02, which differs and is refused.
    const QString date = file ? u"TEXT CHECK(\"Data\" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' "
                                u"AND date(\"Data\", '+0 days') = \"Data\")"_s
                              : u"date"_s;
    // In SQL a CHECK whose result is null passes, so the columns without NOT NULL, such as "Data"
    // and "Motivo", accept null with no further condition.
    const QStringList defs{
        u"\"Indice\" "_s + key,
        u"\"Elenco\" %1 NOT NULL %2"_s.arg(integer, longCheck(u"Elenco"_s)),
        u"\"Assegno\" %1 NOT NULL %2"_s.arg(integer, longCheck(u"Assegno"_s)),
        u"\"Ordinale\" %1 NOT NULL CHECK(\"Ordinale\" BETWEEN -32768 AND 32767)"_s.arg(small),
        u"\"NumeroAssegno\" %1 CHECK(\"NumeroAssegno\" BETWEEN 1 AND %2)"_s.arg(big).arg(LargestNumber),
        u"\"Intestazione\" %1 NOT NULL %2"_s.arg(text, textCheck(u"Intestazione"_s, EntryLengths::Intestazione)),
        u"\"IntestazioneChiave\" %1 NOT NULL %2"_s.arg(text, textCheck(u"IntestazioneChiave"_s, FoldedPayeeLength)),
        u"\"Importo\" %1 NOT NULL"_s.arg(big),
        u"\"Data\" "_s + date,
        u"\"Città\" %1 NOT NULL %2"_s.arg(text, textCheck(u"Città"_s, EntryLengths::Citta)),
        u"\"Causa\" %1 %2"_s.arg(text, textCheck(u"Causa"_s, EntryLengths::Causa)),
        u"\"Modulo\" %1 NOT NULL %2"_s.arg(integer, longCheck(u"Modulo"_s)),
        // A printer the system gives no name is still a place a check went to.
        u"\"Destinazione\" %1 NOT NULL %2"_s.arg(text, textCheck(u"Destinazione"_s, DestinationLength)),
        u"\"Foglio\" %1 NOT NULL CHECK(\"Foglio\" BETWEEN 1 AND 2147483647)"_s.arg(integer),
        u"\"Posizione\" %1 NOT NULL CHECK(\"Posizione\" BETWEEN 1 AND 32767)"_s.arg(small),
        u"\"StampatoIl\" %1 NOT NULL CHECK(%2(\"StampatoIl\") = %3)"_s.arg(text, file ? u"length"_s : u"char_length"_s)
            .arg(TimeLength),
        u"\"Stampa\" %1 NOT NULL %2 CHECK(\"Stampa\" <> '')"_s.arg(text, textCheck(u"Stampa"_s, RunLength)),
        u"\"Postazione\" %1 NOT NULL %2"_s.arg(text, textCheck(u"Postazione"_s, NameLength)),
        u"\"Utente\" %1 NOT NULL %2"_s.arg(text, textCheck(u"Utente"_s, NameLength)),
        u"\"Stato\" %1 NOT NULL CHECK(\"Stato\" IN (0, 1, 2))"_s.arg(small),
        u"\"Motivo\" %1 %2"_s.arg(text, textCheck(u"Motivo"_s, ReasonLength)),
        u"\"SostituitoDa\" %1 %2"_s.arg(integer, longCheck(u"SostituitoDa"_s)),
    };
    return u"CREATE TABLE \"%1\" (\n  %2\n)%3"_s.arg(Table, defs.join(u",\n  "_s), file ? u" STRICT"_s : QString());
}

// Opens the transaction first so that creating the table belongs to it too. If a step fails,
// insert_ stays null, and add() and commit() take that as the sign to fail.
Recording::Recording(ArchiveConnection &archive)
    : archive_(archive)
    , transaction_(std::make_unique<ArchiveTransaction>(archive))
{
    if (!transaction_->isActive() || !ensureRegister(archive) || !archive.keysFollowRows(Table))
        return;
    insert_ = std::make_unique<RowInserter>(archive, Table, InsertColumns);
}

Recording::~Recording() = default;

bool Recording::add(const RegisterRow &r)
{
    if (!insert_)
        return false;
    // 0 stands for no list yet. commit() announces this one list for the whole recording, so the
    // rows of a recording should share it.
    if (list_ == 0)
        list_ = r.elenco;
    // The rows of a sheet or a file share their time, place, run and desk:
    // their texts are made once.
    if (!shared_ || r.stampatoIl != shared_->stampatoIl)
        time_ = timeText(r.stampatoIl);
    if (!shared_ || r.destinazione != shared_->destinazione)
        destination_ = r.destinazione.left(DestinationLength).trimmed();
    if (!shared_ || r.postazione != shared_->postazione)
        workstation_ = r.postazione.left(NameLength).trimmed();
    if (!shared_ || r.utente != shared_->utente)
        user_ = r.utente.left(NameLength).trimmed();
    // Holds the fields as given, not the cut and trimmed texts, because the comparisons above are
    // made with the next row's raw fields.
    shared_ = Shared{r.stampatoIl, r.destinazione, r.postazione, r.utente};
    const QString payee = r.intestazione.trimmed();
    const QString foldedPayee = folded(payee);
    const QString city = r.citta.trimmed();
    const QString date = StoredValue::dateText(r.data);
    const QString cause = r.causa ? r.causa->trimmed() : QString();
    const QString reason = r.motivo ? r.motivo->trimmed() : QString();
    const RowValue values[] = {
        r.elenco,
        r.assegno,
        r.ordinale,
        r.numero ? RowValue(*r.numero) : RowValue(),
        payee,
        foldedPayee,
        r.importo,
        date.isNull() ? RowValue() : RowValue(date),
        city,
        r.causa ? RowValue(cause) : RowValue(),
        r.modulo,
        destination_,
        r.foglio,
        r.posizione,
        time_,
        r.stampa,
        workstation_,
        user_,
        qint64(r.stato),
        r.motivo ? RowValue(reason) : RowValue(),
        r.sostituitoDa ? RowValue(*r.sostituitoDa) : RowValue(),
    };
    return insert_->add(values);
}

StoreResult<QList<qint32>> Recording::commit(const QList<Replacement> &replaces, const QString &reason)
{
    using Result = StoreResult<QList<qint32>>;
    if (!insert_)
        return Result::failed();
    StoreResult<QList<qint32>> added = insert_->finish();
    // The inserter goes whatever the outcome, so a second commit() or a later add() fails.
    insert_.reset();
    if (!added.isDone())
        return added;
    const QList<qint32> &keys = added.value();
    if (keys.isEmpty())
        return added;
    QSqlQuery update = archive_.query();
    for (const Replacement &each : replaces) {
        // newRow is a position among the rows added, from 0: with keys 41, 42 and 43, a newRow of
        // 1 writes 42 into the old row's "SostituitoDa".
        if (each.newRow < 0 || each.newRow >= keys.size())
            return Result::failed(StoreFailure::BadValue);
        if (!archive_.exec(update,
                           u"UPDATE \"RegistroAssegni\" SET \"Stato\" = ?, \"Motivo\" = ?, \"SostituitoDa\" = ? "
                           u"WHERE \"Indice\" = ?"_s,
                           {qint32(RegisterState::Replaced), StoredValue::boundText(reason.left(ReasonLength)),
                            keys[each.newRow], each.oldRow}))
            return Result::failed();
    }
    // Announced inside the transaction: if that fails, the rows are not committed either.
    if (!archive_.announce(Table, list_) || !transaction_->commit())
        return Result::failed();
    return added;
}

StoreResult<QList<qint32>> record(ArchiveConnection &archive, const QList<RegisterRow> &rows,
                                  const QList<Replacement> &replaces, const QString &reason)
{
    if (rows.isEmpty())
        return StoreResult<QList<qint32>>::done({});
    Recording recording(archive);
    for (const RegisterRow &r : rows) {
        // The loop only stops here; commit() gives the caller the outcome, and without an inserter
        // it fails at once.
        if (!recording.add(r))
            break;
    }
    return recording.commit(replaces, reason);
}

StoreResult<QList<RegisterRow>> printedOfList(ArchiveConnection &archive, qint32 list)
{
    RegisterFilter filter;
    filter.list = list;
    filter.state = RegisterState::Printed;
    return rows(archive, filter, 0, std::numeric_limits<int>::max());
}

StoreResult<RegisterRow> row(ArchiveConnection &archive, qint32 key)
{
    using Result = StoreResult<RegisterRow>;
    if (!archive.isOpen())
        return Result::failed();
    if (!archive.hasTable(Table))
        return Result::notFound();
    QSqlQuery q = archive.query();
    if (!archive.exec(q, u"SELECT %1 FROM \"RegistroAssegni\" WHERE \"Indice\" = ?"_s.arg(Columns), {key}))
        return Result::failed();
    StoreResult<QList<RegisterRow>> read = readRows(q);
    if (!read.isDone())
        return Result::sameOutcome(read);
    if (read.value().isEmpty())
        return Result::notFound();
    return Result::done(read.value().constFirst());
}

StoreResult<QList<RegisterRow>> rows(ArchiveConnection &archive, const RegisterFilter &filter, qint32 afterKey,
                                     int limit)
{
    using Result = StoreResult<QList<RegisterRow>>;
    if (!archive.isOpen())
        return Result::failed();
    if (!archive.hasTable(Table))
        return Result::done({});
    // The "?" of LIMIT comes last in the statement, so its value is added after those of the
    // conditions.
    Where where = whereOf(filter, afterKey);
    where.values << qint64(limit);
    QSqlQuery q = archive.query();
    if (!archive.exec(q, u"SELECT %1 FROM \"RegistroAssegni\"%2 ORDER BY \"Indice\" LIMIT ?"_s.arg(Columns, where.sql),
                      where.values))
        return Result::failed();
    return readRows(q);
}

// Walks the rows page by page, by key and not by offset, so a row that changes state meanwhile
// does not shift the pages. With keys 1 to 5 and pages of 2, after goes 0, 2, 4, 5, and the empty
// page that follows ends the walk.
StoreOutcome forEachRow(ArchiveConnection &archive, const RegisterFilter &filter,
                        const std::function<void(const RegisterRow &)> &each)
{
    qint32 after = 0;
    for (;;) {
        const StoreResult<QList<RegisterRow>> page = rows(archive, filter, after);
        // A failure can come after each() has already had the rows of earlier pages.
        if (!page.isDone())
            return StoreOutcome::sameOutcome(page);
        if (page.value().isEmpty())
            return StoreOutcome::done({});
        for (const RegisterRow &r : page.value())
            each(r);
        after = page.value().constLast().indice;
    }
}

StoreResult<qint64> count(ArchiveConnection &archive, const RegisterFilter &filter)
{
    using Result = StoreResult<qint64>;
    if (!archive.isOpen())
        return Result::failed();
    if (!archive.hasTable(Table))
        return Result::done(0);
    const Where where = whereOf(filter, 0);
    QSqlQuery q = archive.query();
    if (!archive.exec(q, u"SELECT count(*) FROM \"RegistroAssegni\""_s + where.sql, where.values))
        return Result::failed();
    // count(*) gives one row even when nothing matches, so no row means a failed read.
    if (!q.next())
        return Result::failed(StoreFailure::Reading);
    const std::optional<qint64> n = StoredValue::integer(q.value(0), 0, std::numeric_limits<qint64>::max());
    return n ? Result::done(*n) : Result::failed(StoreFailure::BadValue);
}

// Marks a printed check as void with its reason. The result is true when this call changed the row
// and false when the row was no longer printed; a key that is absent gives not found.
StoreResult<bool> voidRow(ArchiveConnection &archive, qint32 key, const QString &reason)
{
    using Result = StoreResult<bool>;
    if (!archive.isOpen())
        return Result::failed();
    if (!archive.hasTable(Table))
        return Result::notFound();
    ArchiveTransaction transaction(archive);
    if (!transaction.isActive())
        return Result::failed();
    QSqlQuery q = archive.query();
    if (!archive.exec(q, u"SELECT \"Stato\", \"Elenco\" FROM \"RegistroAssegni\" WHERE \"Indice\" = ?"_s, {key}))
        return Result::failed();
    if (!q.next())
        return q.lastError().isValid() ? Result::failed(StoreFailure::Reading) : Result::notFound();
    const std::optional<qint64> state = StoredValue::integer(q.value(0), 0, 2);
    const std::optional<qint32> list = StoredValue::integer32(q.value(1));
    q.finish();
    if (!state || !list)
        return Result::failed(StoreFailure::BadValue);
    if (RegisterState(*state) != RegisterState::Printed)
        return Result::done(false);
    // Only a row still printed is voided, whatever another desk did meanwhile.
    if (!archive.exec(
            q, u"UPDATE \"RegistroAssegni\" SET \"Stato\" = ?, \"Motivo\" = ? WHERE \"Indice\" = ? AND \"Stato\" = ?"_s,
            {qint32(RegisterState::Void), StoredValue::boundText(reason.left(ReasonLength)), key,
             qint32(RegisterState::Printed)}))
        return Result::failed();
    const bool voided = q.numRowsAffected() == 1;
    if (!archive.announce(Table, *list) || !transaction.commit())
        return Result::failed();
    return Result::done(voided);
}

StoreOutcome setNumbering(ArchiveConnection &archive, qint32 layout, const LayoutNumbering &numbering)
{
    // LargestNumber + 1 is allowed because takeNumbers() stores it after giving out the last
    // number; a take without a typed number then fails with BadValue.
    if (numbering.next < 1 || numbering.next > LargestNumber + 1)
        return StoreOutcome::failed(StoreFailure::BadValue);
    ArchiveTransaction transaction(archive);
    if (!transaction.isActive())
        return StoreOutcome::failed();
    const StoreOutcome held = archive.lockRow(Archive::LayoutTable, layout);
    if (!held.isDone())
        return held;
    if (!LayoutNumberingStore::write(archive, layout, numbering) || !transaction.commit())
        return StoreOutcome::failed();
    return StoreOutcome::done({});
}

// Reserves count numbers in a row and returns the first; the layout's next number moves past them.
// A typed first number replaces the stored one: typed 500 with a count of 20 gives 500 to 519 and
// stores 520.
StoreResult<qint64> takeNumbers(ArchiveConnection &archive, qint32 layout, qint64 count, std::optional<qint64> typed)
{
    using Result = StoreResult<qint64>;
    ArchiveTransaction transaction(archive);
    if (!transaction.isActive())
        return Result::failed();
    // The layout's row held: a second desk waits here until the first has moved the number on.
    const StoreOutcome held = archive.lockRow(Archive::LayoutTable, layout);
    if (!held.isDone())
        return Result::sameOutcome(held);
    StoreResult<LayoutNumbering> now = LayoutNumberingStore::load(archive, layout);
    if (!now.isDone())
        return Result::sameOutcome(now);
    LayoutNumbering n = now.value();
    const qint64 first = typed.value_or(n.next);
    // Written as a subtraction so that no large count can overflow a sum. When first is
    // LargestNumber - 2, the room left is 2 + 1 = 3 numbers.
    if (count < 0 || first < 1 || first > LargestNumber || count > LargestNumber - first + 1)
        return Result::failed(StoreFailure::BadValue);
    n.numbered = true;
    n.next = first + count;
    if (!LayoutNumberingStore::write(archive, layout, n) || !transaction.commit())
        return Result::failed();
    return Result::done(first);
}

// Returns the unused end of a block to the layout if its next number has not moved since. Of 500
// to 519 with 512 the first unused, takenEnd is 520: a stored next number of 520 goes back to 512.
// Any other value matches no row, and the outcome is still done, leaving the gap.
StoreOutcome giveBackNumbers(ArchiveConnection &archive, qint32 layout, qint64 firstUnused, qint64 takenEnd)
{
    if (firstUnused >= takenEnd)
        return StoreOutcome::done({});
    QSqlQuery q = archive.query();
    if (!archive.exec(q,
                      u"UPDATE \"NumerazioneModuli\" SET \"ProssimoNumero\" = ? WHERE \"Modulo\" = ? AND "
                      u"\"ProssimoNumero\" = ?"_s,
                      {firstUnused, layout, takenEnd}))
        return StoreOutcome::failed();
    return StoreOutcome::done({});
}

// Copies what the check itself knows. Number, layout, destination, sheet, position, time and state
// are left for the caller to fill.
RegisterRow rowOf(const EntryRecord &check)
{
    RegisterRow r;
    r.elenco = check.elenco;
    r.assegno = check.indice;
    r.ordinale = check.ordinale;
    r.intestazione = check.intestazione;
    r.importo = check.importo;
    r.data = check.data;
    r.citta = check.citta;
    r.causa = check.causa;
    return r;
}

std::optional<qint64> numberFromText(const QString &text)
{
    const QString t = text.trimmed();
    // At most 12 digits, so the conversion to 64 bits cannot overflow. Spaces around the number
    // are dropped first, and leading zeros count towards the 12.
    if (t.isEmpty() || t.size() > 12 || !IsAllDigits(t))
        return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n < 1 || n > LargestNumber)
        return std::nullopt;
    return n;
}

QString workstation()
{
    return QSysInfo::machineHostName();
}

// The first of these variables that is set and not empty wins. When none is, the name is empty,
// which the "Utente" column accepts.
QString userName()
{
    for (const char *variable : {"USER", "LOGNAME", "USERNAME"})
        if (const QString name = qEnvironmentVariable(variable); !name.isEmpty())
            return name;
    return {};
}

} // namespace CheckRegister
