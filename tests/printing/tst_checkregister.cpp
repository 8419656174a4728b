#include "archive/ArchiveConnection.h"
#include "archive/Schema.h"
#include "lists/ListReport.h"
#include "printing/CheckRegister.h"
#include "printing/CheckRun.h"
#include "printing/PdfPrintDevice.h"
#include "shell/AppState.h"
#include "support/CupsServer.h"
#include "support/Messages.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSysInfo>
#include <csignal>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

const QString NewSheet = Expected::NuovoFoglio;
const QString AgainQuestion = Expected::StampareDiNuovo;
const QString SpoiledQuestion =
    u"Erano rovinati? Sì: vengono annullati con il motivo \"ristampato\" e stampati di nuovo."_s;
const QString FirstNumber = u"Numero del primo assegno nel vassoio:"_s;

// The prompt of a run that is killed outright (a power cut, the process
// ended by force) while the question for sheet `killAt` is shown.
class KillingPrompt : public ScriptedPrompt {
public:
    explicit KillingPrompt(int killAt)
        : killAt_(killAt)
    {}
    MsgAnswer message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons) override
    {
        if (text == NewSheet && ++sheet_ == killAt_)
            ::raise(SIGKILL);
        return ScriptedPrompt::message(text, title, icon, buttons);
    }

private:
    int killAt_;
    int sheet_ = 1;
};

QString shownTime(const QDateTime &utc)
{
    return utc.toLocalTime().toString(u"dd/MM/yyyy HH:mm"_s);
}

} // namespace

class TestCheckRegister : public QObject {
    Q_OBJECT
    std::unique_ptr<TempArchive> archive;
    std::unique_ptr<CupsServer> cups; // started by the first test on paper
    QString pdfPath;
    qint32 layoutKey = 0;
    qint32 listKey = 0;

    CheckRunRequest request(const QString &from = QString(), const QString &to = QString()) const
    {
        CheckRunRequest r;
        r.listCode = QString::number(listKey);
        r.layoutText = u"Sample"_s;
        r.layoutKey = layoutKey;
        r.fromCheck = from;
        r.toCheck = to;
        return r;
    }

    // Every row of the register, read back through its store, in key order.
    QList<RegisterRow> registerRows(const RegisterFilter &filter = {}) const
    {
        ArchiveConnection connection(archive->path());
        const StoreResult<QList<RegisterRow>> read = CheckRegister::rows(connection, filter, 0, 1000000);
        if (!read.isDone()) {
            QTest::qFail("the register cannot be read", __FILE__, __LINE__);
            return {};
        }
        return read.value();
    }

    LayoutNumbering numberingNow() const
    {
        ArchiveConnection connection(archive->path());
        const StoreResult<LayoutNumbering> n = LayoutNumberingStore::load(connection, layoutKey);
        return n.isDone() ? n.value() : LayoutNumbering{};
    }

    void numberLayout(qint64 next) const
    {
        ArchiveConnection connection(archive->path());
        LayoutNumbering n;
        n.numbered = true;
        n.next = next;
        QVERIFY(CheckRegister::setNumbering(connection, layoutKey, n).isDone());
    }

    // A whole run of the list to the PDF, the new-sheet questions answered OK.
    RunOutcome printAll(const CheckRunRequest &r, int sheets = 3)
    {
        ScriptedPrompt prompt;
        prompt.expectPrinter(pdfPath);
        for (int i = 1; i < sheets; ++i)
            prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel);
        return printChecks(r).outcome;
    }

    // The print server of the tests on paper, started by the first of them;
    // false when it could not be.
    bool startPrintServer()
    {
        if (!cups) {
            cups = std::make_unique<CupsServer>(QString::fromLatin1(CupsServer::VirtualPdf));
            if (cups->ok())
                cups->useInThisProcess();
        }
        return cups->ok();
    }

    // How many rows of each check stand as printed.
    QHash<qint32, int> printedPerCheck() const
    {
        QHash<qint32, int> n;
        for (const RegisterRow &r : registerRows())
            if (r.stato == RegisterState::Printed)
                ++n[r.ordinale];
        return n;
    }

