/*
 * Gives a test an archive of its own, a file in a temporary folder or a database on the test
 * server, and points the program's global state at it. The helpers that reach the database open a
 * connection for the one call, so nothing stays open between them and the code under test. SQL is
 * written once in the file archive's form and passes through forEngine() on its way to either
 * engine. Failed preparations end the process with qFatal, while a statement refused in exec() or
 * column() only fails the running test.
 */
#include "support/TempArchive.h"

#include "archive/ArchiveConnection.h"
#include "archive/Schema.h"
#include "layouts/LayoutStore.h"
#include "lists/EntryStore.h"
#include "shell/AppState.h"
#include "support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

TempArchive::TempArchive(const QStringList &tables)
    : previousCwd_(QDir::currentPath())
{
    if (!dir_.isValid())
        qFatal("no temporary folder");
    path_ = dir_.filePath(QStringLiteral("archivio.mdb"));
    // On a server path_ becomes the database's URI, but the folder is still used for the working
    // directory, the ini file and other files.
    if (TestServer::active()) {
        database_ = TestServer::createDatabase();
        path_ = TestServer::uriOf(database_);
    }
    {
        // The block closes the creating connection before the program is pointed at the archive.
        ArchiveConnection archive(path_, ArchiveConnection::Mode::Create);
        if (!archive.isOpen())
            qFatal("cannot create %s", qPrintable(path_));
        for (const QString &t : tables) {
            QSqlQuery q = archive.query();
            if (!archive.exec(q, Schema::createStatement(t, archive.kind())))
                qFatal("cannot create table %s: %s", qPrintable(t), qPrintable(archive.errorText()));
        }
    }
    // The working directory and AppState belong to the whole process, so two of these objects
    // alive at once would take them from each other.
    QDir::setCurrent(dir_.path());
    AppState::startDirectory = dir_.path();
    AppState::databasePath = path_;
    AppState::archiveConnected = true;
}

TempArchive::~TempArchive()
{
    // The working directory leaves the folder before dir_ is destroyed, which happens after this
    // body; some systems refuse to remove a current directory.
    QDir::setCurrent(previousCwd_);
    // A server's database lies outside the folder and has to be dropped by name.
    if (onServer())
        TestServer::dropDatabase(database_);
}

QString TempArchive::forEngine(const QString &sql) const
{
    // PostgreSQL folds unquoted names to lower case, so Intestazione would be looked up as
    // intestazione; the quoting keeps the capitals.
    return onServer() ? TestServer::quoteArchiveNames(sql) : sql;
}

namespace {

// Dates read back as the file archive holds them, ISO text.
QVariant asFileArchiveHolds(const QVariant &value)
{
    // A date column of the server gives a QDate, say 5 March 1997, and becomes "1997-03-05", so a
    // test can expect the same value from both engines.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    return value;
}

} // namespace

void TempArchive::makeReadOnly() const
{
    if (!onServer()) {
        QTest::qFail("a file archive is made read-only by its permissions", __FILE__, __LINE__);
        return;
    }
    // The setting holds for sessions opened from now on; a connection already open keeps its own.
    exec(QStringLiteral("ALTER DATABASE %1 SET default_transaction_read_only = on").arg(database_));
}

bool TempArchive::remove() const
{
    if (!onServer())
        return QFile::remove(path_);
    TestServer::dropDatabase(database_);
    return true;
}

QString TempArchive::filePath(const QString &name) const
{
    return dir_.filePath(name);
}

void TempArchive::writeIni(const QByteArray &content) const
{
    QFile f(filePath(QStringLiteral("Assegni.ini")));
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write Assegni.ini");
}

// A refusal is only reported in the result, for tests that expect one; exec() makes it a failure
// of the test.
bool TempArchive::tryExec(const QString &sql, const QVariantList &values) const
{
    ArchiveConnection archive(path_);
    QSqlQuery q = archive.query();
    return archive.exec(q, forEngine(sql), values);
}

