/*
 * Turns layout records into rows of the archive's TipiAssegni table and back. One ordered column
 * list supplies both the names and the values of the SELECT, the INSERT and the full UPDATE, so
 * placeholders and bound values meet by position. What comes back from the archive passes through
 * the StoredValue checks, and one value that does not fit makes the whole read fail as BadValue.
 * After each row written, renamed or deleted its key is announced, and a failed announcement turns
 * the result into a failure. Removal by description does its lookup and its deletions inside one
 * transaction.
 */
#include "layouts/LayoutStore.h"

#include "archive/ArchiveConnection.h"
#include "archive/DescriptionSearch.h"
#include "archive/StoredValue.h"
#include "layouts/LayoutImageStore.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// One column of a row after Indice and Descrizione: its name and where its
// value lives in the record. Kept in table order, the one list that insert,
// update and load all follow.
struct ValueColumn {
    // Decides which of the members below count: `integer` for Integer, `field` together with
    // `part` for Long, none for Unit, which goes straight to unitaMisura.
    enum Kind { Integer, Long, Unit } kind;
    QString name;
    // Must be set for an Integer column, because valueOf and readInto dereference it without a
    // null check; the same holds for `part` in a Long column.
    qint16 LayoutRecord::*integer = nullptr; // Integer columns
    LayoutField field = LayoutField::Citta;  // Long columns: the field...
    qint32 FieldPosition::*part = nullptr;   // ...and its X, Y or width
};

// Gives 38 columns: three Integer and one Unit, then 4 fields of three columns (12), TipoAnno, and
// 7 fields of three columns (21). A column added here reaches load, insert and update without
// further changes.
QList<ValueColumn> makeValueColumns()
{
    QList<ValueColumn> cols{
        {ValueColumn::Integer, QStringLiteral("NumeroAssegni"), &LayoutRecord::numeroAssegni},
        {ValueColumn::Integer, QStringLiteral("AltezzaAssegno"), &LayoutRecord::altezzaAssegno},
        {ValueColumn::Integer, QStringLiteral("Pretestata"), &LayoutRecord::pretestata},
        {ValueColumn::Unit, QStringLiteral("UnitàMisura")},
    };
    // Appends the X, Y and Larghezza columns of one field, all three pointing at the same
    // FieldPosition through different members.
    const auto add = [&cols](LayoutField f) {
        const QString p = LayoutRecord::columnPrefix(f);
        cols.append({ValueColumn::Long, p + u'X', nullptr, f, &FieldPosition::x});
        cols.append({ValueColumn::Long, p + u'Y', nullptr, f, &FieldPosition::y});
        cols.append({ValueColumn::Long, p + QStringLiteral("Larghezza"), nullptr, f, &FieldPosition::width});
    };
    for (LayoutField f : {LayoutField::Firma, LayoutField::Citta, LayoutField::Data, LayoutField::Anno})
        add(f);
    // Sits between the two groups of fields, which is why they are added by two loops and not one.
    cols.append({ValueColumn::Integer, QStringLiteral("TipoAnno"), &LayoutRecord::tipoAnno});
    for (LayoutField f :
         {LayoutField::Importo, LayoutField::ImportoLettere, LayoutField::Intestazione, LayoutField::BisData,
          LayoutField::BisIntestazione, LayoutField::BisImporto, LayoutField::BisCausa})
        add(f);
    return cols;
}

const QList<ValueColumn> &valueColumns()
{
    // Built on the first call and then shared, so the reference handed out stays valid until the
    // program ends.
    static const QList<ValueColumn> cols = makeValueColumns();
    return cols;
}

// The write side of the mapping, with readInto as its mirror: a new kind needs a case in both, or
// its values would be bound as an invalid QVariant and refused on reading.
QVariant valueOf(const ValueColumn &c, const LayoutRecord &l)
{
    switch (c.kind) {
    case ValueColumn::Integer: return l.*c.integer;
    case ValueColumn::Long: return l.field(c.field).*c.part;
    case ValueColumn::Unit: return l.unitaMisura;
    }
    return {};
}

