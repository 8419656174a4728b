/*
 * Builds the SQL definitions of an archive's tables and creates the tables from them. Small
 * helpers each make one column with its checks, three functions put the columns in table order,
 * and columnsOf() picks the right set by table name. The statement, the list of names and the
 * check in RecordExists() all read that one source, so they agree on names and order.
 * createTable() carries the shared path behind the three Create... operations: ask, drop, create,
 * commit.
 */
#include "archive/Schema.h"

#include "archive/ArchiveConnection.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

#include <QSqlQuery>

namespace {

// `definition` is all that follows the name in CREATE TABLE: the type and its constraints.
struct Column {
    QString name;
    QString definition;
};

// A quotation mark inside the name is not doubled, so this suits the fixed names of the schema,
// not free text.
QString quoted(const QString &name)
{
    return u'"' + name + u'"';
}

// A Long counter: the engine's keys stay within 32 bits, as every window reads them.
Column counter(const QString &name)
{
    return {name, QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT CHECK(%1 BETWEEN -2147483648 AND 2147483647)")
                      .arg(quoted(name))};
}

// Long: signed 32-bit.
Column longCol(const QString &name)
{
    return {name, QStringLiteral("INTEGER NOT NULL CHECK(%1 BETWEEN -2147483648 AND 2147483647)").arg(quoted(name))};
}

// Integer: signed 16-bit.
Column integerCol(const QString &name)
{
    return {name, QStringLiteral("INTEGER NOT NULL CHECK(%1 BETWEEN -32768 AND 32767)").arg(quoted(name))};
}

// Currency: ten-thousandths in a 64-bit integer.
Column currencyCol(const QString &name)
{
    // No CHECK, since every 64-bit value is allowed: 12.34 is held as 123400.
    return {name, QStringLiteral("INTEGER NOT NULL")};
}

Column dateCol(const QString &name)
{
    const QString q = quoted(name);
    // GLOB fixes the shape, and the comparison catches days that roll over: 2023-02-30 has the
    // right shape, but date() turns it into 2023-03-02, which differs from the stored text, so the
    // row is refused.
    return {name, QStringLiteral("TEXT NOT NULL CHECK(%1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' "
                                 "AND date(%1, '+0 days') = %1)")
                      .arg(q)};
}

Column textCol(const QString &name, int size, bool required, bool zeroLengthAllowed)
{
    const QString q = quoted(name);
    QString def = QStringLiteral("TEXT");
    if (required)
        def += QStringLiteral(" NOT NULL");
    // length() counts characters, not bytes. In a column that is not required NULL still passes,
    // because a CHECK refuses only a false result and a comparison with NULL is not false.
    def += QStringLiteral(" CHECK(length(%1) <= %2)").arg(q).arg(size);
    if (!zeroLengthAllowed)
        def += QStringLiteral(" CHECK(%1 <> '')").arg(q);
    return {name, def};
}

// Gives 40 columns: 6 at the start, 4 fields of 3, TipoAnno, then 7 fields of 3. addField("Firma")
// makes FirmaX, FirmaY and FirmaLarghezza.
QList<Column> layoutColumns()
{
    QList<Column> cols{
        counter(QStringLiteral("Indice")),           textCol(QStringLiteral("Descrizione"), 100, true, false),
        integerCol(QStringLiteral("NumeroAssegni")), integerCol(QStringLiteral("AltezzaAssegno")),
        integerCol(QStringLiteral("Pretestata")),    textCol(QStringLiteral("UnitàMisura"), 1, true, false),
    };
    const auto addField = [&cols](const QString &prefix) {
        cols.append(longCol(prefix + u'X'));
        cols.append(longCol(prefix + u'Y'));
        cols.append(longCol(prefix + QStringLiteral("Larghezza")));
    };
    addField(QStringLiteral("Firma"));
    addField(QStringLiteral("Città"));
    addField(QStringLiteral("Data"));
    addField(QStringLiteral("Anno"));
    cols.append(integerCol(QStringLiteral("TipoAnno")));
    // These prefixes are plain ASCII, so fromLatin1() reads them correctly; an accented one such
    // as Città would be garbled here and needs QStringLiteral.
    for (const char *prefix :
         {"Importo", "ImportoLettere", "Intestazione", "BisData", "BisIntestazione", "BisImporto", "BisCausa"})
        addField(QString::fromLatin1(prefix));
    return cols;
}

QList<Column> listColumns()
{
    return {counter(QStringLiteral("Indice")), textCol(QStringLiteral("Descrizione"), 100, true, false)};
}

QList<Column> entryColumns()
{
    // Città and Intestazione may be empty but not NULL; Firma and Causa may be either.
    return {
        counter(QStringLiteral("Indice")),
        longCol(QStringLiteral("Elenco")),
        integerCol(QStringLiteral("Ordinale")),
        currencyCol(QStringLiteral("Importo")),
        dateCol(QStringLiteral("Data")),
        textCol(QStringLiteral("Città"), 30, true, true),
        textCol(QStringLiteral("Intestazione"), 50, true, true),
        textCol(QStringLiteral("Firma"), 30, false, true),
        textCol(QStringLiteral("Causa"), 20, false, true),
    };
}

// The name must match exactly, case included. Any other name gives an empty list, which
// RecordExists() takes as a refusal.
QList<Column> columnsOf(const QString &table)
{
    if (table == Archive::LayoutTable)
        return layoutColumns();
    if (table == Archive::ListTable)
        return listColumns();
    if (table == Archive::EntryTable)
        return entryColumns();
    return {};
}

// True means that no statement was refused, not that a table was made: keeping the old one also
// gives true.
bool createTable(ArchiveConnection &archive, const QString &table)
{
    QStringList names;
    if (!archive.tableNames(names))
        return false;
    const bool exists = names.contains(table, Qt::CaseSensitive);
    if (exists) {
        // Asked before the transaction starts, so none is held open while the user decides. Any
        // answer but Yes keeps the table.
        const QString question = Texts::get(67) + QStringLiteral(" '") + table + QStringLiteral("' ") + Texts::get(68);
        if (showMessage(question, MsgTitle::Program, MsgIcon::None, MsgButtons::YesNoDefaultNo) != MsgAnswer::Yes)
            return true;
    }
    // Dropping and creating go together, so a refused statement leaves the old table.
    ArchiveTransaction transaction(archive);
    if (!transaction.isActive())
        return false;
    QSqlQuery q = archive.query();
    if (exists && !archive.exec(q, QStringLiteral("DROP TABLE %1").arg(quoted(table))))
        return false;
    // The scans belonged to the layouts that went: new layouts, numbered
    // afresh, must not find them.
    if (exists && table == Archive::LayoutTable && names.contains(Archive::LayoutImageTable, Qt::CaseSensitive) &&
        !archive.exec(q, QStringLiteral("DROP TABLE %1").arg(quoted(Archive::LayoutImageTable))))
        return false;
    if (!archive.exec(q, Schema::createStatement(table)))
        return false;
    // Every earlier return leaves the transaction uncommitted; the drops and the new table take
    // effect together here.
    return transaction.commit();
}

} // namespace