private Q_SLOTS:
    void init()
    {
        AppState::linguaCorrente = AppState::Italian;
        // A run killed by the test prints on the archive of the test that started it.
        if (qEnvironmentVariableIsSet("ASSEGNI_KILLED_RUN"))
            return;
        archive = std::make_unique<TempArchive>();
        pdfPath = archive->filePath(u"run.pdf"_s);
        layoutKey = archive->addLayout(TempArchive::sampleLayout(u"Sample"_s));
        listKey = archive->addList(u"Seven"_s, TempArchive::numberedEntries(7));
    }
    void cleanup() { archive.reset(); }

    // Every check of the run is a row: a copy of what was printed, its
    // sheet and place, where and when it went, all of one run; the three
    // original tables keep their columns.
    void aRunRecordsEveryCheck()
    {
        QVERIFY(!archive->hasTable(u"RegistroAssegni"_s));
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        QCOMPARE(printAll(request()), RunOutcome::Printed);
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
        QVERIFY(archive->hasTable(u"RegistroAssegni"_s));
        const QList<RegisterRow> rows = registerRows();
        QCOMPARE(rows.size(), 7);
        const QList<qint32> sheets{1, 1, 1, 2, 2, 2, 3};
        const QList<qint16> places{1, 2, 3, 1, 2, 3, 1};
        const QVariantList keys = archive->column(u"SELECT Indice FROM DettaglioElenco ORDER BY Ordinale"_s);
        for (int i = 0; i < 7; ++i) {
            const RegisterRow &r = rows[i];
            QCOMPARE(r.elenco, listKey);
            QCOMPARE(r.assegno, keys[i].toInt());
            QCOMPARE(r.ordinale, qint16(i + 1));
            QCOMPARE(r.intestazione, u"Payee%1"_s.arg(i + 1));
            QCOMPARE(r.citta, u"C%1"_s.arg(i + 1));
            QCOMPARE(r.importo, (i + 1) * 1000000LL);
            QCOMPARE(r.data, QDate(1997, 3, 5));
            QCOMPARE(r.numero, std::nullopt);
            QCOMPARE(r.modulo, layoutKey);
            QCOMPARE(r.destinazione, pdfPath);
            QCOMPARE(r.foglio, sheets[i]);
            QCOMPARE(r.posizione, places[i]);
            QVERIFY(r.stampatoIl >= before && r.stampatoIl <= after);
            QCOMPARE(r.stampatoIl.timeSpec(), Qt::UTC);
            QCOMPARE(r.stampa, rows[0].stampa);
            QCOMPARE(r.postazione, QSysInfo::machineHostName());
            QCOMPARE(r.stato, RegisterState::Printed);
            QCOMPARE(r.motivo, std::nullopt);
        }
        QVERIFY(!rows[0].stampa.isEmpty());
        // The list may change afterwards: the register keeps what was printed.
        archive->exec(u"UPDATE DettaglioElenco SET Intestazione = 'Changed'"_s);
        QCOMPARE(registerRows().constFirst().intestazione, u"Payee1"_s);
        ArchiveConnection connection(archive->path());
        for (const QString &table : {Archive::LayoutTable, Archive::ListTable, Archive::EntryTable}) {
            QStringList names;
            for (const ArchiveConnection::Column &c :
                 connection.columns(table).value_or(QList<ArchiveConnection::Column>{}))
                names << c.name;
            QCOMPARE(names, Schema::columns(table));
        }
    }

    // An archive without the register reads as an empty one, and a preview
    // records nothing and makes no table.
    void anArchiveWithoutTheRegister()
    {
        {
            ArchiveConnection connection(archive->path());
            const StoreResult<QList<RegisterRow>> rows = CheckRegister::rows(connection, {});
            QVERIFY(rows.isDone() && rows.value().isEmpty());
            const StoreResult<qint64> count = CheckRegister::count(connection, {});
            QVERIFY(count.isDone() && count.value() == 0);
            QVERIFY(CheckRegister::voidRow(connection, 1, u"x"_s).isNotFound());
            QVERIFY(CheckRegister::row(connection, 1).isNotFound());
            const StoreResult<LayoutNumbering> n = LayoutNumberingStore::load(connection, layoutKey);
            QVERIFY(n.isDone() && !n.value().numbered && n.value().next == 1);
        }
        ScriptedPrompt prompt;
        QCOMPARE(previewChecks(request()).result.outcome, RunOutcome::Printed);
        QVERIFY(!archive->hasTable(u"RegistroAssegni"_s));
        QVERIFY(!archive->hasTable(u"NumerazioneModuli"_s));
    }

    // A second run of a printed list stops first with one question naming
    // the checks, default No; No prints nothing and leaves the file as it
    // was, Yes (or the run told to print again) prints and records them again.
    void aRepeatAsksFirst_data()
    {
        QTest::addColumn<int>("answer"); // -1: printAgain, never asked
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("no") << int(MsgAnswer::No) << 7;
        QTest::newRow("yes") << int(MsgAnswer::Yes) << 14;
        QTest::newRow("told to print again") << -1 << 14;
    }
    void aRepeatAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(int, rowsAfter);
        QCOMPARE(printAll(request()), RunOutcome::Printed);
        const QList<RegisterRow> first = registerRows();
        QFile marker(pdfPath);
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write("earlier");
        marker.close();
        CheckRunRequest r = request();
        r.printAgain = answer < 0;
        RunOutcome outcome;
        {
            ScriptedPrompt prompt;
            prompt.expectPrinter(pdfPath);
            if (answer >= 0) {
                QStringList lines;
                for (int i = 0; i < 5; ++i)
                    lines << u"n. %1 Payee%1 %2,00: stampato il %3"_s.arg(i + 1)
                                 .arg((i + 1) * 100)
                                 .arg(shownTime(first[i].stampatoIl));
                prompt.expectMessage(u"7 dei 7 assegni di questa stampa risultano già stampati:\n"_s +
                                         lines.join(u'\n') + u"\ne altri 2\n\n"_s + AgainQuestion,
                                     TitleProgram, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo, MsgAnswer(answer));
            }
            if (answer != int(MsgAnswer::No))
                for (int i = 1; i < 3; ++i)
                    prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel);
            outcome = printChecks(r).outcome;
            QVERIFY(prompt.pointerNormalAtEveryPrompt());
        }
        QCOMPARE(outcome, answer == int(MsgAnswer::No) ? RunOutcome::Cancelled : RunOutcome::Printed);
        QCOMPARE(registerRows().size(), rowsAfter);
        QVERIFY(marker.open(QIODevice::ReadOnly));
        QCOMPARE(marker.readAll() == "earlier", answer == int(MsgAnswer::No));
    }

    // A check changed since it was printed is named with what it was then,
    // amount and payee; one printed on a numbered layout with its number.
    void theQuestionNamesWhatChanged()
    {
        listKey = archive->addList(u"Two"_s, TempArchive::numberedEntries(2));
        QCOMPARE(printAll(request(), 1), RunOutcome::Printed);
        const QDateTime at = registerRows().constFirst().stampatoIl;
        archive->exec(u"UPDATE DettaglioElenco SET Importo = 2500000 WHERE Elenco = ? AND Ordinale = 1"_s, {listKey});
        archive->exec(u"UPDATE DettaglioElenco SET Intestazione = 'Rossi' WHERE Elenco = ? AND Ordinale = 2"_s,
                      {listKey});
        ScriptedPrompt prompt;
        prompt.expectPrinter(pdfPath);
        prompt.expectMessage(
            u"2 dei 2 assegni di questa stampa risultano già stampati:\n"
            u"n. 1 Payee1 250,00: stampato il %1 (importo allora 100,00)\n"
            u"n. 2 Rossi 200,00: stampato il %1 (beneficiario allora Payee2)\n\n"_s.arg(shownTime(at)) +
                AgainQuestion,
            TitleProgram, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo, MsgAnswer::No);
        QCOMPARE(printChecks(request()).outcome, RunOutcome::Cancelled);
    }

    // Reprinting checks 2 to 3 of a jammed sheet asks whether they were
    // spoiled: Yes voids their rows with the reason, each pointing to its new
    // row, so every check has one row standing as printed; No prints nothing.
    void aReprintVoidsTheSpoiled_data()
    {
        QTest::addColumn<bool>("spoiled");
        QTest::newRow("spoiled") << true;
        QTest::newRow("not spoiled") << false;
    }
    void aReprintVoidsTheSpoiled()
    {
        QFETCH(bool, spoiled);
        QCOMPARE(printAll(request()), RunOutcome::Printed);
        const QList<RegisterRow> first = registerRows();
        {
            ScriptedPrompt prompt;
            prompt.expectPrinter(pdfPath);
            prompt.expectMessage(u"2 dei 2 assegni di questa stampa risultano già stampati:\n"
                                 u"n. 2 Payee2 200,00: stampato il %1\nn. 3 Payee3 300,00: stampato il %1\n\n"_s.arg(
                                     shownTime(first[1].stampatoIl)) +
                                     SpoiledQuestion,
                                 TitleProgram, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo,
                                 spoiled ? MsgAnswer::Yes : MsgAnswer::No);
            QCOMPARE(printChecks(request(u"2"_s, u"3"_s)).outcome,
                     spoiled ? RunOutcome::Printed : RunOutcome::Cancelled);
        }
        const QList<RegisterRow> rows = registerRows();
        QCOMPARE(rows.size(), spoiled ? 9 : 7);
        const QHash<qint32, int> printed = printedPerCheck();
        for (qint32 n = 1; n <= 7; ++n)
            QCOMPARE(printed.value(n), 1);
        if (!spoiled)
            return;
        for (int old : {1, 2}) {
            const RegisterRow &r = rows[old];
            QCOMPARE(r.stato, RegisterState::Replaced);
            QCOMPARE(r.motivo, u"ristampato"_s);
            QVERIFY(r.sostituitoDa);
            const RegisterRow &now = rows[old + 6];
            QCOMPARE(*r.sostituitoDa, now.indice);
            QCOMPARE(now.assegno, r.assegno);
            QCOMPARE(now.stato, RegisterState::Printed);
            QCOMPARE(now.foglio, 1);
            QCOMPARE(now.posizione, qint16(old));
            QVERIFY(now.stampa != r.stampa);
        }
    }

    // A run stopped at a new sheet leaves the sheets that went out recorded,
    // and one whose rows the register refuses stops with its message, the
    // sheets before it recorded. On paper each sheet is recorded once the
    // print system took its job; a PDF's checks once the file is in place.
    void whatWentOutIsRecorded_data()
    {
        QTest::addColumn<bool>("paper");
        QTest::addColumn<bool>("refuseSecondSheet");
        QTest::addColumn<int>("recorded");
        QTest::newRow("PDF, stopped at the second sheet") << false << false << 3;
        QTest::newRow("paper, stopped at the second sheet") << true << false << 3;
        QTest::newRow("paper, the second sheet refused by the register") << true << true << 3;
        QTest::newRow("PDF, its rows refused by the register") << false << true << 0;
    }
    void whatWentOutIsRecorded()
    {
        QFETCH(bool, paper);
        QFETCH(bool, refuseSecondSheet);
        QFETCH(int, recorded);
        if (paper && !CupsServer::installed())
            QSKIP("cups is not installed: printing through a print server is not tried");
        if (paper)
            QVERIFY2(startPrintServer(), qPrintable(cups->error()));
        if (cups)
            cups->forgetJobs();
        if (refuseSecondSheet) {
            ArchiveConnection connection(archive->path());
            QSqlQuery q = connection.query();
            QVERIFY(connection.exec(q, CheckRegister::createStatement(connection.kind())));
            archive->refuseRows(u"no_second_sheet"_s, u"BEFORE INSERT"_s, u"RegistroAssegni"_s,
                                u"NEW.\"Foglio\" = 2"_s);
        }
        RunOutcome outcome;
        {
            ScriptedPrompt prompt;
            if (paper)
                prompt.expectPrinterQueue(QString::fromLatin1(CupsServer::VirtualPdf));
            else
                prompt.expectPrinter(pdfPath);
            if (refuseSecondSheet && paper) {
                prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel);
                prompt.expectMessage(
                    u"Il foglio 2 è stato stampato, ma il registro degli assegni non ha potuto registrarlo: la "
                    u"stampa si ferma qui."_s,
                    TitleProgram, MsgIcon::Exclamation);
            } else if (refuseSecondSheet) {
                prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel);
                prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel);
                prompt.expectMessage(u"Il file PDF è stato scritto, ma il registro degli assegni non ha potuto "
                                     u"registrarne gli assegni."_s,
                                     TitleProgram, MsgIcon::Exclamation);
            } else {
                prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel, MsgAnswer::Cancel);
            }
            outcome = printChecks(request()).outcome;
            QVERIFY(prompt.pointerNormalAtEveryPrompt());
        }
        QCOMPARE(outcome, refuseSecondSheet ? RunOutcome::Stopped : RunOutcome::Cancelled);
        const QList<RegisterRow> rows = registerRows();
        QCOMPARE(rows.size(), recorded);
        for (const RegisterRow &r : rows) {
            QCOMPARE(r.foglio, 1);
            QCOMPARE(r.destinazione, paper ? QString::fromLatin1(CupsServer::VirtualPdf) : pdfPath);
        }
        if (paper) // the sheets that went out: the third was never printed
            QCOMPARE(cups->waitForJobs(QString::fromLatin1(CupsServer::VirtualPdf), refuseSecondSheet ? 2 : 1).size(),
                     refuseSecondSheet ? 2 : 1);
        QCOMPARE(QFile::exists(pdfPath), !paper);
    }

    // A run killed between sheets leaves in the register exactly the sheets
    // that went out: on paper the two sheets the print system took, from a
    // PDF never written nothing. The numbers it took stay taken.
    void aRunKilledBetweenSheets_data()
    {
        QTest::addColumn<bool>("paper");
        QTest::newRow("paper") << true;
        QTest::newRow("PDF") << false;
    }
    void aRunKilledBetweenSheets()
    {
        QFETCH(bool, paper);
        if (const QByteArray child = qgetenv("ASSEGNI_KILLED_RUN"); !child.isEmpty()) {
            // The run itself, in a process of its own, on the parent's archive.
            const QList<QByteArray> given = child.split('\n');
            AppState::databasePath = QString::fromUtf8(given.value(0));
            layoutKey = given.value(1).toInt();
            listKey = given.value(2).toInt();
            KillingPrompt prompt(3);
            if (paper)
                prompt.expectPrinterQueue(QString::fromLatin1(CupsServer::VirtualPdf));
            else
                prompt.expectPrinter(QString::fromUtf8(given.value(3)));
            prompt.expectText(FirstNumber, TitleProgram, u"41"_s, u"41"_s);
            prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel);
            static_cast<void>(printChecks(request()));
            QFAIL("the run went past the sheet it was killed at");
        }
        if (paper && !CupsServer::installed())
            QSKIP("cups is not installed: printing through a print server is not tried");
        if (paper)
            QVERIFY2(startPrintServer(), qPrintable(cups->error()));
        if (cups)
            cups->forgetJobs();
        numberLayout(41);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(
            u"ASSEGNI_KILLED_RUN"_s,
            QStringList{archive->path(), QString::number(layoutKey), QString::number(listKey), pdfPath}.join(u'\n'));
        environment.insert(u"QTEST_DISABLE_STACK_DUMP"_s, u"1"_s);
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {u"aRunKilledBetweenSheets:%1"_s.arg(QString::fromLatin1(QTest::currentDataTag())), u"-maxwarnings"_s,
                   u"0"_s});
        QVERIFY(run.waitForFinished(60000));
        QVERIFY2(run.exitStatus() == QProcess::CrashExit, run.readAll().constData());
        const QList<RegisterRow> rows = registerRows();
        QCOMPARE(rows.size(), paper ? 6 : 0);
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].ordinale, qint16(i + 1));
            QCOMPARE(rows[i].foglio, i / 3 + 1);
            QCOMPARE(rows[i].numero, std::optional<qint64>(41 + i));
            QCOMPARE(rows[i].stato, RegisterState::Printed);
        }
        QCOMPARE(numberingNow().next, 48LL);
        if (paper)
            QCOMPARE(cups->waitForJobs(QString::fromLatin1(CupsServer::VirtualPdf), 2).size(), 2);
        else
            QVERIFY(!QFile::exists(pdfPath));
    }

    // On a numbered layout the run asks for the first number in the tray,
    // proposing the layout's next; each check takes the next number and the
    // layout's next number moves on. A number given to the run is not asked.
    void numberedChecks_data()
    {
        QTest::addColumn<QString>("given");                // firstCheckNumber of the request
        QTest::addColumn<std::optional<QString>>("typed"); // the answer; empty: cancel
        QTest::addColumn<qint64>("first");                 // 0: nothing printed
        QTest::addColumn<qint64>("nextAfter");
        QTest::newRow("the proposal taken") << QString() << std::optional<QString>(u"1000"_s) << 1000LL << 1007LL;
        QTest::newRow("another number typed") << QString() << std::optional<QString>(u" 500 "_s) << 500LL << 507LL;
        QTest::newRow("cancelled") << QString() << std::optional<QString>() << 0LL << 1000LL;
        QTest::newRow("given to the run") << u"42"_s << std::optional<QString>() << 42LL << 49LL;
    }
    void numberedChecks()
    {
        QFETCH(QString, given);
        QFETCH(std::optional<QString>, typed);
        QFETCH(qint64, first);
        QFETCH(qint64, nextAfter);
        numberLayout(1000);
        CheckRunRequest r = request();
        r.firstCheckNumber = given;
        {
            ScriptedPrompt prompt;
            prompt.expectPrinter(pdfPath);
            if (given.isEmpty())
                prompt.expectText(FirstNumber, TitleProgram, u"1000"_s, typed);
            if (first > 0)
                for (int i = 1; i < 3; ++i)
                    prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel);
            QCOMPARE(printChecks(r).outcome, first > 0 ? RunOutcome::Printed : RunOutcome::Cancelled);
        }
        const QList<RegisterRow> rows = registerRows();
        QCOMPARE(rows.size(), first > 0 ? 7 : 0);
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i].numero, std::optional<qint64>(first + i));
        QCOMPARE(numberingNow().next, nextAfter);
        QVERIFY(numberingNow().numbered);
        if (first > 0) {
            RegisterFilter byNumber;
            byNumber.number = first + 3;
            const QList<RegisterRow> found = registerRows(byNumber);
            QCOMPARE(found.size(), 1);
            QCOMPARE(found[0].ordinale, qint16(4));
        }
    }

    // A numbered check prints its number at the places the layout gives it,
    // on the check and on the counterfoil, whole whatever the place's width;
    // a place at 0, 0 prints none, and a layout not numbered prints none anywhere.
    void theNumberPrintsAtItsPlaces_data()
    {
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<FieldPosition>("onCheck");
        QTest::addColumn<FieldPosition>("onCounterfoil");
        QTest::addColumn<QString>("unit");
        QTest::newRow("both places") << true << FieldPosition{120, 4, 30} << FieldPosition{8, 4, 30} << u"0"_s;
        QTest::newRow("on the check only") << true << FieldPosition{120, 4, 30} << FieldPosition{} << u"0"_s;
        QTest::newRow("a place narrower than the number")
            << true << FieldPosition{120, 4, 2} << FieldPosition{8, 4, 1} << u"0"_s;
        QTest::newRow("places in lines of 2.12 mm") // 57, 2 and 4 lines: 120.84, 4.24 and 8.48 mm, rounded
            << true << FieldPosition{57, 2, 14} << FieldPosition{4, 2, 14} << u"1"_s;
        QTest::newRow("not numbered") << false << FieldPosition{120, 4, 30} << FieldPosition{8, 4, 30} << u"0"_s;
    }
    void theNumberPrintsAtItsPlaces()
    {
        QFETCH(bool, numbered);
        QFETCH(FieldPosition, onCheck);
        QFETCH(FieldPosition, onCounterfoil);
        QFETCH(QString, unit);
        if (unit != u"0"_s) {
            // The same sheet in lines: the fields' own places need not be exact here.
            LayoutRecord inLines = TempArchive::sampleLayout(u"Righe"_s);
            inLines.unitaMisura = unit;
            inLines.altezzaAssegno = 40; // 84.8 mm, 85 once rounded
            inLines.pretestata = 6;      // 12.72 mm, 13 once rounded
            for (FieldPosition &f : inLines.fields)
                f = {f.x / 2, f.y / 2, f.width / 2};
            layoutKey = archive->addLayout(inLines);
        }
        {
            ArchiveConnection connection(archive->path());
            LayoutNumbering n;
            n.numbered = numbered;
            n.next = 41;
            n.place(NumberField::Check) = onCheck;
            n.place(NumberField::Counterfoil) = onCounterfoil;
            QVERIFY(CheckRegister::setNumbering(connection, layoutKey, n).isDone());
        }
        {
            ScriptedPrompt prompt;
            prompt.expectPrinter(pdfPath);
            if (numbered)
                prompt.expectText(FirstNumber, TitleProgram, u"41"_s, u"41"_s);
            for (int i = 1; i < 3; ++i)
                prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel);
            QCOMPARE(printChecks(request()).outcome, RunOutcome::Printed);
        }
        const PdfContent pdf = readPdf(pdfPath);
        QVERIFY(pdf.ok);
        const qint32 header = unit == u"0"_s ? 12 : 13;
        const auto mm = [&unit](qint32 length) { return unit == u"0"_s ? length : qint32(std::lround(length * 2.12)); };
        for (int i = 0; i < 7; ++i) {
            const int page = i / 3;
            const double top = header + 85 * (i % 3);
            const QString number = QString::number(41 + i);
            int places = 0;
            for (const FieldPosition &place : {onCheck, onCounterfoil}) {
                if (!numbered || (place.x == 0 && place.y == 0))
                    continue;
                ++places;
                // Whole, from the place's left edge, at its top.
                QCOMPARE(pdf.textIn(page, mm(place.x), mm(place.y) + top, 100), number);
            }
            int found = 0;
            for (const PdfWord &w : pdf.wordsOnPage(page))
                found += w.text == number ? 1 : 0;
            QCOMPARE(found, places);
        }
    }

    // The list report's {{check-number}} is the number each check stands
    // printed on: none for a check voided, the new one for a check reprinted
    // on a spoiled one's place.
    void theReportShowsTheNumbers()
    {
        numberLayout(41);
        {
            ScriptedPrompt prompt;
            prompt.expectPrinter(pdfPath);
            prompt.expectText(FirstNumber, TitleProgram, u"41"_s, u"41"_s);
            for (int i = 1; i < 3; ++i)
                prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel);
            QCOMPARE(printChecks(request()).outcome, RunOutcome::Printed);
        }
        QList<RegisterRow> rows = registerRows();
        QCOMPARE(rows.size(), 7);
        {
            ArchiveConnection connection(archive->path());
            QCOMPARE(CheckRegister::voidRow(connection, rows[1].indice, u"lost"_s).value(), true);
        }
        {
            ScriptedPrompt prompt;
            prompt.expectPrinter(pdfPath);
            prompt.expectMessage(
                u"1 dei 1 assegni di questa stampa risultano già stampati:\n"
                u"n. 3 Payee3 300,00: stampato il %1, assegno n. 43\n\n"_s.arg(shownTime(rows[2].stampatoIl)) +
                    SpoiledQuestion,
                TitleProgram, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo, MsgAnswer::Yes);
            prompt.expectText(FirstNumber, TitleProgram, u"48"_s, u"100"_s);
            QCOMPARE(printChecks(request(u"3"_s, u"3"_s)).outcome, RunOutcome::Printed);
        }
        const QString reportPath = archive->filePath(u"report.pdf"_s);
        {
            ScriptedPrompt prompt;
            const std::optional<ListReport> report = ListReport::prepare(listKey);
            QVERIFY(report);
            PdfPrintDevice device(reportPath);
            QVERIFY(report->printOn(device));
        }
        const PdfContent pdf = readPdf(reportPath);
        QVERIFY(pdf.ok);
        // Each row: order, date, city, payee, amount, then the number when there is one.
        const QStringList expected{u"41"_s, QString(), u"100"_s, u"44"_s, u"45"_s, u"46"_s, u"47"_s};
        for (int i = 0; i < 7; ++i) {
            const PdfWord payee = pdf.find(0, u"Payee%1"_s.arg(i + 1));
            QVERIFY(payee.page == 0);
            const QString line = pdf.lineAt(0, payee.y);
            const QString amount = u"%1,00"_s.arg((i + 1) * 100);
            QCOMPARE(line.section(amount, 1).trimmed().section(u' ', 0, 0), expected[i]);
        }
    }

    // A first number that is no number, or numbers that would pass twelve
    // digits, stop the run with a message and take no number; a run stopped
    // at its second sheet gives back the numbers it did not print on.
    void numbersRefusedOrGivenBack_data()
    {
        QTest::addColumn<qint64>("next");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: stopped at the second sheet
        QTest::addColumn<qint64>("nextAfter");
        QTest::newRow("letters") << 10LL << u"12a"_s << Expected::FormatoErrato << 10LL;
        QTest::newRow("zero") << 10LL << u"0"_s << Expected::FormatoErrato << 10LL;
        QTest::newRow("thirteen digits") << 10LL << u"1000000000000"_s << Expected::FormatoErrato << 10LL;
        QTest::newRow("past twelve digits") << 999999999995LL << u"999999999995"_s
                                            << u"I numeri degli assegni supererebbero le 12 cifre."_s << 999999999995LL;
        QTest::newRow("the last twelve-digit numbers")
            << 999999999993LL << u"999999999993"_s << QString() << 999999999996LL;
        QTest::newRow("stopped at the second sheet") << 10LL << u"10"_s << QString() << 13LL;
    }
    void numbersRefusedOrGivenBack()
    {
        QFETCH(qint64, next);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(qint64, nextAfter);
        numberLayout(next);
        {
            ScriptedPrompt prompt;
            prompt.expectPrinter(pdfPath);
            prompt.expectText(FirstNumber, TitleProgram, QString::number(next), typed);
            if (!message.isEmpty())
                prompt.expectMessage(message, TitleProgram, MsgIcon::Exclamation);
            else
                prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel, MsgAnswer::Cancel);
            QCOMPARE(printChecks(request()).outcome, message.isEmpty() ? RunOutcome::Cancelled : RunOutcome::Stopped);
        }
        QCOMPARE(numberingNow().next, nextAfter);
        QCOMPARE(registerRows().size(), message.isEmpty() ? 3 : 0);
    }

    // Two desks taking numbers on the same layout at once never get the same
    // ones, and together leave no gap: every number taken with the layout's row held.
    void twoDesksAtOnceGetUniqueConsecutiveNumbers()
    {
        numberLayout(1);
        constexpr int Rounds = 40;
        constexpr qint64 PerRun = 3;
        QList<qint64> firsts[2];
        bool allTaken[2] = {true, true};
        const QString path = archive->path();
        const auto desk = [&](int d) {
            for (int i = 0; i < Rounds; ++i) {
                ArchiveConnection connection(path);
                const StoreResult<qint64> taken = CheckRegister::takeNumbers(connection, layoutKey, PerRun, {});
                if (!taken.isDone()) {
                    allTaken[d] = false;
                    return;
                }
                firsts[d].append(taken.value());
            }
        };
        std::thread a(desk, 0);
        std::thread b(desk, 1);
        a.join();
        b.join();
        QVERIFY(allTaken[0] && allTaken[1]);
        QList<qint64> all = firsts[0] + firsts[1];
        std::sort(all.begin(), all.end());
        QCOMPARE(all.size(), 2 * Rounds);
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(all[i], 1 + i * PerRun);
        QCOMPARE(numberingNow().next, 1 + 2 * Rounds * PerRun);
    }

    // Voiding takes a printed row only, with the reason; a row already void
    // or replaced stays as it is, and a key without a row is not found.
    void voidingARow()
    {
        QCOMPARE(printAll(request()), RunOutcome::Printed);
        const QList<RegisterRow> rows = registerRows();
        ArchiveConnection connection(archive->path());
        const StoreResult<bool> first = CheckRegister::voidRow(connection, rows[2].indice, u"jammed"_s);
        QVERIFY(first.isDone() && first.value());
        const StoreResult<bool> again = CheckRegister::voidRow(connection, rows[2].indice, u"other"_s);
        QVERIFY(again.isDone() && !again.value());
        QVERIFY(CheckRegister::voidRow(connection, rows.constLast().indice + 1, u"x"_s).isNotFound());
        const StoreResult<RegisterRow> now = CheckRegister::row(connection, rows[2].indice);
        QVERIFY(now.isDone());
        QCOMPARE(now.value().stato, RegisterState::Void);
        QCOMPARE(now.value().motivo, u"jammed"_s);
        RegisterFilter voided;
        voided.state = RegisterState::Void;
        const StoreResult<qint64> n = CheckRegister::count(connection, voided);
        QVERIFY(n.isDone() && n.value() == 1);
    }

    // The filters, alone and together, and pages that follow each other.
    void filtersAndPages_data()
    {
        QTest::addColumn<QString>("payee");
        QTest::addColumn<int>("listOf");   // 0: any list, 1: the first, 2: the second
        QTest::addColumn<int>("daysFrom"); // from today, INT_MIN: no bound
        QTest::addColumn<int>("daysTo");
        QTest::addColumn<QList<int>>("ordinals");
        const int none = std::numeric_limits<int>::min();
        QTest::newRow("everything") << QString() << 0 << none << none << QList<int>{1, 2, 3, 4, 5, 6, 7, 1, 2, 3};
        QTest::newRow("one list") << QString() << 2 << none << none << QList<int>{1, 2, 3};
        QTest::newRow("payee, letter case and accents ignored") << u"ÀGATA"_s << 0 << none << none << QList<int>{2};
        QTest::newRow("a percent sign") << u"50%"_s << 0 << none << none << QList<int>{3};
        QTest::newRow("a percent sign is no wildcard") << u"50%b"_s << 0 << none << none << QList<int>{};
        QTest::newRow("an underscore is a character") << u"a_b"_s << 0 << none << none << QList<int>{1};
        QTest::newRow("payee within a list") << u"payee"_s << 1 << none << none << QList<int>{1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("printed today") << QString() << 2 << 0 << 0 << QList<int>{1, 2, 3};
        QTest::newRow("printed from tomorrow") << QString() << 0 << 1 << none << QList<int>{};
        QTest::newRow("printed up to yesterday") << QString() << 0 << none << -1 << QList<int>{};
    }
    void filtersAndPages()
    {
        QFETCH(QString, payee);
        QFETCH(int, listOf);
        QFETCH(int, daysFrom);
        QFETCH(int, daysTo);
        QFETCH(QList<int>, ordinals);
        QCOMPARE(printAll(request()), RunOutcome::Printed);
        const qint32 first = listKey;
        // Were "_" or "%" a wildcard, "axb" and "50% axb" would be found too.
        QList<EntryRecord> odd{TempArchive::entry(10000, QDate(2026, 1, 2), u"a_b Bianchi"_s),
                               TempArchive::entry(20000, QDate(2026, 1, 2), u"àgata Rossi"_s),
                               TempArchive::entry(30000, QDate(2026, 1, 2), u"Sconto 50% axb"_s)};
        listKey = archive->addList(u"Odd"_s, odd);
        QCOMPARE(printAll(request(), 1), RunOutcome::Printed);
        RegisterFilter filter;
        filter.payee = payee;
        if (listOf)
            filter.list = listOf == 1 ? first : listKey;
        const int none = std::numeric_limits<int>::min();
        if (daysFrom != none)
            filter.fromDate = QDate::currentDate().addDays(daysFrom);
        if (daysTo != none)
            filter.toDate = QDate::currentDate().addDays(daysTo);
        // Pages of two rows, each after the last key of the one before.
        ArchiveConnection connection(archive->path());
        QList<int> seen;
        qint32 after = 0;
        for (int page = 0; page < 20; ++page) {
            const StoreResult<QList<RegisterRow>> rows = CheckRegister::rows(connection, filter, after, 2);
            QVERIFY(rows.isDone());
            QVERIFY(rows.value().size() <= 2);
            if (rows.value().isEmpty())
                break;
            for (const RegisterRow &r : rows.value())
                seen << r.ordinale;
            after = rows.value().constLast().indice;
        }
        QCOMPARE(seen, ordinals);
        const StoreResult<qint64> n = CheckRegister::count(connection, filter);
        QVERIFY(n.isDone());
        QCOMPARE(n.value(), qint64(ordinals.size()));
    }

    // A printer the system gives no name (a driver's own queue) is still a
    // place checks went to: its rows are kept, their destination empty,
    // rather than the run stopped after its first sheet.
    void aPrinterWithoutANameIsRecorded()
    {
        RegisterRow r = CheckRegister::rowOf(TempArchive::numberedEntries(1).constFirst());
        r.modulo = layoutKey;
        r.foglio = 1;
        r.posizione = 1;
        r.stampatoIl = QDateTime::currentDateTimeUtc();
        r.stampa = u"run"_s;
        ArchiveConnection connection(archive->path());
        const StoreResult<QList<qint32>> keys = CheckRegister::record(connection, {r});
        QVERIFY(keys.isDone());
        const StoreResult<RegisterRow> back = CheckRegister::row(connection, keys.value().constFirst());
        QVERIFY(back.isDone());
        QCOMPARE(back.value().destinazione, QString());
        QCOMPARE(back.value().intestazione, u"Payee1"_s);
    }

    // Rows written ahead of their commit (a long PDF's, while the file is
    // finished) are the register's once committed, and nothing of them is
    // left when the commit never comes: the archive rolls back whole.
    void rowsWrittenAheadOfTheirCommit_data()
    {
        QTest::addColumn<bool>("committed");
        QTest::newRow("committed") << true;
        QTest::newRow("never committed") << false;
    }
    void rowsWrittenAheadOfTheirCommit()
    {
        QFETCH(bool, committed);
        QCOMPARE(printAll(request()), RunOutcome::Printed); // the register's table, and 7 rows
        const QList<RegisterRow> before = registerRows();
        {
            ArchiveConnection connection(archive->path());
            CheckRegister::Recording recording(connection);
            // Enough rows that their pages are many, beyond SQLite's own first cache.
            for (int i = 0; i < 5000; ++i) {
                RegisterRow r = before.value(i % before.size());
                r.foglio = 100 + i;
                QVERIFY(recording.add(r));
            }
            recording.writeAhead();
            if (committed)
                QVERIFY(recording.commit().isDone());
        }
        if (ArchiveConnection connection(archive->path()); connection.kind() == ArchiveConnection::Kind::File) {
            QSqlQuery q = connection.query();
            QVERIFY(connection.exec(q, u"PRAGMA integrity_check"_s) && q.next());
            QCOMPARE(q.value(0).toString(), u"ok"_s);
        }
        QCOMPARE(registerRows().size(), before.size() + (committed ? 5000 : 0));
        CheckRunRequest again = request();
        again.printAgain = true;
        QCOMPARE(printAll(again), RunOutcome::Printed); // the archive takes writes as before
        QCOMPARE(registerRows().size(), before.size() * 2 + (committed ? 5000 : 0));
    }

    // Rows another program wrote with values no column of the register
    // holds are refused as such, not shown as something else.
    void valuesOutsideTheirColumns_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value"); // as an SQL literal
        QTest::newRow("state beyond the three") << u"Stato"_s << u"7"_s;
        QTest::newRow("number of thirteen digits") << u"NumeroAssegno"_s << u"1000000000000"_s;
        QTest::newRow("time of another form") << u"StampatoIl"_s << u"'21/12/2026 10:00:00Z'"_s;
        QTest::newRow("sheet zero") << u"Foglio"_s << u"0"_s;
    }
    void valuesOutsideTheirColumns()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QCOMPARE(printAll(request()), RunOutcome::Printed);
        archive->loosenTable(u"RegistroAssegni"_s);
        archive->exec(u"UPDATE \"RegistroAssegni\" SET \"%1\" = %2 WHERE \"Ordinale\" = 4"_s.arg(column, value));
        ArchiveConnection connection(archive->path());
        const StoreResult<QList<RegisterRow>> rows = CheckRegister::rows(connection, {});
        QVERIFY(rows.isFailed());
        QCOMPARE(rows.failure(), StoreFailure::BadValue);
    }
};

ASSEGNI_TEST_MAIN(TestCheckRegister)
#include "tst_checkregister.moc"