void TempArchive::exec(const QString &sql, const QVariantList &values) const
{
    ArchiveConnection archive(path_);
    QSqlQuery q = archive.query();
    if (!archive.exec(q, forEngine(sql), values))
        QTest::qFail(qPrintable(QStringLiteral("refused: %1: %2").arg(forEngine(sql), archive.errorText())), __FILE__,
                     __LINE__);
}

QVariantList TempArchive::column(const QString &sql, const QVariantList &values) const
{
    QVariantList out;
    ArchiveConnection archive(path_);
    QSqlQuery q = archive.query();
    if (!archive.exec(q, forEngine(sql), values)) {
        QTest::qFail(qPrintable(QStringLiteral("refused: %1: %2").arg(forEngine(sql), archive.errorText())), __FILE__,
                     __LINE__);
        // Empty as it would be for no rows; the failure recorded above tells the two apart.
        return out;
    }
    // Only the first column of each row is kept, whatever else the statement selects.
    while (q.next())
        out.append(asFileArchiveHolds(q.value(0)));
    // next() gives false at the end of the rows and also on an error halfway, so the error has to
    // be asked for; rows read before it are still returned.
    if (q.lastError().isValid())
        QTest::qFail(qPrintable(QStringLiteral("unreadable: %1: %2").arg(sql, q.lastError().text())), __FILE__,
                     __LINE__);
    return out;
}

QString TempArchive::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QStringList TempArchive::payees(qint32 list) const
{
    QStringList out;
    for (const QVariant &v :
         column(QStringLiteral("SELECT Intestazione FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale"), {list}))
        out.append(v.toString());
    return out;
}

bool TempArchive::hasTable(const QString &name) const
{
    // The name is bound as a value, so it is compared as written, capitals included, and
    // forEngine() does not touch it.
    const QString sql = onServer() ? QStringLiteral("SELECT table_name FROM information_schema.tables "
                                                    "WHERE table_schema = current_schema() AND table_name = ?")
                                   : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?");
    return !column(sql, {name}).isEmpty();
}

bool TempArchive::intact() const
{
    // SQLite answers with the single row "ok" when it finds nothing wrong, and with one row for
    // each problem otherwise.
    if (!onServer())
        return column(QStringLiteral("PRAGMA integrity_check")) == QVariantList{QStringLiteral("ok")};
    // A server has no such check, so each table is counted instead. A table that is not there is
    // passed over and does not make the archive count as damaged.
    for (const QString &t : {Archive::LayoutTable, Archive::ListTable, Archive::EntryTable})
        if (hasTable(t) && !tryExec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t)))
            return false;
    return true;
}

void TempArchive::serverTrigger(const QString &name, const QString &event, const QString &table, const QString &when,
                                const QString &body) const
{
    // The function comes first because the trigger refers to it. Both take their name from the
    // same argument, "stop" giving stop_do() and stop, so a name can serve once in an archive. The
    // texts go into one arg() call, which does not look for place markers inside them.
    exec(QStringLiteral("CREATE FUNCTION %1_do() RETURNS trigger LANGUAGE plpgsql AS $body$ BEGIN %2 END $body$")
             .arg(name, body));
    // PostgreSQL wants the condition in parentheses; an empty one leaves the WHEN out and the
    // trigger fires for each row.
    exec(QStringLiteral("CREATE TRIGGER %1 %2 ON \"%3\" FOR EACH ROW %4 EXECUTE FUNCTION %1_do()")
             .arg(name, event, table, when.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(when)));
}

void TempArchive::refuseRows(const QString &name, const QString &event, const QString &table, const QString &when) const
{
    if (onServer()) {
        serverTrigger(name, event, table, when, QStringLiteral("RAISE EXCEPTION 'refused';"));
        return;
    }
    // SQLite holds the action in the trigger itself. ABORT undoes the refused statement but leaves
    // earlier changes of its transaction standing, whereas the exception on a server spoils the
    // whole transaction until it is rolled back.
    exec(QStringLiteral("CREATE TRIGGER %1 %2 ON \"%3\" %4 BEGIN SELECT RAISE(ABORT, 'refused'); END")
             .arg(name, event, table, when.isEmpty() ? QString() : QStringLiteral("WHEN ") + when));
}

