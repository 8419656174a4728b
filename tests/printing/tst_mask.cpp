/*
 * Tests that print a check layout's alignment mask to a PDF and read the file back, comparing the
 * text found at each place with the layout's numbers. A test stores a layout in a temporary
 * archive, scripts the dialogs it expects, calls printMask with the layout's name and key, then
 * checks the outcome and the PDF's words. The archive and the output path are shared members
 * renewed before each test. The script has to be in place before printMask runs, because the
 * dialogs come up during that call.
 */
#include "archive/ArchiveConnection.h"
#include "layouts/LayoutNumbering.h"
#include "printing/CheckRun.h"
#include "printing/PdfPrintDevice.h"
#include "shell/AppState.h"
#include "support/Messages.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QFile>
#include <memory>

namespace {

// Signature left out at 0, 0; day and month with no width.
LayoutRecord maskLayout(const QString &description)
{
    LayoutRecord layout = TempArchive::sampleLayout(description);
    layout.field(LayoutField::Firma) = {0, 0, 45};
    layout.field(LayoutField::Data).width = 0;
    return layout;
}

} // namespace

// QtTest calls init() and cleanup() around every test function and every data row, so layouts
// added or tables dropped by one row don't reach the next.
class TestMask : public QObject {
    Q_OBJECT
    std::unique_ptr<TempArchive> archive;
    // A test may point this elsewhere, as the "printer" row does; init() sets it again for the
    // next one.
    QString pdfPath;

    // Stores the layout, prints its mask to the path and reads the file back. Each call adds a
    // layout under its own key, so a test can print several.
    PdfContent maskPdf(const LayoutRecord &layout, const QString &path)
    {
        const qint32 key = archive->addLayout(layout);
        ScriptedPrompt prompt;
        prompt.expectPrinter(path);
        // QCOMPARE leaves its function with a plain return, which can't compile in one returning
        // PdfContent, hence the void lambda. A failure is recorded but doesn't stop maskPdf or its
        // caller, so callers still have to check what was read.
        [&] { QCOMPARE(printMask(layout.descrizione, key).outcome, RunOutcome::Printed); }();
        return readPdf(path);
    }

private Q_SLOTS:
    void init()
    {
        // The language is global state, not part of the archive, so it is set here for each test
        // before messages are compared.
        AppState::linguaCorrente = AppState::Italian;
        archive = std::make_unique<TempArchive>();
        pdfPath = archive->filePath(QStringLiteral("mask.pdf"));
    }
    // Destroys the old archive before init() builds the next; make_unique alone would construct
    // the new one while the old still existed.
    void cleanup() { archive.reset(); }

    void noLayoutChosen()
    {
        ScriptedPrompt prompt;
        prompt.expectMessage(Expected::IndicareModello, TitleProgram, MsgIcon::Exclamation);
        // A name of blanks counts as no layout even though a key is passed. No printer dialog is
        // scripted, as the run stops with the message.
        const RunResult result = printMask(QStringLiteral("  "), 1);
        QCOMPARE(result.outcome, RunOutcome::Stopped);
        QCOMPARE(result.focus, RunFocus::LayoutSelector);
    }

    void printerDialogCancelled()
    {
        ScriptedPrompt prompt;
        prompt.expectPrinter(std::nullopt);
        QCOMPARE(printMask(QStringLiteral("Sample"), 1).outcome, RunOutcome::Cancelled);
    }

    // The mask's layout messages: Text::RicercaImpossibile without a title, a blank after
    // Text::ErroreLetturaParametriStampa.
    void stopsWithAMessage_data()
    {
        // This runs before init(), while there is no archive yet, so a row holds only a word for
        // the breakage, and "%1" where the path will go. Column names must match the QFETCH names
        // below.
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::newRow("no layout with the key")
            << QStringLiteral("key") << Expected::ErroreParametriModello + QStringLiteral(" Codice =  99")
            << TitleProgram << int(MsgIcon::Critical);
        QTest::newRow("layouts cannot be read")
            << QStringLiteral("layouts") << Expected::RicercaImpossibile << QString() << int(MsgIcon::Exclamation);
        QTest::newRow("the PDF cannot be written")
            << QStringLiteral("printer") << Expected::PdfNonScritto + QStringLiteral(" <%1>")
            << QStringLiteral("Marvolt - Stampa assegni") << int(MsgIcon::Exclamation);
    }
    void stopsWithAMessage()
    {
        QFETCH(QString, breakage);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(int, icon);
        qint32 key = archive->addLayout(maskLayout(QStringLiteral("Sample")));
        // Only one layout was added, so 99 finds none. The message in the data row quotes the same
        // number; change both together.
        if (breakage == u"key")
            key = 99;
        else if (breakage == u"layouts")
            archive->exec(QStringLiteral("DROP TABLE TipiAssegni"));
        else if (breakage == u"printer")
            pdfPath = archive->filePath(QStringLiteral("no/such/folder/mask.pdf"));
        // Only this row's text has a "%1"; QString::arg warns when there is no place to fill.
        if (breakage == u"printer")
            message = message.arg(pdfPath);
        ScriptedPrompt prompt;
        prompt.expectPrinter(pdfPath);
        prompt.expectMessage(message, title, MsgIcon(icon));
        QCOMPARE(printMask(QStringLiteral("Sample"), key).outcome, RunOutcome::Stopped);
        // A stopped run must also restore the pointer, clear the busy state and leave no PDF
        // behind.
        QVERIFY(prompt.pointerNormalAtEveryPrompt());
        QVERIFY(!prompt.isBusy());
        QVERIFY(!QFile::exists(pdfPath));
    }

