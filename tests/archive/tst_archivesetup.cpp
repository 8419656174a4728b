/*
 * Runs the create and link commands of ArchiveSetup against scripted dialogs and messages, then
 * checks what they leave behind. Each test starts from a fresh temporary archive, known bytes in
 * Assegni.ini and a current directory moved elsewhere; it queues the expected prompts in order,
 * calls the command and reads the state back. The shared state is AppState::databasePath,
 * Assegni.ini and the current directory: a success must put the new path in the first two, a
 * refusal must leave them alone, and either way the current directory must be the start directory
 * again. The free functions build archive files and read them back through connections of their
 * own.
 */
#include "archive/ArchiveConnection.h"
#include "archive/ArchiveSetup.h"
#include "archive/Schema.h"
#include "layouts/LayoutStore.h"
#include "shell/AppState.h"
#include "shell/Texts.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/TestServer.h"
#include "support/Titles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// Not the path of any archive here, so even a rewrite with the path already in use would show up
// when the bytes are compared.
const QByteArray IniOfTheArchiveInUse = "in uso\r\n";

// The marker tells a file that cannot be opened from an empty one. The bytes come unconverted,
// since Text mode is not set: the "\r\n" that ends Assegni.ini stays two bytes and can be
// compared.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The tables as stored, without the engine's own (sqlite_sequence).
QStringList tablesOf(const QString &path)
{
    // The look-ahead drops names that begin with "sqlite_" and leaves the rest in the order
    // tableNames() gave them. Several tests compare that order, so sorting here would break them.
    ArchiveConnection archive(path);
    QStringList names;
    archive.tableNames(names);
    return names.filter(QRegularExpression(QStringLiteral("^(?!sqlite_)")));
}

// Runs statements on a file of its own (made when missing), apart from the
// archive in use.
void onFile(const QString &path, const QStringList &statements)
{
    // A failed statement ends this helper at once and the later ones do not run; the calling test
    // is then marked as failed but goes on. The connection is gone on return, before the command
    // under test opens the file.
    ArchiveConnection archive(path, ArchiveConnection::Mode::Create);
    for (const QString &sql : statements) {
        QSqlQuery q = archive.query();
        QVERIFY2(archive.exec(q, sql), qPrintable(archive.errorText()));
    }
}

// First column of the first row. An error and an empty result both give an invalid QVariant, which
// reads as 0 through toInt() and as an empty string through toString().
QVariant single(const QString &path, const QString &sql)
{
    ArchiveConnection archive(path);
    QSqlQuery q = archive.query();
    return archive.exec(q, sql) && q.next() ? q.value(0) : QVariant();
}

QStringList columnsOf(const QString &path, const QString &table)
{
    ArchiveConnection archive(path);
    QSqlQuery q = archive.query();
    QStringList names;
    if (archive.exec(q, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table}))
        while (q.next())
            names.append(q.value(0).toString());
    return names;
}

// Run on an empty table whose Indice is an INTEGER PRIMARY KEY, this row gets Indice 1, the number
// OneCheck names in its Elenco column.
const QString OneList = QStringLiteral("INSERT INTO Elenchi (Descrizione) VALUES ('Stipendi')");
const QString OneCheck = QStringLiteral("INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, \"Città\", "
                                        "Intestazione) VALUES (1, 1, 10000, '1997-03-05', 'Roma', 'Rossi')");

// Goes through LayoutStore, not through SQL text, so the file must already hold the layout table
// when this is called.
void addLayout(const QString &path)
{
    ArchiveConnection archive(path);
    QVERIFY(LayoutStore::insert(archive, TempArchive::sampleLayout(QStringLiteral("Banca del Monte"))).isDone());
}

// An archive file with the three tables and one row in each.
void makeFullArchive(const QString &path)
{
    // OneList comes before OneCheck because the check names list 1. The layout is added last, over
    // a second connection, once the one in onFile() is gone.
    onFile(path, {Schema::createStatement(Archive::LayoutTable), Schema::createStatement(Archive::ListTable),
                  Schema::createStatement(Archive::EntryTable), OneList, OneCheck});
    addLayout(path);
}

