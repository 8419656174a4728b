/*
 * Drives whole imports against a throwaway archive, then checks what FileImportati holds of them
 * and whether a later import of the same bytes goes ahead, is declined or fails. Each test gets a
 * new archive with one list from init, so the table is missing until an import keeps a check.
 * Where a question is expected, the stored time is first overwritten with a fixed one, so that the
 * full text can be compared. The ScriptedPrompt must hold the expected message and its answer
 * before ImportRun::mayImport is called; a pendingCount of 0 afterwards shows that it was used up.
 */
#include "archive/ArchiveConnection.h"
#include "lists/ImportMemory.h"
#include "lists/ImportRun.h"
#include "shell/AppState.h"
#include "support/ImportPositions.h"
#include "support/Messages.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

const QString Title39 = u"Stampa assegni"_s;
// Two lines, hence the 2 expected in Righe and in the question. With the comma as separator, each
// splits into payee, amount and date.
const QByteArray Lines = "Rossi,1.000,05/03/2026\nBianchi,2,06/03/2026\n";

// The question that names an earlier import, at the time written into the table.
QString question(const QString &fileName, int rows)
{
    // The table holds UTC while the question shows local time, so 09:30Z reads 10:30 on a machine
    // one hour ahead. Converting here keeps the expected text right in whatever zone the tests
    // run.
    const QString when =
        QDateTime(QDate(2026, 3, 5), QTime(9, 30), Qt::UTC).toLocalTime().toString(u"dd/MM/yyyy HH:mm"_s);
    // The first arg fills two markers in one pass, and the row count then takes the lowest one
    // left.
    return Expected::GiaImportato.arg(when, fileName).arg(rows) + u"\n\n"_s + Expected::ImportareDiNuovo;
}

// Every value of the first row a query gives, the names double-quoted as the program writes them.
QVariantList firstRow(const TempArchive &archive, const QString &sql)
{
    ArchiveConnection connection(archive.path());
    QSqlQuery q = connection.query();
    QVariantList values;
    // A failed statement and an empty result both give an empty list, which then fails the
    // caller's comparison instead of stopping here.
    if (!connection.exec(q, sql) || !q.next())
        return values;
    for (int i = 0; i < q.record().count(); ++i)
        values.append(q.value(i));
    return values;
}

// Asks the run to stop once it has read a number of lines; never at -1.
class StopAfter : public ImportRun::Observer {
public:
    explicit StopAfter(int lines)
        : left_(lines)
    {}
    void gauge(int) override {}
    // With 1, the first call compares 1 with 0 and lets the run go on, and the second finds 0 and
    // stops it. The counter is then -1, so the answer is yes just once. A start of -1 fails the
    // first test and is not counted down.
    bool stopRequested() override { return left_ >= 0 && left_-- == 0; }

private:
    int left_;
};

} // namespace

class TestImportMemory : public QObject {
    Q_OBJECT
    std::unique_ptr<TempArchive> archive;
    qint32 list = 0;

    // Writes the file and runs the import with no observer, so nothing asks it to stop. An `into`
    // of 0 means the list made by init, so 0 cannot be passed as a list of its own.
    ImportRun::Result import(const QString &name, const QByteArray &bytes, qint32 into = 0) const
    {
        ImportRun::Request r;
        r.path = archive->writeFile(name, bytes);
        r.list = into ? into : list;
        r.separator = u',';
        r.positions = PayeeAmountDate;
        return ImportRun::run(r);
    }