    // Every field a run of "x" measured at 10 points to its width and printed
    // at 8, below the header strip at the first position of the sheet.
    void placeholderRunsAtEveryField()
    {
        const LayoutRecord layout = maskLayout(QStringLiteral("Sample"));
        const PdfContent pdf = maskPdf(layout, pdfPath);
        QVERIFY(pdf.ok);
        QCOMPARE(pdf.pageCount(), 1);
        QVERIFY(qAbs(pdf.pageSizes[0].height() - 367) <= 0.2);
        // The runs are measured on the printer at 10 points.
        PdfPrintDevice measure(archive->filePath(QStringLiteral("measure.pdf")));
        measure.setFontSize(10);
        int runs = 0;
        for (int i = 0; i < LayoutFieldCount; ++i) {
            const auto field = static_cast<LayoutField>(i);
            const FieldPosition &f = layout.fields[i];
            // Field positions count from below the header strip, so pretestata is added to reach
            // the place on the page.
            const QString run = pdf.textIn(0, f.x, f.y + layout.pretestata, f.width);
            if (field == LayoutField::Firma || field == LayoutField::Data) {
                QCOMPARE(run, QString());
                continue;
            }
            // The emptiness check is needed because an empty string equals a run of zero "x".
            QVERIFY2(!run.isEmpty() && run == QString(run.size(), u'x'), qPrintable(LayoutRecord::columnPrefix(field)));
            // The run must be the longest that fits: if an "x" took 2, a width of 45 would hold 22
            // (44) but not 23 (46).
            QVERIFY2(measure.textWidth(run) <= f.width && measure.textWidth(run + u'x') > f.width,
                     qPrintable(LayoutRecord::columnPrefix(field) + QStringLiteral(": %1 x").arg(run.size())));
            // Text measured at 10 points shrinks to 8/10 when printed at 8. A field 45 wide gives
            // at most 36, and 0.81 allows up to 36.45 for rounding.
            QVERIFY(pdf.find(0, run).width < f.width * 0.81);
            ++runs;
        }
        // Eleven fields less the two left out. The word count then shows that nothing was printed
        // outside the fields.
        QCOMPARE(runs, 9);
        QCOMPARE(pdf.words.size(), 9);
    }

    // The check number's places are aligned as every field is: a run of "x"
    // at a place given, none at one left at 0, 0.
    void theNumbersPlacesTakeRunsToo()
    {
        const LayoutRecord layout = maskLayout(QStringLiteral("Sample"));
        const qint32 key = archive->addLayout(layout);
        const FieldPosition onCheck{120, 4, 20};
        {
            // The inner scope ends the transaction and closes the connection before printMask
            // reads the archive. The commit is tried only if the write succeeded.
            ArchiveConnection connection(archive->path());
            ArchiveTransaction transaction(connection);
            LayoutNumbering n;
            n.place(NumberField::Check) = onCheck;
            // A width alone gives no run; the place counts as left out because it is at 0, 0.
            n.place(NumberField::Counterfoil) = {0, 0, 30};
            QVERIFY(LayoutNumberingStore::write(connection, key, n) && transaction.commit());
        }
        ScriptedPrompt prompt;
        prompt.expectPrinter(pdfPath);
        QCOMPARE(printMask(layout.descrizione, key).outcome, RunOutcome::Printed);
        const PdfContent pdf = readPdf(pdfPath);
        QVERIFY(pdf.ok);
        PdfPrintDevice measure(archive->filePath(QStringLiteral("measure.pdf")));
        measure.setFontSize(10);
        const QString run = pdf.textIn(0, onCheck.x, onCheck.y + layout.pretestata, onCheck.width);
        QVERIFY(!run.isEmpty() && run == QString(run.size(), u'x'));
        QVERIFY(measure.textWidth(run) <= onCheck.width && measure.textWidth(run + u'x') > onCheck.width);
        // The nine fields plus the one number place.
        QCOMPARE(pdf.words.size(), 10);
    }