// Sets the column's value from what the archive holds; false when it is not
// of the column's type and range.
bool readInto(const ValueColumn &c, const QVariant &v, LayoutRecord &l)
{
    switch (c.kind) {
    case ValueColumn::Integer:
        // The record is changed only when the conversion succeeds; on a refused value its member
        // keeps what it had.
        if (const auto n = StoredValue::integer16(v)) {
            l.*c.integer = *n;
            return true;
        }
        return false;
    case ValueColumn::Long:
        if (const auto n = StoredValue::integer32(v)) {
            l.field(c.field).*c.part = *n;
            return true;
        }
        return false;
    case ValueColumn::Unit:
        if (const auto s = StoredValue::text(v, 1, false)) {
            l.unitaMisura = *s;
            return true;
        }
        return false;
    }
    return false;
}

// The i-th value belongs to the i-th name of valueColumns(). Description and key are not among
// them, so insert puts the description in front and update puts the key behind.
QVariantList values(const LayoutRecord &l)
{
    QVariantList v;
    for (const ValueColumn &c : valueColumns())
        v.append(valueOf(c, l));
    return v;
}

// The suffix follows each closing quote: columns A and B with the suffix " = ?" give "A" = ?, "B"
// = ?, the SET list of update. The quotes keep the letter case of the names and allow the accented
// one.
QString quotedList(const QStringList &cols, const QString &suffix = {})
{
    QStringList q;
    for (const QString &c : cols)
        q.append(u'"' + c + u'"' + suffix);
    return q.join(QStringLiteral(", "));
}

// Indice and Descrizione come first, so in a selected row they are values 0 and 1 and value column
// i is value i + 2. load counts on that offset.
QStringList allColumns()
{
    QStringList names{QStringLiteral("Indice"), QStringLiteral("Descrizione")};
    for (const ValueColumn &c : valueColumns())
        names.append(c.name);
    return names;
}

// A walk that stopped on an error is not the end of the rows.
template <typename T> StoreResult<T> endOfWalk(const QSqlQuery &q, T value)
{
    // QSqlQuery::next() returns false both after the last row and on an error, and only
    // lastError() tells them apart. Without this check a list cut short would pass for a complete
    // one.
    if (q.lastError().isValid())
        return StoreResult<T>::failed(StoreFailure::Reading);
    return StoreResult<T>::done(std::move(value));
}

} // namespace

