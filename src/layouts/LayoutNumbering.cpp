/*
 * Reads and writes a layout's check numbering, coping with tables that lack the columns of the
 * places. placeColumns fixes one order of names that creating, reading and writing share, and it
 * must match the order of LayoutNumbering::places. Reading leaves the table as it is, while write
 * first makes or widens it and then replaces the row. writeMarks loads the row before writing, so
 * that the next number survives.
 */
#include "layouts/LayoutNumbering.h"

#include "archive/StoredValue.h"

#include <QSqlQuery>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

using Kind = ArchiveConnection::Kind;

// Joined to columnPrefix these give NumeroX, NumeroY, NumeroLarghezza, then BisNumeroX and so on.
// With another spelling, existing tables would seem to lack the column.
constexpr std::array<const char16_t *, 3> Coordinates{u"X", u"Y", u"Larghezza"};

// The six columns of the places, in the order of NumberField and of X, Y, width.
QStringList placeColumns()
{
    QStringList names;
    for (NumberField f : {NumberField::Check, NumberField::Counterfoil})
        for (const char16_t *c : Coordinates)
            names << LayoutNumberingStore::columnPrefix(f) + QString::fromUtf16(c);
    return names;
}

// The default of 0 lets a NOT NULL column be added to a table that already has rows, and reads
// back as a place that prints no number. The CHECK is the range of the qint32 that load reads
// into.
QString placeColumnDefinition(const QString &name, Kind kind)
{
    return u"\"%1\" %2 NOT NULL DEFAULT 0 CHECK(\"%1\" BETWEEN -2147483648 AND 2147483647)"_s.arg(
        name, kind == Kind::File ? u"INTEGER"_s : u"integer"_s);
}

// The columns of the places the table lacks: all six in a table made before
// they were kept.
std::optional<QStringList> missingPlaceColumns(ArchiveConnection &archive)
{
    const std::optional<QList<ArchiveConnection::Column>> columns = archive.columns(LayoutNumberingStore::Table);
    // An empty optional means the columns could not be read; an empty list means none is missing.
    if (!columns)
        return std::nullopt;
    QStringList names;
    for (const ArchiveConnection::Column &c : *columns)
        names << c.name;
    QStringList missing;
    for (const QString &name : placeColumns())
        if (!names.contains(name, Qt::CaseSensitive))
            missing << name;
    return missing;
}

// The table as the places need it: made when missing, given the columns it
// lacks. The making holds off any other desk doing the same until the
// transaction ends, the columns' adding with it.
bool ensureTable(ArchiveConnection &archive)
{
    // The table comes first: one just made already has all six columns, so the loop below then
    // adds nothing.
    if (!archive.ensureTable(LayoutNumberingStore::Table, {LayoutNumberingStore::createStatement(archive.kind())}))
        return false;
    QSqlQuery q = archive.query();
    const std::optional<QStringList> missing = missingPlaceColumns(archive);
    if (!missing)
        return false;
    for (const QString &name : *missing)
        if (!archive.exec(q, u"ALTER TABLE \"NumerazioneModuli\" ADD COLUMN "_s +
                                 placeColumnDefinition(name, archive.kind())))
            return false;
    return true;
}

} // namespace