// The rows of a test that runs for either command.
void bothCommands()
{
    QTest::addColumn<bool>("create");
    QTest::newRow("create") << true;
    QTest::newRow("link") << false;
}

// Queues the one dialog the command opens: a save dialog for create, an open dialog for link.
// std::nullopt stands for a dialog that is cancelled.
void expectDialog(bool create, ScriptedPrompt &prompt, const std::optional<QString> &chosen)
{
    if (create)
        prompt.expectSaveFile(chosen);
    else
        prompt.expectOpenFile(chosen);
}

// dialogName goes both ways: the command may offer it in its dialog, and it comes back holding the
// name chosen. Cancelling leaves it as it was.
bool runCommand(bool create, QString &dialogName)
{
    return create ? ArchiveSetup::createArchive(dialogName) : ArchiveSetup::linkArchive(dialogName);
}

// Puts the text together from the same Texts entries the command is expected to use, with the
// table name between single quotes and one blank on either side.
QString replaceQuestion(const QString &table)
{
    return Texts::get(Text::TabellaEsistente) + QStringLiteral(" '") + table + QStringLiteral("' ") +
           Texts::get(Text::TabellaSostituita);
}

QString openFailure(const QString &path)
{
    return Texts::get(Text::ErroreAperturaDatabase) + u'<' + path + u'>' + Texts::get(Text::ControllareBlocco);
}

QString overwriteQuestion(const QString &path)
{
    return Texts::get(Text::IlDatabase) + u' ' + path + u'\n' + Texts::get(Text::GiaEsistenteSovrascrivere);
}

} // namespace

class TestArchiveSetup : public QObject {
    Q_OBJECT

    // The archive in use and its start directory, with an Assegni.ini of known bytes.
    std::unique_ptr<TempArchive> a;
    QTemporaryDir elsewhere; // where a file dialog may leave the current directory

    QString iniPath() const { return a->filePath(QStringLiteral("Assegni.ini")); }

    void leaveTheStartDirectory() { QDir::setCurrent(elsewhere.path()); }

    // For a command that was refused or cancelled. The current directory is checked too: init()
    // moved it away, so it equals a->dir() only if the command went back there even though it
    // changed nothing else.
    void verifyNothingChanged()
    {
        QCOMPARE(AppState::databasePath, a->path());
        QCOMPARE(fileBytes(iniPath()), IniOfTheArchiveInUse);
        QCOMPARE(QDir::currentPath(), a->dir());
    }