void TempArchive::loseConnectionAt(const QString &name, const QString &event, const QString &table,
                                   const QString &when) const
{
    if (!onServer()) {
        QTest::qFail("only a server's connection can be lost", __FILE__, __LINE__);
        return;
    }
    // The session ends itself in the middle of the statement: the client finds its connection
    // gone, and the server undoes what was not committed.
    serverTrigger(name, event, table, when,
                  QStringLiteral("PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NULL;"));
}

QStringList TempArchive::columnNames(const QString &table) const
{
    // The three tables as the program makes them; any other as the archive has it.
    if (const QStringList known = Schema::columns(table); !known.isEmpty())
        return known;
    ArchiveConnection archive(path_);
    QStringList names;
    // Columns that cannot be read give an empty list of names, not a failure.
    for (const ArchiveConnection::Column &c : archive.columns(table).value_or(QList<ArchiveConnection::Column>{}))
        names.append(c.name);
    return names;
}

void TempArchive::loosenTable(const QString &table) const
{
    if (onServer()) {
        // Every constraint but the key goes, then every type is widened.
        const QVariantList constraints = column(
            QStringLiteral("SELECT conname FROM pg_constraint WHERE conrelid = to_regclass(?) AND contype <> 'p'"),
            {u'"' + table + u'"'});
        QStringList changes;
        for (const QVariant &c : constraints)
            changes.append(QStringLiteral("DROP CONSTRAINT \"%1\"").arg(c.toString()));
        // Types and names are matched by index below, so the types must come in the order of the
        // columns.
        const QVariantList types = column(QStringLiteral("SELECT data_type FROM information_schema.columns "
                                                         "WHERE table_schema = current_schema() AND table_name = ? "
                                                         "ORDER BY ordinal_position"),
                                          {table});
        const QStringList columns = columnNames(table);
        const QStringList wholeNumbers{QStringLiteral("smallint"), QStringLiteral("integer"), QStringLiteral("bigint")};
        const QStringList texts{QStringLiteral("date"), QStringLiteral("character varying"), QStringLiteral("text"),
                                QStringLiteral("character")};
        // The key, first, stays as it is.
        for (qsizetype i = 1; i < columns.size() && i < types.size(); ++i) {
            // A smallint column becomes bigint and a date becomes text, so they take values their
            // old types would refuse. A type in neither list stays and only loses its NOT NULL.
            const QString type = types[i].toString();
            const QString name = u'"' + columns[i] + u'"';
            changes.append(QStringLiteral("ALTER COLUMN %1 DROP NOT NULL").arg(name));
            if (wholeNumbers.contains(type))
                changes.append(QStringLiteral("ALTER COLUMN %1 TYPE bigint").arg(name));
            else if (texts.contains(type))
                changes.append(QStringLiteral("ALTER COLUMN %1 TYPE text").arg(name));
        }
        // One statement: a table of forty columns changes at once.
        exec(QStringLiteral("ALTER TABLE \"%1\" %2").arg(table, changes.join(QStringLiteral(", "))));
        return;
    }
    // SQLite cannot widen a column in place, so the table is built anew with bare column names,
    // which have no type and no constraint, and the rows are copied over. The table must have at
    // least one column, the key, in first place.
    QStringList columns = columnNames(table);
    for (QString &c : columns)
        c = u'"' + c + u'"';
    // Joined before the key gets its type: the plain names serve the INSERT and SELECT, while the
    // CREATE needs the first one followed by INTEGER PRIMARY KEY.
    const QString names = columns.join(QStringLiteral(", "));
    columns[0] += QStringLiteral(" INTEGER PRIMARY KEY");
    // The old table has to give up its name before the new one can take it. Its indexes and
    // triggers go with it and vanish at the DROP, so a trigger from refuseRows() must be set after
    // this call.
    exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO loose_old").arg(table));
    exec(QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table, columns.join(QStringLiteral(", "))));
    exec(QStringLiteral("INSERT INTO \"%1\" (%2) SELECT %2 FROM loose_old").arg(table, names));
    exec(QStringLiteral("DROP TABLE loose_old"));
}