    void layoutInLinesPrintsAsItsMillimetres()
    {
        LayoutRecord lines = maskLayout(QStringLiteral("Lines"));
        lines.unitaMisura = QStringLiteral("1");
        LayoutRecord millimetres = lines;
        millimetres.descrizione = QStringLiteral("Millimetres");
        millimetres.unitaMisura = QStringLiteral("0");
        // Rounded to whole millimetres, as the printing must do too: 10 lines make 21.2, so 21.
        // Without the same rounding the positions would differ by more than the 0.01 allowed
        // below. Zeros stay zero, so the fields left out remain so.
        for (FieldPosition &f : millimetres.fields)
            f = {qRound(f.x * 2.12), qRound(f.y * 2.12), qRound(f.width * 2.12)};
        millimetres.altezzaAssegno = qint16(qRound(lines.altezzaAssegno * 2.12));
        millimetres.pretestata = qint16(qRound(lines.pretestata * 2.12));
        const PdfContent a = maskPdf(lines, pdfPath);
        const PdfContent b = maskPdf(millimetres, archive->filePath(QStringLiteral("mm.pdf")));
        QCOMPARE(a.pageSizes, b.pageSizes);
        QCOMPARE(a.words.size(), b.words.size());
        // Two empty PDFs would otherwise compare as equal.
        QVERIFY(a.words.size() > 0);
        for (int i = 0; i < a.words.size(); ++i) {
            QCOMPARE(a.words[i].text, b.words[i].text);
            QVERIFY(qAbs(a.words[i].x - b.words[i].x) < 0.01 && qAbs(a.words[i].y - b.words[i].y) < 0.01);
        }
    }

    // The payee below the 13 cm page: the warning, the fields before it
    // printed, and the sheet still ended.
    void aFieldBelowThePage()
    {
        LayoutRecord layout = maskLayout(QStringLiteral("Short"));
        layout.numeroAssegni = 1;
        layout.altezzaAssegno = 30;
        layout.pretestata = 0;
        // With no header strip the payee starts at 131 mm, just past the 130 mm of the page.
        layout.field(LayoutField::Intestazione).y = 131;
        const qint32 key = archive->addLayout(layout);
        ScriptedPrompt prompt;
        prompt.expectPrinter(pdfPath);
        prompt.expectMessage(Expected::beyondSheet(1, QStringLiteral("13,")),
                             QStringLiteral("Marvolt - Stampa assegni"), MsgIcon::Exclamation);
        // The warning doesn't change the outcome: the run still counts as printed.
        QCOMPARE(printMask(layout.descrizione, key).outcome, RunOutcome::Printed);
        QVERIFY(prompt.pointerNormalAtEveryPrompt());
        QVERIFY(!prompt.isBusy());
        const PdfContent pdf = readPdf(pdfPath);
        QCOMPARE(pdf.pageCount(), 1);
        // Printing stops at the payee, so the fields after it are missing too: four words instead
        // of nine.
        QCOMPARE(pdf.words.size(), 4); // city, year, amount, amount in words
    }

    // Every check of the sheet gets the runs, each a check height below the
    // last, on the one page; a sheet of one check is the first check alone.
    void everyCheckOfTheSheet_data()
    {
        QTest::addColumn<int>("checksPerSheet");
        QTest::addColumn<int>("checkHeight");
        QTest::addColumn<int>("printed");
        QTest::newRow("three checks") << 3 << 85 << 3;
        QTest::newRow("four close checks") << 4 << 62 << 4;
        QTest::newRow("one check") << 1 << 85 << 1;
    }
    void everyCheckOfTheSheet()
    {
        QFETCH(int, checksPerSheet);
        QFETCH(int, checkHeight);
        QFETCH(int, printed);
        LayoutRecord layout = maskLayout(QStringLiteral("Sheet"));
        layout.numeroAssegni = qint16(checksPerSheet);
        layout.altezzaAssegno = qint16(checkHeight);
        const qint32 key = archive->addLayout(layout);
        ScriptedPrompt prompt;
        prompt.expectPrinter(pdfPath);
        // The other tests leave out the last argument and get one check's runs; Sheet asks for all
        // of them.
        const RunResult result = printMask(layout.descrizione, key, MaskChecks::Sheet);
        QCOMPARE(result.outcome, RunOutcome::Printed);
        QCOMPARE(result.checksNotWhole, 0);
        const PdfContent pdf = readPdf(pdfPath);
        QCOMPARE(pdf.pageCount(), 1);
        QCOMPARE(int(pdf.words.size()), 9 * printed);
        const FieldPosition &payee = layout.field(LayoutField::Intestazione);
        const QString run = pdf.textIn(0, payee.x, payee.y + layout.pretestata, payee.width);
        QVERIFY(!run.isEmpty());
        // The header strip is added once, not per check: with a height of 85 the third check's
        // payee lies 170 below the first.
        for (int p = 0; p < printed; ++p)
            QCOMPARE(pdf.textIn(0, payee.x, payee.y + layout.pretestata + p * checkHeight, payee.width), run);
        // One check height past the last there must be nothing, 255 below the first payee in the
        // row of three.
        QCOMPARE(pdf.textIn(0, payee.x, payee.y + layout.pretestata + printed * checkHeight, payee.width), QString());
    }
};

// The moc include that follows is needed because a Q_OBJECT class is defined in a .cpp file.
ASSEGNI_TEST_MAIN(TestMask)
#include "tst_mask.moc"