namespace LayoutStore {

StoreResult<LayoutRecord> load(ArchiveConnection &archive, qint32 key)
{
    QSqlQuery q = archive.query();
    const QStringList cols = allColumns();
    if (!archive.exec(q, QStringLiteral("SELECT %1 FROM \"TipiAssegni\" WHERE \"Indice\" = ?").arg(quotedList(cols)),
                      {key}))
        return StoreResult<LayoutRecord>::failed();
    // No row and no error means that the key does not exist; with an error set, nothing can be
    // said about the key, so the result is a failure and not notFound.
    if (!q.next()) {
        if (q.lastError().isValid())
            return StoreResult<LayoutRecord>::failed(StoreFailure::Reading);
        return StoreResult<LayoutRecord>::notFound();
    }
    LayoutRecord l;
    const std::optional<qint32> indice = StoredValue::integer32(q.value(0));
    const std::optional<QString> descrizione = StoredValue::text(q.value(1), 100, false);
    // Both are checked before either is dereferenced, since an empty optional holds no value to
    // copy.
    if (!indice || !descrizione)
        return StoreResult<LayoutRecord>::failed(StoreFailure::BadValue);
    l.indice = *indice;
    l.descrizione = *descrizione;
    // Thirty-eight columns: a fixed cost per layout.
    for (qsizetype i = 0; i < valueColumns().size(); ++i)
        if (!readInto(valueColumns()[i], q.value(int(i) + 2), l))
            return StoreResult<LayoutRecord>::failed(StoreFailure::BadValue);
    return StoreResult<LayoutRecord>::done(l);
}

StoreResult<QStringList> descriptions(ArchiveConnection &archive)
{
    QStringList out;
    QSqlQuery q = archive.query();
    if (!archive.exec(q, QStringLiteral("SELECT \"Descrizione\" FROM \"TipiAssegni\" ORDER BY \"Indice\"")))
        return StoreResult<QStringList>::failed();
    // One unusable description fails the whole list: the caller gets all of them or none, not a
    // list with gaps.
    while (q.next()) {
        const std::optional<QString> d = StoredValue::text(q.value(0), 100, false);
        if (!d)
            return StoreResult<QStringList>::failed(StoreFailure::BadValue);
        out.append(*d);
    }
    return endOfWalk(q, out);
}

StoreResult<QList<qint32>> findByDescription(ArchiveConnection &archive, const QString &description)
{
    return Archive::keysWithDescription(archive, Archive::LayoutTable, description);
}

StoreResult<qint32> insert(ArchiveConnection &archive, const LayoutRecord &layout)
{
    // Starts with Descrizione so that it lines up with the description put in front of the values
    // below: 39 names, 39 marks, 39 bound values.
    QStringList cols{QStringLiteral("Descrizione")};
    for (const ValueColumn &c : valueColumns())
        cols.append(c.name);
    QStringList marks;
    for (qsizetype i = 0; i < cols.size(); ++i)
        marks.append(QStringLiteral("?"));
    // RETURNING makes the INSERT hand back the key of the new row, so no second query has to look
    // for it.
    const QString sql = QStringLiteral("INSERT INTO \"TipiAssegni\" (%1) VALUES (%2) RETURNING \"Indice\"")
                            .arg(quotedList(cols), marks.join(QStringLiteral(", ")));
    // The description is trimmed here as it is in rename, so both ways of writing it store the
    // same text.
    StoreResult<qint32> key =
        archive.insertForKey(Archive::LayoutTable, sql, QVariantList{layout.descrizione.trimmed()} + values(layout));
    // The key is handed out only once the announcement has succeeded; a failed insert skips it and
    // is returned as it is.
    if (key.isDone() && !archive.announce(Archive::LayoutTable, key.value()))
        return StoreResult<qint32>::failed();
    return key;
}

// The key is bound last because its placeholder stands in the WHERE clause, after the 38 of the
// SET list.
StoreOutcome update(ArchiveConnection &archive, const LayoutRecord &layout)
{
    QStringList cols;
    for (const ValueColumn &c : valueColumns())
        cols.append(c.name);
    QSqlQuery q = archive.query();
    const QString sql = QStringLiteral("UPDATE \"TipiAssegni\" SET %1 WHERE \"Indice\" = ?")
                            .arg(quotedList(cols, QStringLiteral(" = ?")));
    if (!archive.exec(q, sql, values(layout) + QVariantList{layout.indice}))
        return StoreOutcome::failed();
    // A statement that matches no row still runs without error, so the row count is what reveals a
    // missing key. Qt gives -1 when it cannot tell the count, and that is treated as not found
    // too.
    if (q.numRowsAffected() <= 0)
        return StoreOutcome::notFound();
    return archive.announce(Archive::LayoutTable, layout.indice) ? StoreOutcome::done({}) : StoreOutcome::failed();
}

StoreOutcome rename(ArchiveConnection &archive, qint32 key, const QString &description)
{
    QSqlQuery q = archive.query();
    if (!archive.exec(q, QStringLiteral("UPDATE \"TipiAssegni\" SET \"Descrizione\" = ? WHERE \"Indice\" = ?"),
                      {description.trimmed(), key}))
        return StoreOutcome::failed();
    if (q.numRowsAffected() <= 0)
        return StoreOutcome::notFound();
    return archive.announce(Archive::LayoutTable, key) ? StoreOutcome::done({}) : StoreOutcome::failed();
}

StoreResult<int> removeByDescription(ArchiveConnection &archive, const QString &description)
{
    // The rows are found inside the transaction, so that none of that
    // description written meanwhile is left.
    ArchiveTransaction transaction(archive);
    if (!transaction.isActive())
        return StoreResult<int>::failed();
    // Uses the same lookup that callers use, so what is deleted is what findByDescription would
    // have listed.
    const StoreResult<QList<qint32>> keys = findByDescription(archive, description);
    // Passes on the lookup's own outcome, so the reason for its failure is not lost.
    if (!keys.isDone())
        return StoreResult<int>::sameOutcome(keys);
    QSqlQuery q = archive.query();
    // Two statements per row found (the layout and its scan, which goes with
    // it); at most one row shares a description.
    for (qint32 key : keys.value()) {
        // Any failure from here on returns before commit() is reached.
        if (!archive.exec(q, QStringLiteral("DELETE FROM \"TipiAssegni\" WHERE \"Indice\" = ?"), {key}))
            return StoreResult<int>::failed();
        if (!LayoutImageStore::remove(archive, key).isDone() || !archive.announce(Archive::LayoutTable, key))
            return StoreResult<int>::failed();
    }
    // With no keys the loop does nothing, the empty transaction is committed and the result is a
    // successful 0.
    if (!transaction.commit())
        return StoreResult<int>::failed();
    return StoreResult<int>::done(static_cast<int>(keys.value().size()));
}

} // namespace LayoutStore
