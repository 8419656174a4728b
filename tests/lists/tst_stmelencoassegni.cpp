/*
 * Drives the window that prints or previews a list of checks by pressing its own buttons and
 * menus, then reads back what came out: the PDF's heading, the dialog's title and page count, or
 * the job in the print queue. Before each test an archive is made with one list of one check, and
 * the tests refer to it by its number. Prompts are scripted before the click that raises them, so
 * a new step needs its expectation placed first. Language, today's date and the template folder
 * are global and outlive a window. The last tests reach the same window from the main window's
 * field and button.
 */
#include "app/ui/frmAssegni.h"
#include "lists/ListReport.h"
#include "lists/ui/ListReportRun.h"
#include "lists/ui/StmElencoAssegni.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/PrintDevice.h"
#include "shell/Texts.h"
#include "support/Controls.h"
#include "support/CupsServer.h"
#include "support/DialogSteps.h"
#include "support/Keyboard.h"
#include "support/MainWindowOnArchive.h"
#include "support/PdfInk.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

// The first line of the report's first page: its heading.
QString heading(const QString &pdfPath)
{
    // A file that cannot be read, or has no page, gives an empty string, so the caller's
    // comparison fails with a plain mismatch.
    const PdfContent pdf = readPdf(pdfPath);
    if (!pdf.ok || pdf.pageCount() == 0)
        return QString();
    QList<PdfWord> words = pdf.wordsOnPage(0);
    // Words at most 0.5 apart in y are compared by x, the others by y. With y at 20.0 and 20.3 two
    // words are ordered left to right; with 20.0 and 25.0 the first comes before, whatever its x.
    std::sort(words.begin(), words.end(),
              [](const PdfWord &a, const PdfWord &b) { return qAbs(a.y - b.y) > 0.5 ? a.y < b.y : a.x < b.x; });
    QStringList line;
    // On a page without words the body is not entered, so words.first() is not called on an empty
    // list and the result is empty.
    for (const PdfWord &w : words)
        if (qAbs(w.y - words.first().y) <= 0.5)
            line.append(w.text);
    return line.join(u' ');
}

} // namespace

// Qt Test calls initTestCase() once, and init() and cleanup() around each test and each data row.
// A slot ending in _data supplies the rows for the test of the same name.
class TestStmElencoAssegni : public QObject {
    Q_OBJECT

    std::unique_ptr<TempArchive> archive;
    // Number of the list that init() adds; it is expected in the report's headings and typed into
    // the main window.
    qint32 list = 0;
    // The print server, started before any printer is looked at (Qt reads
    // the print queues once).
    std::unique_ptr<CupsServer> cups;

    // Asks the current archive for the path, so it may be called only between init() and
    // cleanup().
    QString pdf(const char *name) const { return archive->filePath(QString::fromLatin1(name)); }

private Q_SLOTS:
    void initTestCase()
    {
        // Leaves cups null, which the printer queue test takes as its sign to skip.
        if (!CupsServer::installed())
            return;
        cups = std::make_unique<CupsServer>();
        cups->useInThisProcess();
    }
    void init()
    {
        // Language and template folder are set here, not only put back at the end of the tests
        // that change them, because a failed check returns from its test at once and would leave
        // them changed for the next one.
        AppState::linguaCorrente = AppState::Italian;
        Clock::setToday(QDate(2026, 4, 30));
        ListReportTemplate::setProgramFolder(QString());
        archive = std::make_unique<TempArchive>();
        // A single check keeps the report to one page, the count that the preview test expects.
        EntryRecord e = TempArchive::entry(1234500, QDate(2026, 4, 1), u"Rossi Mario"_s);
        list = archive->addList(u"Aprile"_s, {e});
    }
    void cleanup()
    {
        archive.reset();
        Clock::setToday(QDate());
    }