    // The count comes back as a list of one value, so it is compared with QVariantList{1} and not
    // with 1.
    QVariantList remembered() const { return archive->column(u"SELECT count(*) FROM FileImportati"_s); }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the imports of another. The import requests name no archive, which is why databasePath has
    // to be set before a run.
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        AppState::linguaCorrente = AppState::Italian;
        archive = std::make_unique<TempArchive>();
        AppState::databasePath = archive->path();
        list = archive->addList(u"Importato"_s);
    }
    void cleanup() { archive.reset(); }

    // The table is made by the first import that completes, with what identifies its bytes.
    void aCompletedImportIsRememberedWithItsChecks()
    {
        QVERIFY(!archive->hasTable(u"FileImportati"_s));
        // The second of slack on each side allows for a time stored without its fraction: an
        // import at 10:00:00.7 stored as 10:00:00 would otherwise lie before its own start.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const ImportRun::Result result = import(u"pagamenti di marzo.csv"_s, Lines);
        QCOMPARE(result.outcome, ImportRun::Outcome::Completed);
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
        // Size and hash are taken from the raw bytes, not from the parsed lines. The hash is
        // compared as lower-case hex, which is what toHex gives.
        QCOMPARE(firstRow(*archive, u"SELECT \"NomeFile\", \"Dimensione\", \"Impronta\", \"Elenco\", \"Righe\" "
                                    u"FROM \"FileImportati\""_s),
                 (QVariantList{u"pagamenti di marzo.csv"_s, qint64(Lines.size()),
                               QString::fromLatin1(QCryptographicHash::hash(Lines, QCryptographicHash::Sha256).toHex()),
                               list, 2}));
        const QDateTime at = QDateTime::fromString(
            archive->column(u"SELECT ImportatoIl FROM FileImportati"_s).value(0).toString(), Qt::ISODate);
        QVERIFY2(at >= before && at <= after, qPrintable(at.toString(Qt::ISODate)));
        ArchiveConnection connection(archive->path());
        QStringList names;
        // If the columns cannot be read, the empty list makes the comparison of names fail.
        // value_or returns by value, so the list lives as long as the loop.
        for (const ArchiveConnection::Column &c :
             connection.columns(u"FileImportati"_s).value_or(QList<ArchiveConnection::Column>()))
            names << c.name;
        QCOMPARE(names, (QStringList{u"Indice"_s, u"NomeFile"_s, u"Dimensione"_s, u"Impronta"_s, u"Elenco"_s,
                                     u"Righe"_s, u"ImportatoIl"_s}));
        QVERIFY(archive->intact());
    }

    // Only the same bytes into the same list ask, whatever the file is called
    // now; the answer decides, and No is what Enter gives.
    void theSameBytesIntoTheSameListAsk_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("otherList");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("again");
        // The enums travel through the table as int and are cast back where the prompt needs an
        // answer.
        const int yes = int(MsgAnswer::Yes), no = int(MsgAnswer::No);
        const int go = int(ImportRun::Again::Go), declined = int(ImportRun::Again::Declined);
        QTest::newRow("same file, No") << u"primo.txt"_s << Lines << false << true << no << declined;
        // The question still names primo.txt, the name stored with the first import, and not
        // copia.txt.
        QTest::newRow("same bytes renamed, Yes") << u"copia.txt"_s << Lines << false << true << yes << go;
        // The extra newline adds no check, but it changes both size and hash, so this counts as
        // another file.
        QTest::newRow("one byte more") << u"primo.txt"_s << Lines + "\n" << false << false << no << go;
        // Rossi and Rossa are equally long, so the size stays the same and only the hash tells the
        // files apart. The copy is needed because replace works in place and Lines is const.
        QTest::newRow("one byte changed")
            << u"primo.txt"_s << QByteArray(Lines).replace("Rossi", "Rossa") << false << false << no << go;
        QTest::newRow("another list") << u"primo.txt"_s << Lines << true << false << no << go;
    }
    void theSameBytesIntoTheSameListAsk()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, otherList);
        QFETCH(bool, asked);
        QFETCH(int, answer);
        QFETCH(int, again);
        QCOMPARE(import(u"primo.txt"_s, Lines).outcome, ImportRun::Outcome::Completed);
        // Replaces the real import time with the one that question() builds its text from.
        archive->exec(u"UPDATE FileImportati SET ImportatoIl = '2026-03-05T09:30:00Z'"_s);
        const qint32 into = otherList ? archive->addList(u"Un altro"_s) : list;
        const QString path = archive->writeFile(name, bytes);
        ScriptedPrompt prompt;
        if (asked)
            prompt.expectMessage(question(u"primo.txt"_s, 2), Title39, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo,
                                 MsgAnswer(answer));
        QCOMPARE(int(ImportRun::mayImport(path, into)), again);
        QCOMPARE(prompt.pendingCount(), 0);
    }

    // A run that keeps checks is remembered, also one that failed or was
    // stopped part way: the same file again would give its kept checks twice.
    // One that kept none is not.
    void aRunIsRememberedWhenItKeepsChecks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("stopAfter"); // lines read before Annulla; -1: never
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("kept");
        const QByteArray failing("Rossi,1,05/03/2026\nBianchi,x,05/03/2026\n");
        // The first line is good and the second has x for an amount: the run fails, yet the check
        // before it stays.
        QTest::newRow("a failing line after one kept") << failing << -1 << int(ImportRun::Outcome::Failed) << 1;
        // The second line is there to be read, but the stop comes first, so one check of two is
        // kept.
        QTest::newRow("stopped after one") << Lines << 1 << int(ImportRun::Outcome::Stopped) << 1;
        QTest::newRow("failing at once") << QByteArray("Rossi,x,05/03/2026\n") << -1 << int(ImportRun::Outcome::Failed)
                                         << 0;
        // Blank lines are no error: the run completes with nothing kept, and so leaves nothing to
        // remember.
        QTest::newRow("an empty file") << QByteArray("\r\n  \r\n") << -1 << int(ImportRun::Outcome::Completed) << 0;
    }
    void aRunIsRememberedWhenItKeepsChecks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, stopAfter);
        QFETCH(int, outcome);
        QFETCH(int, kept);
        ImportRun::Request r;
        r.path = archive->writeFile(u"elenco.txt"_s, bytes);
        r.list = list;
        r.separator = u',';
        r.positions = PayeeAmountDate;
        StopAfter stopper(stopAfter);
        const ImportRun::Result result = ImportRun::run(r, &stopper);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.imported, kept);
        // Each row starts without the table, so its presence alone tells whether this run was
        // remembered.
        QCOMPARE(archive->hasTable(u"FileImportati"_s), kept > 0);
        if (kept > 0)
            QCOMPARE(archive->column(u"SELECT Righe FROM FileImportati"_s), QVariantList{kept});
        // tryExec and not exec, because the rows that keep nothing have no table to update.
        archive->tryExec(u"UPDATE FileImportati SET ImportatoIl = '2026-03-05T09:30:00Z'"_s);
        ScriptedPrompt prompt;
        if (kept > 0)
            prompt.expectMessage(question(u"elenco.txt"_s, kept), Title39, MsgIcon::Exclamation,
                                 MsgButtons::YesNoDefaultNo, MsgAnswer::No);
        QCOMPARE(ImportRun::mayImport(r.path, list), kept > 0 ? ImportRun::Again::Declined : ImportRun::Again::Go);
        QCOMPARE(prompt.pendingCount(), 0);
    }

    // An import is remembered exactly when its checks are kept: an archive
    // that refuses the memory keeps none of them.
    void anImportNotRememberedKeepsNothing()
    {
        // This import has to come first: it makes the table on which the refusal is then set.
        QCOMPARE(import(u"primo.txt"_s, Lines).outcome, ImportRun::Outcome::Completed);
        archive->refuseRows(u"nessuna_memoria"_s, u"BEFORE INSERT"_s, u"FileImportati"_s);
        const ImportRun::Result result = import(u"secondo.txt"_s, "Verdi,3,07/03/2026\n");
        QCOMPARE(result.outcome, ImportRun::Outcome::Failed);
        QCOMPARE(result.imported, 0);
        // Verdi was a valid line, so its absence shows that the check went together with the
        // refused row, while the earlier import is untouched.
        QCOMPARE(archive->payees(list), (QStringList{u"Rossi"_s, u"Bianchi"_s}));
        QCOMPARE(remembered(), QVariantList{1});
        QVERIFY(archive->intact());
    }

    // A device is never read to its end for its fingerprint: it may have none.
    void aDeviceIsNoFileToRemember()
    {
        ScriptedPrompt prompt;
        // /dev/zero has no end, so reading it through would hang the test here. Go without a
        // scripted message means that the user is not asked either.
        QCOMPARE(ImportRun::mayImport(u"/dev/zero"_s, list), ImportRun::Again::Go);
        QVERIFY(!ImportMemory::fingerprintOf(u"/dev/zero"_s));
        QVERIFY(!ImportMemory::fingerprintOf(archive->dir()));
    }

    // The check reads the table as outside input, and makes no table of its own.
    void theCheckBeforeARun_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("again");
        // An empty `stored` stands for no import at all, so the body skips its whole setup and
        // expects no message.
        QTest::newRow("no table yet") << QString() << int(ImportRun::Again::Go);
        QTest::newRow("a time that is none") << u"ieri"_s << int(ImportRun::Again::Failed);
    }
    void theCheckBeforeARun()
    {
        QFETCH(QString, stored);
        QFETCH(int, again);
        ScriptedPrompt prompt;
        if (!stored.isEmpty()) {
            // The table has to exist before it can be loosened and given a time that does not
            // parse.
            QCOMPARE(import(u"primo.txt"_s, Lines).outcome, ImportRun::Outcome::Completed);
            archive->loosenTable(u"FileImportati"_s);
            archive->exec(u"UPDATE FileImportati SET ImportatoIl = ?"_s, {stored});
            // An unreadable time gives an error message in place of the question, and the result
            // is Failed, not Go.
            prompt.expectMessage(Expected::RicercaImpossibile, u"Marvolt - Stampa assegni"_s, MsgIcon::Critical);
        }
        QCOMPARE(int(ImportRun::mayImport(archive->writeFile(u"primo.txt"_s, Lines), list)), again);
        QCOMPARE(prompt.pendingCount(), 0);
        // For the first row this shows that mayImport looked for the table without creating it.
        QCOMPARE(archive->hasTable(u"FileImportati"_s), !stored.isEmpty());
    }
};

// The class has Q_OBJECT inside a .cpp, so its moc output has to be included at the end of this
// same file.
ASSEGNI_TEST_MAIN(TestImportMemory)
#include "tst_importmemory.moc"