    // For a command that succeeded. Assegni.ini must hold exactly the path in UTF-8 and one
    // "\r\n", with nothing left of its earlier content.
    void verifyInUse(const QString &path)
    {
        QCOMPARE(AppState::databasePath, path);
        QCOMPARE(fileBytes(iniPath()), path.toUtf8() + "\r\n");
        QCOMPARE(QDir::currentPath(), a->dir());
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the files of another.
    void init()
    {
        AppState::linguaCorrente = AppState::Italian;
        a = std::make_unique<TempArchive>();
        a->writeIni(IniOfTheArchiveInUse);
        // Comes last, so that the command starts outside the start directory; otherwise the checks
        // on the current directory would pass without the command doing anything.
        leaveTheStartDirectory();
    }
    void cleanup() { a.reset(); }

    // "<dir>" stands for the start directory.
    void createAddsTheExtension_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("created"); // empty: the command stops without a word
        QTest::newRow("no extension") << u"<dir>/nuovo"_s << u"<dir>/nuovo.mdb"_s;
        QTest::newRow("one trailing dot") << u"<dir>/nuovo."_s << u"<dir>/nuovo.mdb"_s;
        // At most four trailing dots are taken off before ".mdb" is added: four leave "nuovo",
        // five leave "nuovo." and so give "nuovo..mdb".
        QTest::newRow("four trailing dots") << u"<dir>/nuovo...."_s << u"<dir>/nuovo.mdb"_s;
        QTest::newRow("five trailing dots") << u"<dir>/nuovo....."_s << u"<dir>/nuovo..mdb"_s;
        // The extension is compared letter by letter, not without regard to case: ".mdb" and
        // ".MDB" count, the mixed ".Mdb" does not and gets another ".mdb" behind it.
        QTest::newRow(".Mdb is no extension") << u"<dir>/nuovo.Mdb"_s << u"<dir>/nuovo.Mdb.mdb"_s;
        QTest::newRow(".MDB") << u"<dir>/nuovo.MDB"_s << u"<dir>/nuovo.MDB"_s;
        QTest::newRow(".mdb") << u"<dir>/nuovo.mdb"_s << u"<dir>/nuovo.mdb"_s;
        // The other kinds the dialog names are kept as chosen, in the letters it writes them.
        QTest::newRow(".db") << u"<dir>/nuovo.db"_s << u"<dir>/nuovo.db"_s;
        QTest::newRow(".sqlite") << u"<dir>/nuovo.sqlite"_s << u"<dir>/nuovo.sqlite"_s;
        QTest::newRow(".DB is no extension") << u"<dir>/nuovo.DB"_s << u"<dir>/nuovo.DB.mdb"_s;
        QTest::newRow("db without its dot") << u"<dir>/nuovodb"_s << u"<dir>/nuovodb.mdb"_s;
        // What the dialog returns when the user leaves the filter pattern standing as the name.
        // Like the empty name it ends the command with no message and no file.
        QTest::newRow("the bare pattern") << u"*.mdb"_s << u""_s;
        QTest::newRow("empty") << u""_s << u""_s;
    }
    void createAddsTheExtension()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, created);
        chosen.replace(QStringLiteral("<dir>"), a->dir());
        created.replace(QStringLiteral("<dir>"), a->dir());
        ScriptedPrompt prompt;
        prompt.expectSaveFile(chosen);
        QString dialogName;
        const bool changed = ArchiveSetup::createArchive(dialogName);
        // The name comes back as chosen, before dots are stripped or an extension is added, and
        // also in the rows where the command stops.
        QCOMPARE(dialogName, chosen);
        QVERIFY(!prompt.isBusy());
        if (created.isEmpty()) {
            QVERIFY(!changed);
            verifyNothingChanged();
            // The archive (unless it is on the server) and Assegni.ini.
            QCOMPARE(QDir(a->dir()).entryList(QDir::Files).size(), a->onServer() ? 1 : 2);
            return;
        }
        QVERIFY(changed);
        verifyInUse(created);
        // The file was built under another name, and that name is gone.
        QCOMPARE(QDir(a->dir()).entryList({u"*.tmp"_s}, QDir::Files | QDir::Hidden), QStringList());
        // A new archive gets its tables in this order: layouts, lists, checks. The questions of
        // overwriteYesAsksForEachTable() follow the same order.
        QCOMPARE(tablesOf(created), (QStringList{Archive::LayoutTable, Archive::ListTable, Archive::EntryTable}));
        QCOMPARE(columnsOf(created, Archive::EntryTable), Schema::columns(Archive::EntryTable));
    }

    void createRefusesTheArchiveInUse_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::newRow("same spelling") << u"archivio.mdb"_s;
        QTest::newRow("capitals") << u"ARCHIVIO.MDB"_s;
        // The name turns into that of an existing file only after ".mdb" is added, so the test for
        // the archive in use has to come after that step.
        QTest::newRow("extension added") << u"Archivio"_s;
    }
    void createRefusesTheArchiveInUse()
    {
        FILE_ARCHIVE_ONLY("a server archive in use is no file a dialog can name");
        QFETCH(QString, chosen);
        // Another spelling is another file here; it must exist to count.
        const QString chosenPath = a->filePath(chosen);
        // The path the command will work with, which for "Archivio" ends in "Archivio.mdb". A copy
        // of the archive is put there unless it is the archive's own path, since QFile::copy()
        // will not replace a file that exists.
        const QString existing = *ArchiveSetup::withArchiveExtension(chosenPath);
        if (existing != a->path())
            QVERIFY(QFile::copy(a->path(), existing));
        // Added to the archive in use after the copy was made. Finding this one list at the end
        // shows that the refused command did not empty the archive.
        a->addList(QStringLiteral("Stipendi"));
        ScriptedPrompt prompt;
        prompt.expectSaveFile(chosenPath);
        prompt.expectMessage(Texts::get(Text::NonSovrascrivereDatabaseInUso), TitleProgram, MsgIcon::Critical);
        QString dialogName;
        QVERIFY(!ArchiveSetup::createArchive(dialogName));
        verifyNothingChanged();
        QVERIFY(prompt.pointerNormalAtEveryPrompt());
        QVERIFY(!prompt.isBusy());
        QCOMPARE(a->column(QStringLiteral("SELECT Descrizione FROM Elenchi")).size(), 1);
    }

    void overwriteNoKeepsTheFile()
    {
        const QString other = a->filePath(QStringLiteral("altro.mdb"));
        makeFullArchive(other);
        // The whole file is compared, not just its rows, so that a write which leaves the same
        // rows behind is noticed as well.
        const QByteArray before = fileBytes(other);
        ScriptedPrompt prompt;
        prompt.expectSaveFile(other);
        prompt.expectMessage(overwriteQuestion(other), TitleProgram, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo,
                             MsgAnswer::No);
        QString dialogName;
        QVERIFY(!ArchiveSetup::createArchive(dialogName));
        verifyNothingChanged();
        QCOMPARE(fileBytes(other), before);
        QVERIFY(prompt.pointerNormalAtEveryPrompt());
        QVERIFY(!prompt.isBusy());
    }

    // Each table is replaced only on its own Yes; a table of another program stays.
    void overwriteYesAsksForEachTable_data()
    {
        QTest::addColumn<MsgAnswer>("layouts");
        QTest::addColumn<MsgAnswer>("lists");
        QTest::addColumn<MsgAnswer>("entries");
        QTest::newRow("No to each") << MsgAnswer::No << MsgAnswer::No << MsgAnswer::No;
        // The mixed answers show that each reply counts for its own table only: the list goes,
        // while the check that names it and the layout both stay.
        QTest::newRow("Yes to the lists") << MsgAnswer::No << MsgAnswer::Yes << MsgAnswer::No;
        QTest::newRow("Yes to each") << MsgAnswer::Yes << MsgAnswer::Yes << MsgAnswer::Yes;
    }
    void overwriteYesAsksForEachTable()
    {
        QFETCH(MsgAnswer, layouts);
        QFETCH(MsgAnswer, lists);
        QFETCH(MsgAnswer, entries);
        const QString other = a->filePath(QStringLiteral("altro.mdb"));
        // An Elenchi of an older make, with a column more.
        onFile(other, {Schema::createStatement(Archive::LayoutTable),
                       QStringLiteral("CREATE TABLE Elenchi (Indice INTEGER PRIMARY KEY, Descrizione TEXT, Nota TEXT)"),
                       Schema::createStatement(Archive::EntryTable), QStringLiteral("CREATE TABLE Note (Testo TEXT)"),
                       OneList, OneCheck, QStringLiteral("INSERT INTO Note VALUES ('resta')")});
        // The file now holds one layout, one list, one check and one row of the foreign table
        // Note, so every count below is either 1 for kept or 0 for replaced.
        addLayout(other);
        ScriptedPrompt prompt;
        prompt.expectSaveFile(other);
        prompt.expectMessage(overwriteQuestion(other), TitleProgram, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo,
                             MsgAnswer::Yes);
        // The prompts are queued in the order they must appear: first the question for the file,
        // then one for each table, in the order in which a new archive gets them.
        prompt.expectMessage(replaceQuestion(Archive::LayoutTable), TitleProgram, MsgIcon::None,
                             MsgButtons::YesNoDefaultNo, layouts);
        prompt.expectMessage(replaceQuestion(Archive::ListTable), TitleProgram, MsgIcon::None,
                             MsgButtons::YesNoDefaultNo, lists);
        prompt.expectMessage(replaceQuestion(Archive::EntryTable), TitleProgram, MsgIcon::None,
                             MsgButtons::YesNoDefaultNo, entries);
        QString dialogName;
        // The command succeeds even in the row with No to each: the answers decide only what is
        // replaced, and the file becomes the archive in use either way.
        QVERIFY(ArchiveSetup::createArchive(dialogName));
        verifyInUse(other);
        QVERIFY(!prompt.isBusy());
        const bool listsReplaced = lists == MsgAnswer::Yes;
        QCOMPARE(single(other, QStringLiteral("SELECT count(*) FROM Elenchi")).toInt(), listsReplaced ? 0 : 1);
        // The table made above has three columns, Indice, Descrizione and Nota; the one from
        // Schema has two. The count thus tells a rebuilt table from one that was merely emptied.
        QCOMPARE(columnsOf(other, Archive::ListTable).size(), listsReplaced ? 2 : 3);
        if (listsReplaced)
            QCOMPARE(columnsOf(other, Archive::ListTable), Schema::columns(Archive::ListTable));
        QCOMPARE(single(other, QStringLiteral("SELECT count(*) FROM DettaglioElenco")).toInt(),
                 entries == MsgAnswer::Yes ? 0 : 1);
        QCOMPARE(single(other, QStringLiteral("SELECT count(*) FROM TipiAssegni")).toInt(),
                 layouts == MsgAnswer::Yes ? 0 : 1);
        QCOMPARE(single(other, QStringLiteral("SELECT Testo FROM Note")).toString(), QStringLiteral("resta"));
    }

    // A file with some of the tables gets the others without a question.
    void overwriteAddsTheMissingTables()
    {
        const QString other = a->filePath(QStringLiteral("altro.mdb"));
        onFile(other, {Schema::createStatement(Archive::ListTable)});
        ScriptedPrompt prompt;
        prompt.expectSaveFile(other);
        prompt.expectMessage(overwriteQuestion(other), TitleProgram, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo,
                             MsgAnswer::Yes);
        // Only the table that exists is asked about. The No keeps it, and the two others are added
        // all the same.
        prompt.expectMessage(replaceQuestion(Archive::ListTable), TitleProgram, MsgIcon::None,
                             MsgButtons::YesNoDefaultNo, MsgAnswer::No);
        QString dialogName;
        QVERIFY(ArchiveSetup::createArchive(dialogName));
        verifyInUse(other);
        // The kept table is listed first because it was there before; the two added ones follow in
        // the usual order.
        QCOMPARE(tablesOf(other), (QStringList{Archive::ListTable, Archive::LayoutTable, Archive::EntryTable}));
    }

    void overwritingAFileThatIsNoArchive()
    {
        const QString text = a->filePath(QStringLiteral("lettera.mdb"));
        {
            QFile f(text);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // SQLite recognises its files by a fixed header, which a run of 'x' lacks, so it will
            // not read this one as a database. The inner scope closes the file first, so that the
            // bytes are on disk when the command looks.
            f.write(QByteArray(2048, 'x'));
        }
        ScriptedPrompt prompt;
        prompt.expectSaveFile(text);
        prompt.expectMessage(overwriteQuestion(text), TitleProgram, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo,
                             MsgAnswer::Yes);
        prompt.expectMessage(openFailure(text), TitleMain, MsgIcon::Critical);
        QString dialogName;
        QVERIFY(!ArchiveSetup::createArchive(dialogName));
        verifyNothingChanged();
        // The Yes to overwriting lets the command work inside an archive; it does not let it clear
        // a file that it cannot open as one.
        QCOMPARE(fileBytes(text), QByteArray(2048, 'x'));
        QVERIFY(prompt.pointerNormalAtEveryPrompt());
    }

    // A file of zero bytes holds nothing: once the user agrees to overwrite it,
    // it becomes a new archive without a question for each table.
    void overwritingAFileOfZeroBytes()
    {
        const QString empty = a->filePath(QStringLiteral("vuoto.mdb"));
        {
            QFile f(empty);
            // Opening for writing is enough to make the file. SQLite takes a file of zero bytes
            // for an empty database, unlike the file of 'x' bytes above.
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        ScriptedPrompt prompt;
        prompt.expectSaveFile(empty);
        prompt.expectMessage(overwriteQuestion(empty), TitleProgram, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo,
                             MsgAnswer::Yes);
        QString dialogName;
        QVERIFY(ArchiveSetup::createArchive(dialogName));
        verifyInUse(empty);
        QCOMPARE(tablesOf(empty), (QStringList{Archive::LayoutTable, Archive::ListTable, Archive::EntryTable}));
        QVERIFY(prompt.pointerNormalAtEveryPrompt());
    }

    // "elenchi" is not Elenchi to the question, yet the archive will not hold both;
    // the run stops there and offers no further table.
    void aTableTheArchiveRefusesStopsTheCommand()
    {
        const QString other = a->filePath(QStringLiteral("altro.mdb"));
        // SQLite compares table names without regard to case, so Elenchi cannot be created next to
        // elenchi. The check table is there to be asked about: if the run went on after the error,
        // its question would come up with no answer queued.
        onFile(other,
               {QStringLiteral("CREATE TABLE elenchi (Indice INTEGER)"), Schema::createStatement(Archive::EntryTable)});
        ScriptedPrompt prompt;
        prompt.expectSaveFile(other);
        prompt.expectMessage(overwriteQuestion(other), TitleProgram, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo,
                             MsgAnswer::Yes);
        prompt.expectMessage(Texts::get(Text::ErroreAccessoDati) + QStringLiteral(" <") + other + u'>', TitleMain,
                             MsgIcon::Critical);
        QString dialogName;
        QVERIFY(!ArchiveSetup::createArchive(dialogName));
        verifyNothingChanged();
        QVERIFY(!prompt.isBusy());
        QVERIFY(tablesOf(other).contains(QStringLiteral("elenchi")));
    }

    // A missing folder refuses the file itself; a folder where the engine keeps
    // the journal of the file being built refuses every write, and the file
    // being built, empty and ours, goes again.
    void aNewFileThatCannotBeMadeIsNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder"); // made beforehand
        QTest::addColumn<Text>("text");
        QTest::newRow("no such folder") << u"manca/nuovo.mdb"_s << QString() << Text::ImpossibileCreareFileArchivio;
        // SQLite names its rollback journal after the database file with "-journal" added. With a
        // folder of that name in the way, the file .nuovo.mdb.tmp can be opened but no table can
        // be written to it.
        QTest::newRow("tables refused") << u"nuovo.mdb"_s << u".nuovo.mdb.tmp-journal"_s << Text::ErroreAccessoDati;
    }
    void aNewFileThatCannotBeMadeIsNamed()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(Text, text);
        if (!folder.isEmpty())
            QVERIFY(QDir(a->dir()).mkdir(folder));
        const QString path = a->filePath(name);
        ScriptedPrompt prompt;
        prompt.expectSaveFile(path);
        // The message names the path the user chose, not the temporary name under which the file
        // is being built.
        prompt.expectMessage(Texts::get(text) + QStringLiteral(" <") + path + u'>', TitleMain, MsgIcon::Critical);
        QString dialogName;
        QVERIFY(!ArchiveSetup::createArchive(dialogName));
        verifyNothingChanged();
        QVERIFY(!QFile::exists(path));
        // Matters for the row with the journal folder, where the temporary file was begun in the
        // start directory and has to be removed again.
        QVERIFY(!QFile::exists(a->filePath(u".nuovo.mdb.tmp"_s)));
        QVERIFY(prompt.pointerNormalAtEveryPrompt());
        QVERIFY(!prompt.isBusy());
    }

    void cancellingChangesNothing_data() { bothCommands(); }
    void cancellingChangesNothing()
    {
        QFETCH(bool, create);
        ScriptedPrompt prompt;
        // No message is queued after the dialog: cancelling ends either command silently.
        expectDialog(create, prompt, std::nullopt);
        QString dialogName = QStringLiteral("precedente.mdb");
        QVERIFY(!runCommand(create, dialogName));
        verifyNothingChanged();
        QCOMPARE(dialogName, QStringLiteral("precedente.mdb"));
    }

    // The create dialog starts with the name last chosen in either command; the link dialog empty.
    void dialogsStartWithTheLastNameChosen()
    {
        const QString other = a->filePath(QStringLiteral("altro.mdb"));
        makeFullArchive(other);
        ScriptedPrompt prompt;
        prompt.expectOpenFile(other);
        prompt.expectSaveFile(std::nullopt);
        // A name from before, which the link dialog must not show although linkArchive() receives
        // it.
        QString dialogName = QStringLiteral("precedente.mdb");
        QVERIFY(ArchiveSetup::linkArchive(dialogName));
        QCOMPARE(dialogName, other);
        QVERIFY(!ArchiveSetup::createArchive(dialogName));
        // The requests are kept in the order the dialogs were opened: the first belongs to link,
        // the second to create. The latter carries the path that linkArchive() had just stored in
        // dialogName.
        const QList<FileRequest> requests = prompt.fileRequests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].title, Texts::get(Text::SelezioneDatabaseEsistente));
        QCOMPARE(requests[0].fileName, QString());
        QCOMPARE(requests[1].title, Texts::get(Text::CreazioneNuovoDatabase));
        QCOMPARE(requests[1].fileName, other);
        for (const FileRequest &r : requests) {
            QCOMPARE(r.filter, QStringLiteral("Archivio Assegni|*.mdb *.db *.sqlite"));
            QCOMPARE(r.filterIndex, 0);
        }
    }

    void linkMakesTheArchiveInUse()
    {
        const QString other = a->filePath(QStringLiteral("altro.mdb"));
        makeFullArchive(other);
        ScriptedPrompt prompt;
        prompt.expectOpenFile(other);
        QString dialogName;
        QVERIFY(ArchiveSetup::linkArchive(dialogName));
        verifyInUse(other);
        // Linking takes the file as it is; the list that was in it must still be there.
        QCOMPARE(single(other, QStringLiteral("SELECT count(*) FROM Elenchi")).toInt(), 1);
    }

    // Only the first missing table is named, in the order Elenchi, TipiAssegni, DettaglioElenco.
    void linkNamesTheFirstMissingTable_data()
    {
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("named");
        // Two tables are missing here and Elenchi is named, as it comes first in the order
        // checked. The next row also lacks two, and TipiAssegni is named because it precedes
        // DettaglioElenco.
        QTest::newRow("lists and checks missing") << QStringList{Archive::LayoutTable} << Archive::ListTable;
        QTest::newRow("layouts and checks missing") << QStringList{Archive::ListTable} << Archive::LayoutTable;
        QTest::newRow("checks missing") << QStringList{Archive::ListTable, Archive::LayoutTable} << Archive::EntryTable;
        // The lookup of table names is exact, so elenchi does not stand in for Elenchi, even
        // though SQL statements on the file would treat the two as one.
        QTest::newRow("elenchi in small letters")
            << QStringList{QStringLiteral("elenchi"), Archive::LayoutTable, Archive::EntryTable} << Archive::ListTable;
    }
    void linkNamesTheFirstMissingTable()
    {
        QFETCH(QStringList, tables);
        QFETCH(QString, named);
        const QString other = a->filePath(QStringLiteral("parziale.mdb"));
        QStringList statements;
        // Schema is asked only for the real table names; the one in small letters gets a minimal
        // table, since its name alone decides the result.
        for (const QString &t : tables)
            statements.append(t == QStringLiteral("elenchi") ? QStringLiteral("CREATE TABLE elenchi (Indice INTEGER)")
                                                             : Schema::createStatement(t));
        onFile(other, statements);
        ScriptedPrompt prompt;
        prompt.expectOpenFile(other);
        prompt.expectMessage(Texts::get(Text::DatabaseSenzaTabella) + QStringLiteral(" '") + named +
                                 QStringLiteral("'.\n") + Texts::get(Text::ImpossibileSelezionareDatabase) +
                                 QStringLiteral(" (") + other + QStringLiteral(")."),
                             TitleProgram, MsgIcon::Critical);
        QString dialogName;
        QVERIFY(!ArchiveSetup::linkArchive(dialogName));
        verifyNothingChanged();
    }

    void linkingAFileThatIsNoArchive_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("a text file") << u"lettera.txt"_s << QByteArray("Caro Mario,\r\n");
        // A null QByteArray means that no file is made at all, while QByteArray("") in the next
        // row is empty but not null and makes a file of zero bytes. The two must not be swapped.
        QTest::newRow("a missing file") << u"manca.mdb"_s << QByteArray();
        QTest::newRow("a file of zero bytes") << u"vuoto.mdb"_s << QByteArray("");
    }
    void linkingAFileThatIsNoArchive()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString path = a->filePath(name);
        if (!content.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        ScriptedPrompt prompt;
        prompt.expectOpenFile(path);
        prompt.expectMessage(openFailure(path), TitleMain, MsgIcon::Critical);
        QString dialogName;
        QVERIFY(!ArchiveSetup::linkArchive(dialogName));
        verifyNothingChanged();
        // A missing file must still be missing: linking may not create it, as SQLite can when it
        // opens a path for writing. The other files must keep their bytes.
        QVERIFY(content.isNull() ? !QFile::exists(path) : fileBytes(path) == content);
    }

    // A path that Assegni.ini would give back as another path is refused
    // before anything is asked, made or written.
    void aPathTheIniCannotHoldIsRefused_data()
    {
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("name");
        // Assegni.ini holds the path followed by a line end, so a line break inside the path would
        // cut it short when it is read back.
        QTest::newRow("create, line break") << true << u"due\nrighe.mdb"_s;
        QTest::newRow("create, carriage return") << true << u"ritorno\rcarrello.mdb"_s;
        QTest::newRow("link, line break") << false << u"due\nrighe.mdb"_s;
        QTest::newRow("link, blank at the end") << false << u"altro.mdb "_s;
    }
    void aPathTheIniCannotHoldIsRefused()
    {
        QFETCH(bool, create);
        QFETCH(QString, name);
        const QString path = a->filePath(name);
        // Link gets a complete archive, so that the path is the only reason left to refuse it. For
        // create the file must not exist, and the last check makes sure that it was not made.
        if (!create)
            makeFullArchive(path);
        ScriptedPrompt prompt;
        expectDialog(create, prompt, path);
        prompt.expectMessage(Texts::get(Text::PercorsoNonConservabile) + QStringLiteral(" <") + path + u'>',
                             TitleProgram, MsgIcon::Critical);
        QString dialogName;
        QVERIFY(!runCommand(create, dialogName));
        verifyNothingChanged();
        QCOMPARE(QFileInfo::exists(path), !create);
    }

    // The archive in use stays the one Assegni.ini still names.
    void anUnwritableIniChangesNothing_data() { bothCommands(); }
    void anUnwritableIniChangesNothing()
    {
        QFETCH(bool, create);
        // A folder that bears the name of Assegni.ini makes every attempt to open it for writing
        // fail, whatever rights the user running the test has.
        QVERIFY(QFile::remove(iniPath()));
        QVERIFY(QDir(a->dir()).mkdir(QStringLiteral("Assegni.ini")));
        const QString other = a->filePath(QStringLiteral("altro.mdb"));
        if (!create)
            makeFullArchive(other);
        ScriptedPrompt prompt;
        expectDialog(create, prompt, other);
        prompt.expectMessage(Texts::get(Text::ImpossibileScrivereDisco), TitleMain, MsgIcon::Critical);
        QString dialogName;
        QVERIFY(!runCommand(create, dialogName));
        // verifyNothingChanged() does not fit here, because it compares the bytes of an
        // Assegni.ini that is now a folder. Its other two checks are repeated instead.
        QCOMPARE(AppState::databasePath, a->path());
        QVERIFY(QFileInfo(iniPath()).isDir());
        QCOMPARE(QDir::currentPath(), a->dir());
        QVERIFY(!prompt.isBusy());
    }
};

// The class is declared in a .cpp file, so the output of moc for Q_OBJECT has to be included after
// it, as the next line does.
ASSEGNI_TEST_MAIN(TestArchiveSetup)
#include "tst_archivesetup.moc"