    // The File menu is named as the import window names its own, in every language.
    void fileMenuFollowsTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        // Italian and English expect the same word, so it is the Spanish row that fails if the
        // caption stops following the language.
        QTest::newRow("Italian") << int(AppState::Italian) << u"File"_s;
        QTest::newRow("English") << int(AppState::English) << u"File"_s;
        QTest::newRow("Spanish") << int(AppState::Spanish) << u"Archivo"_s;
    }
    void fileMenuFollowsTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, title);
        AppState::linguaCorrente = static_cast<qint16>(language);
        ScriptedPrompt prompt;
        StmElencoAssegni w(list);
        // The caption is copied and the language put back before the comparison, because a failing
        // QCOMPARE leaves the function there.
        const QString shown = withoutMnemonic(control<QAction>(&w, "mnuFile")->text());
        AppState::linguaCorrente = AppState::Italian;
        QCOMPARE(shown, title);
    }

    void captionsAndControls()
    {
        ScriptedPrompt prompt;
        StmElencoAssegni w(list);
        QCOMPARE(w.objectName(), u"StmElencoAssegni"_s);
        QCOMPARE(w.windowTitle(), u"Stampa elenco assegni"_s);
        QCOMPARE(control<QLabel>(&w, "lblTitolo")->text(), u"Stampa elenco"_s);
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdAnteprima")->text()), u"Anteprima"_s);
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdStampa")->text()), u"Stampa"_s);
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdAnnulla")->text()), u"Annulla"_s);
        QCOMPARE(withoutMnemonic(control<QAction>(&w, "mnuFileImposta")->text()), u"Imposta stampante"_s);
        QCOMPARE(withoutMnemonic(control<QAction>(&w, "mnuFileFine")->text()), u"Fine"_s);
        control<QAction>(&w, "mnuFile");
        w.show();
        // The frame has its final place only once the window is shown. The 2 pixels allow for the
        // rounding of centres, which are whole numbers.
        const QPoint middle = w.screen()->availableGeometry().center();
        QVERIFY(qAbs(w.frameGeometry().center().x() - middle.x()) <= 2);
        QVERIFY(qAbs(w.frameGeometry().center().y() - middle.y()) <= 2);
    }

    void printGoesToThePrinterInForceEveryTimeInTheLanguageOfTheMoment()
    {
        ScriptedPrompt prompt;
        StmElencoAssegni w(list);
        w.show();
        prompt.expectPrinterInForce(pdf("first.pdf"));
        click(&w, "cmdStampa");
        QCOMPARE(heading(pdf("first.pdf")), u"Elenco assegni n. %1"_s.arg(list));
        QVERIFY(w.isVisible());
        // The window stays open while the language changes, so a Spanish heading in the second
        // file proves that the text is chosen at each print and not when the window is built.
        AppState::linguaCorrente = AppState::Spanish;
        prompt.expectPrinterInForce(pdf("second.pdf"));
        click(&w, "cmdStampa");
        QCOMPARE(heading(pdf("second.pdf")), u"Lista de cheques n. %1"_s.arg(list));
        QVERIFY(w.isVisible());
        QVERIFY(!prompt.isBusy());
    }

    void noPrinterIsAFailedReport()
    {
        ScriptedPrompt prompt;
        StmElencoAssegni w(list);
        w.show();
        // With no printer to be had, the user gets the same message as for a missing template, and
        // the window stays open.
        prompt.expectPrinterInForce(std::nullopt);
        prompt.expectMessage(Texts::get(Text::ErroreStampaReportMancante) + u"ElAsse.html"_s, TitleMain,
                             MsgIcon::Critical);
        click(&w, "cmdStampa");
        QVERIFY(w.isVisible());
    }

    void previewShowsTheReportTitledAndCanBeRepeated()
    {
        ScriptedPrompt prompt;
        StmElencoAssegni w(list);
        w.show();
        for (int run = 0; run < 2; ++run) {
            // Neither starting value can match, so the test also fails if the preview does not
            // open or holds no preview widget.
            int pages = -1;
            QString title;
            whenDialogOpens("ListReportPreview", [&](QWidget *d) {
                title = d->windowTitle();
                if (auto *view = d->findChild<QPrintPreviewWidget *>())
                    pages = view->pageCount();
                static_cast<QDialog *>(d)->reject();
            });
            click(&w, "cmdAnteprima");
            QCOMPARE(title, u"Elenco assegni"_s);
            QCOMPARE(pages, 1);
            QVERIFY(w.isVisible());
        }
    }

    void missingTemplateLeavesTheWindowUsable()
    {
        ScriptedPrompt prompt;
        QTemporaryDir empty;
        ListReportTemplate::setProgramFolder(empty.path());
        StmElencoAssegni w(list);
        w.show();
        const QString text = Texts::get(Text::ErroreStampaReportMancante) + u"ElAsse.html"_s;
        prompt.expectMessage(text, TitleMain, MsgIcon::Critical);
        click(&w, "cmdAnteprima");
        // The printer is scripted here although nothing gets printed: on this path it is asked for
        // before the missing template is reported. The preview above needs only the message.
        prompt.expectPrinterInForce(pdf("never.pdf"));
        prompt.expectMessage(text, TitleMain, MsgIcon::Critical);
        click(&w, "cmdStampa");
        QVERIFY(w.isVisible());
        // The PDF may or may not have been created by the time the report fails; both are accepted
        // as long as it holds no words.
        QVERIFY(!QFile::exists(pdf("never.pdf")) || readPdf(pdf("never.pdf")).words.isEmpty());
        // Once the file is back, the same window prints.
        ListReportTemplate::setProgramFolder(QString());
        prompt.expectPrinterInForce(pdf("after.pdf"));
        click(&w, "cmdStampa");
        QCOMPARE(heading(pdf("after.pdf")), u"Elenco assegni n. %1"_s.arg(list));
        QVERIFY(prompt.pointerNormalAtEveryPrompt());
    }

    void printerSetUpAndClosing()
    {
        ScriptedPrompt prompt;
        StmElencoAssegni w(list);
        w.show();
        prompt.expectSetupPrinter();
        control<QAction>(&w, "mnuFileImposta")->trigger();
        QVERIFY(w.isVisible());
        control<QAction>(&w, "mnuFileFine")->trigger();
        QVERIFY(!w.isVisible());
        // Shown again so that the button can be tried too, which also proves that closing leaves
        // the window usable.
        w.show();
        click(&w, "cmdAnnulla");
        QVERIFY(!w.isVisible());
    }

    void keyboard()
    {
        ScriptedPrompt prompt;
        StmElencoAssegni w(list);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Enter runs the preview, the default button.
        bool previewed = false;
        whenDialogOpens("ListReportPreview", [&](QWidget *d) {
            previewed = true;
            static_cast<QDialog *>(d)->reject();
        });
        QTest::keyClick(&w, Qt::Key_Return);
        QVERIFY(previewed);
        // Tab to Stampa, and Space prints.
        w.activateWindow();
        // The preview may have taken the activation. Until this window has it back, focusWidget()
        // could be null in the comparison below.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *anteprima = control<QPushButton>(&w, "cmdAnteprima");
        auto *stampa = control<QPushButton>(&w, "cmdStampa");
        anteprima->setFocus();
        QTest::keyClick(anteprima, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), stampa);
        prompt.expectPrinterInForce(pdf("keys.pdf"));
        QTest::keyClick(stampa, Qt::Key_Space);
        QCOMPARE(heading(pdf("keys.pdf")), u"Elenco assegni n. %1"_s.arg(list));
        // Escape closes the window.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void printerChosenInADialog()
    {
        // The compilation window's Stampa: its printer dialog, then the report on that printer.
        ScriptedPrompt prompt;
        prompt.expectPrinter(pdf("chosen.pdf"));
        {
            // The device lives only in this block, so it is destroyed before the PDF is read. The
            // check on the next line must stay ahead of the dereference.
            const std::unique_ptr<PrintDevice> printer = prompt.choosePrinter();
            QVERIFY(printer);
            QVERIFY(RunListReport(list, Texts::get(Text::ReportElencoCompilazione), *printer));
        }
        QCOMPARE(heading(pdf("chosen.pdf")), u"Elenco assegni n. %1"_s.arg(list));
    }

    void printerQueueTakesOneJobNamedByTheTitle()
    {
        if (!cups)
            QSKIP("cups is not installed: printing on a printer queue is not tried");
        // A server that is installed but did not start is a failure, unlike one that is not
        // installed, which only skips the test.
        QVERIFY2(cups->ok(), qPrintable(cups->error()));
        // Jobs left from earlier printing would upset the count of exactly one below.
        cups->forgetJobs();
        ScriptedPrompt prompt;
        prompt.expectPrinterQueue(QString::fromLatin1(CupsServer::Generic));
        {
            const std::unique_ptr<PrintDevice> printer = prompt.choosePrinter();
            QVERIFY(printer);
            QVERIFY(RunListReport(list, Texts::get(Text::ReportElencoCompilazione), *printer));
        }
        const QList<CupsServer::Job> jobs = cups->waitForJobs(QString::fromLatin1(CupsServer::Generic), 1);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].title, u"Elenco assegni"_s);
        // On paper as in the file: the page's ink begins at the same place.
        prompt.expectPrinterInForce(pdf("file.pdf"));
        QVERIFY(RunListReport(list, Texts::get(Text::ReportElencoCompilazione), ReportDestination::Printer));
        const PdfInk paper(cups->toPdf(jobs[0]), 0);
        const PdfInk file(pdf("file.pdf"), 0);
        QVERIFY(!paper.isNull() && !file.isNull());
        // Both searches use the same rectangle, sized from the file's page, so the two corners can
        // be compared directly.
        const QRectF page(QPointF(0, 0), file.pageSizeMm());
        const std::optional<QPointF> onPaper = paper.topLeftIn(page);
        const std::optional<QPointF> inFile = file.topLeftIn(page);
        // A page without ink has no corner; this stops the test before the empty optionals are
        // dereferenced.
        QVERIFY(onPaper && inFile);
        // The distance is the sum of the horizontal and vertical shifts: 0.1 and 0.2 give 0.3 and
        // pass, 0.3 and 0.3 give 0.6 and fail.
        QVERIFY2(
            (*onPaper - *inFile).manhattanLength() < 0.5,
            qPrintable(
                u"paper %1,%2 file %3,%4"_s.arg(onPaper->x()).arg(onPaper->y()).arg(inFile->x()).arg(inFile->y())));
    }

    void stampaElencoOfTheMainWindow_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Text>("text");
        QTest::addColumn<int>("icon");
        // Two spaces, not an empty text: blanks alone must count as no list given, with a milder
        // icon than a wrong code.
        QTest::newRow("empty") << u"  "_s << Text::IndicareElenco << int(MsgIcon::Exclamation);
        QTest::newRow("letters") << u"abc"_s << Text::CodiceInesistente << int(MsgIcon::Critical);
        QTest::newRow("decimal") << u"1,5"_s << Text::CodiceInesistente << int(MsgIcon::Critical);
        // The largest signed 32-bit number is 2147483647, so this one must be refused, not cut
        // down to the number of some other list.
        QTest::newRow("beyond 32 bits") << u"99999999999"_s << Text::CodiceInesistente << int(MsgIcon::Critical);
    }
    void stampaElencoOfTheMainWindow()
    {
        QFETCH(QString, typed);
        QFETCH(Text, text);
        QFETCH(int, icon);
        MainWindowOnArchive c(*archive);
        c.showActive();
        auto *code = control<QLineEdit>(&c.main, "txtElencoAssegni");
        code->setText(typed);
        // The focus is moved away first, so that finding it on the code field at the end proves
        // that the refusal brought it back.
        control<QLineEdit>(&c.main, "txtPrimoFoglio")->setFocus();
        c.prompt.expectMessage(Texts::get(text), TitleProgram, MsgIcon(icon));
        control<QPushButton>(&c.main, "cmdStampaElenco")->click();
        QCOMPARE(QApplication::focusWidget(), code);
    }

    void stampaElencoOpensTheWindowForTheList()
    {
        MainWindowOnArchive c(*archive);
        c.showActive();
        // The blanks around the number are deliberate: for list 1 the field holds " 1 ", which
        // must still open list 1.
        control<QLineEdit>(&c.main, "txtElencoAssegni")->setText(u" %1 "_s.arg(list));
        qint32 opened = -1;
        // These steps are only registered here and run once the click below opens the window. They
        // end with cmdAnnulla, which closes it, and opened stays -1 if it never appears.
        actInDialog("StmElencoAssegni", [&](QWidget *d) {
            opened = static_cast<StmElencoAssegni *>(d)->list();
            c.prompt.expectPrinterInForce(pdf("main.pdf"));
            click(d, "cmdStampa");
            click(d, "cmdAnnulla");
        });
        control<QPushButton>(&c.main, "cmdStampaElenco")->click();
        QCOMPARE(opened, list);
        QCOMPARE(heading(pdf("main.pdf")), u"Elenco assegni n. %1"_s.arg(list));
    }
};

ASSEGNI_TEST_MAIN(TestStmElencoAssegni)
#include "tst_stmelencoassegni.moc"