int TempArchive::pageCount() const
{
    if (onServer()) {
        QTest::qFail("a server archive has no pages: the test is for file archives only", __FILE__, __LINE__);
        return 0;
    }
    return column(QStringLiteral("PRAGMA page_count")).value(0).toInt();
}

void TempArchive::damagePage(int page) const
{
    if (onServer()) {
        QTest::qFail("a server archive has no pages: the test is for file archives only", __FILE__, __LINE__);
        return;
    }
    // Read through a connection that is closed again before the file is written to directly.
    const int pageSize = column(QStringLiteral("PRAGMA page_size")).value(0).toInt();
    QFile f(path_);
    // Pages count from 1: page 3 of 4096 bytes starts at byte 8192. ReadWrite keeps the rest of
    // the file, which WriteOnly would empty. Page 1 also holds the file's header, so damaging it
    // spoils more than one table.
    if (pageSize <= 0 || !f.open(QIODevice::ReadWrite) || !f.seek(qint64(page - 1) * pageSize) ||
        f.write(QByteArray(pageSize, '\xff')) != pageSize)
        qFatal("cannot damage page %d", page);
}

qint32 TempArchive::addLayout(const LayoutRecord &layout) const
{
    ArchiveConnection archive(path_);
    const StoreResult<qint32> key = LayoutStore::insert(archive, layout);
    if (!key.isDone())
        qFatal("cannot add layout: %s", qPrintable(archive.errorText()));
    return key.value();
}

qint32 TempArchive::addList(const QString &description, const QList<EntryRecord> &entries) const
{
    ArchiveConnection archive(path_);
    const StoreResult<qint32> key = EntryStore::insertList(archive, description);
    // The list goes in first because its entries need its key; when that fails, the entries are
    // not tried.
    if (!key.isDone() || !EntryStore::appendEntries(archive, key.value(), entries).isDone())
        qFatal("cannot add list: %s", qPrintable(archive.errorText()));
    return key.value();
}

LayoutRecord TempArchive::sampleLayout(const QString &description)
{
    // Only the description varies, so a test can tell several samples apart by it while the
    // positions stay the same.
    LayoutRecord l;
    l.descrizione = description;
    l.numeroAssegni = 3;
    l.altezzaAssegno = 85;
    l.pretestata = 12;
    l.unitaMisura = QStringLiteral("0");
    l.tipoAnno = 4;
    l.field(LayoutField::Citta) = {70, 12, 40};
    l.field(LayoutField::Data) = {112, 12, 14};
    l.field(LayoutField::Anno) = {128, 12, 10};
    l.field(LayoutField::Importo) = {160, 12, 34};
    l.field(LayoutField::ImportoLettere) = {78, 26, 120};
    l.field(LayoutField::Intestazione) = {70, 38, 110};
    l.field(LayoutField::Firma) = {150, 60, 45};
    l.field(LayoutField::BisData) = {8, 14, 45};
    l.field(LayoutField::BisImporto) = {8, 26, 45};
    l.field(LayoutField::BisIntestazione) = {8, 38, 45};
    l.field(LayoutField::BisCausa) = {8, 50, 45};
    return l;
}

QList<EntryRecord> TempArchive::numberedEntries(int count)
{
    QList<EntryRecord> entries;
    // Amounts count ten-thousandths, so entry 3 is worth 300 and goes to Payee3 in C3. The LL
    // makes the product 64 bits wide: as an int it would overflow from entry 2148 on.
    for (int i = 1; i <= count; ++i)
        entries.append(
            entry(i * 1000000LL, QDate(1997, 3, 5), QStringLiteral("Payee%1").arg(i), QStringLiteral("C%1").arg(i)));
    return entries;
}

EntryRecord TempArchive::entry(qint64 tenThousandths, const QDate &date, const QString &payee, const QString &city)
{
    EntryRecord e;
    // A whole number of ten-thousandths, without rounding: 12.50 is passed as 125000.
    e.importo = tenThousandths;
    e.data = date;
    e.intestazione = payee;
    e.citta = city;
    return e;
}