bool CreateLayoutTable(ArchiveConnection &archive)
{
    return createTable(archive, Archive::LayoutTable);
}

bool CreateListTable(ArchiveConnection &archive)
{
    return createTable(archive, Archive::ListTable);
}

bool CreateEntryTable(ArchiveConnection &archive)
{
    return createTable(archive, Archive::EntryTable);
}

bool RecordExists(const QString &archivePath, const QString &table, qint32 key)
{
    // Only the three known names can become part of the statement.
    if (columnsOf(table).isEmpty())
        return false;
    ArchiveConnection archive(archivePath);
    QSqlQuery q = archive.query();
    // False also when the archive refuses the query, so a caller cannot tell that from a missing
    // row.
    return archive.exec(q, QStringLiteral("SELECT 1 FROM %1 WHERE Indice = ?").arg(quoted(table)), {key}) && q.next();
}

namespace Schema {

QString createStatement(const QString &table)
{
    QStringList defs;
    for (const Column &c : columnsOf(table))
        defs.append(quoted(c.name) + u' ' + c.definition);
    // STRICT makes the engine refuse values of the wrong type; for a Currency column, which has no
    // CHECK, it is the only such guard.
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n) STRICT").arg(quoted(table), defs.join(QStringLiteral(",\n  ")));
}

QStringList columns(const QString &table)
{
    QStringList names;
    for (const Column &c : columnsOf(table))
        names.append(c.name);
    return names;
}

// The table of scans is not looked for, so its absence is not reported.
QString firstMissingTable(const QStringList &tableNames)
{
    for (const QString &t : {Archive::ListTable, Archive::LayoutTable, Archive::EntryTable})
        if (!tableNames.contains(t, Qt::CaseSensitive))
            return t;
    return {};
}

} // namespace Schema