namespace LayoutNumberingStore {

QString columnPrefix(NumberField f)
{
    return f == NumberField::Check ? u"Numero"_s : u"BisNumero"_s;
}

QString createStatement(Kind kind)
{
    const bool file = kind == Kind::File;
    // The next number may stand one past LargestNumber, so the row can still be kept once the
    // largest has been used. load and write accept the same range.
    QStringList defs{
        u"\"Modulo\" %1 PRIMARY KEY"_s.arg(file ? u"INTEGER"_s : u"integer"_s),
        u"\"Numerati\" %1 NOT NULL CHECK(\"Numerati\" IN (0, 1))"_s.arg(file ? u"INTEGER"_s : u"smallint"_s),
        u"\"ProssimoNumero\" %1 NOT NULL CHECK(\"ProssimoNumero\" BETWEEN 1 AND %2)"_s
            .arg(file ? u"INTEGER"_s : u"bigint"_s)
            .arg(LargestNumber + 1),
    };
    for (const QString &name : placeColumns())
        defs << placeColumnDefinition(name, kind);
    return u"CREATE TABLE \"%1\" (\n  %2\n)%3"_s.arg(Table, defs.join(u",\n  "_s), file ? u" STRICT"_s : QString());
}

StoreResult<LayoutNumbering> load(ArchiveConnection &archive, qint32 layout)
{
    using Result = StoreResult<LayoutNumbering>;
    if (!archive.isOpen())
        return Result::failed();
    if (!archive.hasTable(Table))
        return Result::done({});
    const std::optional<QStringList> missing = missingPlaceColumns(archive);
    if (!missing)
        return Result::failed();
    // The places are read all together or not at all: naming a missing column would fail the
    // SELECT, so if even one is missing they keep their zeros.
    const bool places = missing->isEmpty();
    QStringList columns{u"\"Numerati\""_s, u"\"ProssimoNumero\""_s};
    if (places)
        for (const QString &name : placeColumns())
            columns << Archive::quoted(name);
    QSqlQuery q = archive.query();
    if (!archive.exec(q, u"SELECT %1 FROM \"NumerazioneModuli\" WHERE \"Modulo\" = ?"_s.arg(columns.join(u", "_s)),
                      {layout}))
        return Result::failed();
    // next() is false both for no row and for a failed read; only lastError tells them apart.
    if (!q.next())
        return q.lastError().isValid() ? Result::failed(StoreFailure::Reading) : Result::done({});
    LayoutNumbering n;
    const auto numbered = StoredValue::integer(q.value(0), 0, 1);
    const auto next = StoredValue::integer(q.value(1), 1, LargestNumber + 1);
    if (!numbered || !next)
        return Result::failed(StoreFailure::BadValue);
    n.numbered = *numbered == 1;
    n.next = *next;
    if (places) {
        // Columns 0 and 1 hold the flag and the next number, so the check's x, y and width are at
        // 2 to 4 and the counterfoil's at 5 to 7.
        int at = 2;
        for (FieldPosition &p : n.places)
            for (qint32 *value : {&p.x, &p.y, &p.width}) {
                const std::optional<qint32> read = StoredValue::integer32(q.value(at++));
                if (!read)
                    return Result::failed(StoreFailure::BadValue);
                *value = *read;
            }
    }
    return Result::done(n);
}

bool write(ArchiveConnection &archive, qint32 layout, const LayoutNumbering &n)
{
    if (n.next < 1 || n.next > LargestNumber + 1 || !ensureTable(archive))
        return false;
    QSqlQuery q = archive.query();
    // Deleting and then inserting serves a new row and an existing one alike. Both need the
    // caller's transaction, or a failed insert would lose the old row.
    if (!archive.exec(q, u"DELETE FROM \"NumerazioneModuli\" WHERE \"Modulo\" = ?"_s, {layout}))
        return false;
    QStringList columns{u"\"Modulo\""_s, u"\"Numerati\""_s, u"\"ProssimoNumero\""_s};
    QVariantList values{layout, n.numbered ? 1 : 0, n.next};
    for (const QString &name : placeColumns())
        columns << Archive::quoted(name);
    for (const FieldPosition &p : n.places)
        values << p.x << p.y << p.width;
    const QStringList marks(values.size(), u"?"_s);
    return archive.exec(
        q, u"INSERT INTO \"NumerazioneModuli\" (%1) VALUES (%2)"_s.arg(columns.join(u", "_s), marks.join(u", "_s)),
        values);
}

bool writeMarks(ArchiveConnection &archive, qint32 layout, bool numbered,
                const std::array<FieldPosition, NumberFieldCount> &places)
{
    const StoreResult<LayoutNumbering> now = load(archive, layout);
    if (!now.isDone())
        return false;
    LayoutNumbering n = now.value();
    n.numbered = numbered;
    n.places = places;
    // A layout without a row loads as the default, so asking for the default again stops here and
    // makes no table.
    if (n == now.value())
        return true;
    return write(archive, layout, n);
}

} // namespace LayoutNumberingStore
