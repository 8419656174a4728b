#include "printing/CheckRun.h"
#include "printing/PrinterAlignment.h"
#include "printing/ui/PrinterPrintDevice.h"
#include "shell/AppState.h"
#include "support/CupsServer.h"
#include "support/Messages.h"
#include "support/PdfInk.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString Title31 = u"Marvolt - Stampa assegni"_s;
const QString Title39 = u"Stampa assegni"_s;
constexpr double Dpi = 400;
// The generic PostScript driver's unprintable edge: 12 points.
constexpr double GenericMarginMm = 12 * 25.4 / 72;

// Three checks of 120 mm below a 20 mm header, the signature at 60 mm: on A4
// the third check's signature falls at 320 mm, below the paper. City and
// amount in figures stand 100 mm apart; nothing on the counterfoil.
LayoutRecord paperLayout()
{
    LayoutRecord l;
    l.descrizione = u"Carta"_s;
    l.numeroAssegni = 3;
    l.altezzaAssegno = 120;
    l.pretestata = 20;
    l.field(LayoutField::Citta) = {20, 5, 30};
    l.field(LayoutField::Data) = {60, 5, 14};
    l.field(LayoutField::Anno) = {85, 5, 10};
    l.field(LayoutField::Importo) = {120, 5, 30};
    l.field(LayoutField::ImportoLettere) = {20, 12, 90};
    l.field(LayoutField::Intestazione) = {20, 20, 60};
    l.field(LayoutField::Firma) = {150, 60, 40};
    return l;
}

QList<EntryRecord> entries(int count)
{
    QList<EntryRecord> list;
    for (int i = 1; i <= count; ++i) {
        EntryRecord e = TempArchive::entry(i * 1250000LL, QDate(2026, 3, 5), u"Rossi Mario %1"_s.arg(i));
        e.firma = u"Firma %1"_s.arg(i);
        list.append(e);
    }
    return list;
}

// The fields of the check at `position` as printed, each a rectangle around
// where the layout puts its text (millimetres from the printable corner).
QList<QRectF> fieldAreas(const LayoutRecord &l, int position, bool withSignature)
{
    QList<QRectF> areas;
    const double below = l.pretestata + (position - 1) * l.altezzaAssegno;
    for (LayoutField f : {LayoutField::Citta, LayoutField::Data, LayoutField::Anno, LayoutField::Importo,
                          LayoutField::ImportoLettere, LayoutField::Intestazione, LayoutField::Firma}) {
        if (f == LayoutField::Firma && !withSignature)
            continue;
        const FieldPosition &p = l.field(f);
        areas.append(QRectF(p.x - 1, p.y + below - 1, p.width + 2, 5));
    }
    return areas;
}

} // namespace

class TestPrinterPrintDevice : public QObject {
    Q_OBJECT
    std::unique_ptr<CupsServer> cups;
    std::unique_ptr<TempArchive> archive;
    qint32 layoutKey = 0;
    qint32 listKey = 0;

    CheckRunRequest request() const
    {
        CheckRunRequest r;
        r.listCode = QString::number(listKey);
        r.layoutText = u"Carta"_s;
        r.layoutKey = layoutKey;
        r.printDate = true;
        // Each test prints the same list again: the register's question is tried on its own.
        r.printAgain = true;
        return r;
    }

    // The same run printed to a PDF file: where every field is measured from.
    QString referencePdf()
    {
        const QString path = archive->filePath(u"reference.pdf"_s);
        ScriptedPrompt prompt;
        prompt.expectPrinter(path);
        prompt.expectMessage(Expected::NuovoFoglio, Title39, MsgIcon::None, MsgButtons::OkCancel);
        printChecks(request());
        return path;
    }

    // Every field of the sheets lands where the file has it, moved by the
    // printable area's origin, within 0.2 mm: nothing scaled or re-centred.
    static void compareFields(const QString &printed, const PdfInk &reference, const QList<QRectF> &areas,
                              const QPointF &moveMm)
    {
        const PdfInk paper(printed, 0, Dpi);
        QVERIFY(!paper.isNull());
        const QString wrong = paper.misplacedAgainst(reference, areas, moveMm);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
    static void compareFields(const QString &printed, const PdfInk &reference, const QList<QRectF> &areas,
                              double originMm)
    {
        compareFields(printed, reference, areas, QPointF(originMm, originMm));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!CupsServer::installed())
            QSKIP("cups is not installed: the printing through a print server is not tried");
        cups = std::make_unique<CupsServer>(QString::fromLatin1(CupsServer::VirtualPdf));
        QVERIFY2(cups->ok(), qPrintable(cups->error()));
        cups->useInThisProcess();
    }
    void init()
    {
        AppState::linguaCorrente = AppState::Italian;
        archive = std::make_unique<TempArchive>();
        layoutKey = archive->addLayout(paperLayout());
        listKey = archive->addList(u"Quattro"_s, entries(4));
        cups->forgetJobs();
    }
    void cleanup()
    {
        archive.reset();
        for (const char *queue : {CupsServer::Generic, CupsServer::VirtualPdf, CupsServer::LimitedCustom})
            QVERIFY(PrinterAlignment::store(QString::fromLatin1(queue), {}));
    }

    // The cross fell 1.5 mm to the left of its mark and 2 mm below it: every
    // field of the run and of the mask moves exactly 1.5 mm right and 2 mm up
    // on that printer, and nowhere in a PDF file.
    void alignmentMovesEveryFieldOnItsPrinter_data()
    {
        QTest::addColumn<bool>("mask");
        QTest::newRow("checks") << false;
        QTest::newRow("mask") << true;
    }
    void alignmentMovesEveryFieldOnItsPrinter()
    {
        QFETCH(bool, mask);
        const QString queue = QString::fromLatin1(CupsServer::VirtualPdf);
        const auto print = [&](const std::optional<QString> &pdfPath) {
            ScriptedPrompt prompt;
            if (pdfPath)
                prompt.expectPrinter(*pdfPath);
            else
                prompt.expectPrinterQueue(queue);
            if (!mask)
                prompt.expectMessage(Expected::NuovoFoglio, Title39, MsgIcon::None, MsgButtons::OkCancel);
            return (mask ? printMask(u"Carta"_s, layoutKey) : printChecks(request())).outcome;
        };
        // The first sheet on paper, as the printer has it.
        const auto printedSheet = [&](const QString &name) {
            const QList<CupsServer::Job> jobs = cups->waitForJobs(queue, mask ? 1 : 2);
            const QString kept = archive->filePath(name);
            const bool copied = !jobs.isEmpty() && QFile::copy(cups->toPdf(jobs[0]), kept);
            cups->forgetJobs();
            return copied ? kept : QString();
        };
        QCOMPARE(print(std::nullopt), RunOutcome::Printed);
        const QString unaligned = printedSheet(u"unaligned.pdf"_s);
        QVERIFY(!unaligned.isEmpty());

        QVERIFY(PrinterAlignment::store(queue, {-15, 20}));
        QCOMPARE(PrinterAlignment::measured(queue), QPoint(-15, 20));
        QCOMPARE(PrinterAlignment::correctionMm(PrinterAlignment::measured(queue)), QPointF(1.5, -2.0));
        QCOMPARE(print(std::nullopt), RunOutcome::Printed);
        const QString aligned = printedSheet(u"aligned-paper.pdf"_s);
        QVERIFY(!aligned.isEmpty());
        const LayoutRecord l = paperLayout();
        const QList<QRectF> areas =
            mask ? fieldAreas(l, 1, true) : fieldAreas(l, 1, true) + fieldAreas(l, 2, true) + fieldAreas(l, 3, true);
        const PdfInk paper(aligned, 0, Dpi);
        QVERIFY(!paper.isNull());
        // Within a pixel and a half of the 400 dpi drawing.
        const QString wrong = paper.misplacedAgainst(PdfInk(unaligned, 0, Dpi), areas, QPointF(1.5, -2.0), 0.1);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

        // The file has every field where the layout puts it, whatever a
        // printer of any name (none included) has stored.
        QVERIFY(PrinterAlignment::store(QString(), {-15, 20}));
        const QString file = archive->filePath(u"aligned.pdf"_s);
        QCOMPARE(print(file), RunOutcome::Printed);
        const PdfContent read = readPdf(file);
        // City and payee of the first check: 20 mm across, 25 and 40 mm down.
        const QString city = read.textIn(0, 19.9, 25, 0.2);
        const QString payee = read.textIn(0, 19.9, 40, 0.2);
        QVERIFY2(city.startsWith(mask ? u"xxx"_s : u"Bologna"_s), qPrintable(city));
        QVERIFY2(payee.startsWith(mask ? u"xxx"_s : u"Rossi"_s), qPrintable(payee));
    }

    void alignmentValuesAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("tenths"); // 9999: refused
        QTest::newRow("positive") << u"15"_s << 15;
        QTest::newRow("signed") << u"+15"_s << 15;
        QTest::newRow("negative") << u" -20 "_s << -20;
        QTest::newRow("the largest") << u"200"_s << 200;
        QTest::newRow("the largest below") << u"-200"_s << -200;
        QTest::newRow("zero") << u"0"_s << 0;
        QTest::newRow("beyond") << u"201"_s << 9999;
        QTest::newRow("beyond below") << u"-201"_s << 9999;
        QTest::newRow("decimals") << u"1,5"_s << 9999;
        QTest::newRow("empty") << u""_s << 9999;
        QTest::newRow("a sign alone") << u"-"_s << 9999;
        QTest::newRow("two signs") << u"--5"_s << 9999;
        QTest::newRow("long") << u"0015"_s << 9999;
    }
    void alignmentValuesAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, tenths);
        QCOMPARE(PrinterAlignment::parseTenths(typed).value_or(9999), tenths);
    }

    // A value another program left in the settings is no measure.
    void alignmentStoredOutOfRangeCountsAsNone()
    {
        QSettings settings(u"Assegni"_s, u"Assegni"_s);
        settings.setValue(u"Allineamento/Generico/Orizzontale"_s, u"500"_s);
        settings.setValue(u"Allineamento/Generico/Verticale"_s, u"-12"_s);
        settings.sync();
        QCOMPARE(PrinterAlignment::measured(QString::fromLatin1(CupsServer::Generic)), QPoint(0, -12));
        // A name with a slash is one printer, not a group of settings.
        QVERIFY(PrinterAlignment::store(u"ufficio/piano 2"_s, {3, 4}));
        QCOMPARE(PrinterAlignment::measured(u"ufficio/piano 2"_s), QPoint(3, 4));
        QCOMPARE(PrinterAlignment::measured(u"ufficio"_s), QPoint());
        QCOMPARE(PrinterAlignment::millimetresText(-15), u"-1,5"_s);
        QCOMPARE(PrinterAlignment::millimetresText(20), u"+2,0"_s);
        QCOMPARE(PrinterAlignment::millimetresText(0), u"0,0"_s);
    }

    // A4 on a printer without custom sizes: each sheet a job on A4 at 1:1,
    // fields at their place plus the 4.23 mm edge, and the check whose
    // signature falls below the paper announced with the height really used.
    void runOnPaperWithoutCustomSizes()
    {
        const PdfInk reference(referencePdf(), 0, Dpi);
        const PdfInk referenceSecond(archive->filePath(u"reference.pdf"_s), 1, Dpi);
        QVERIFY(!reference.isNull() && !referenceSecond.isNull());
        {
            ScriptedPrompt prompt;
            prompt.expectPrinterQueue(QString::fromLatin1(CupsServer::Generic), u"A4"_s);
            // 297 mm less the two edges of 4.23 mm: 288.53 mm can be printed on.
            prompt.expectMessage(Expected::beyondSheet(3, u"28,85"_s), Title31, MsgIcon::Exclamation);
            prompt.expectMessage(Expected::NuovoFoglio, Title39, MsgIcon::None, MsgButtons::OkCancel);
            QCOMPARE(printChecks(request()).outcome, RunOutcome::Printed);
        }
        const QList<CupsServer::Job> jobs = cups->waitForJobs(QString::fromLatin1(CupsServer::Generic), 2);
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs[0].title, u"Assegni - elenco %1 - foglio 1"_s.arg(listKey));
        QCOMPARE(jobs[1].title, u"Assegni - elenco %1 - foglio 2"_s.arg(listKey));
        for (const CupsServer::Job &job : jobs) {
            QVERIFY2(job.options.split(u' ').contains(u"print-scaling=none"_s), qPrintable(job.options));
            QVERIFY2(job.options.split(u' ').contains(u"media=A4"_s), qPrintable(job.options));
        }
        const QString first = cups->toPdf(jobs[0]);
        const QString second = cups->toPdf(jobs[1]);
        const PdfContent firstPdf = readPdf(first);
        QVERIFY(firstPdf.ok && readPdf(second).ok);
        QCOMPARE(firstPdf.pageCount(), 1);
        QVERIFY2(qAbs(firstPdf.pageSizes[0].width() - 210) < 0.5 && qAbs(firstPdf.pageSizes[0].height() - 297) < 0.5,
                 qPrintable(u"%1 x %2"_s.arg(firstPdf.pageSizes[0].width()).arg(firstPdf.pageSizes[0].height())));

        const LayoutRecord l = paperLayout();
        QList<QRectF> sheet = fieldAreas(l, 1, true) + fieldAreas(l, 2, true) + fieldAreas(l, 3, false);
        compareFields(first, reference, sheet, GenericMarginMm);
        compareFields(second, referenceSecond, fieldAreas(l, 1, true), GenericMarginMm);

        // 100 mm from the city to the amount stays 100 mm on paper.
        const PdfInk paper(first, 0, Dpi);
        const auto city = paper.topLeftIn(fieldAreas(l, 1, true)[0].translated(GenericMarginMm, GenericMarginMm));
        const auto amount = paper.topLeftIn(fieldAreas(l, 1, true)[3].translated(GenericMarginMm, GenericMarginMm));
        const auto cityInFile = reference.topLeftIn(fieldAreas(l, 1, true)[0]);
        const auto amountInFile = reference.topLeftIn(fieldAreas(l, 1, true)[3]);
        QVERIFY(city && amount && cityInFile && amountInFile);
        QVERIFY2(qAbs((amount->x() - city->x()) - (amountInFile->x() - cityInFile->x())) <= 0.2,
                 qPrintable(QString::number(amount->x() - city->x())));
    }

    // A printer that takes custom sizes gets the sheet's own page, 30 cm by
    // the checks plus 10 cm, with its fields exactly where the file has them.
    void runOnAPrinterWithCustomSizes()
    {
        const QString referencePath = referencePdf();
        const PdfInk reference(referencePath, 0, Dpi);
        const PdfContent file = readPdf(referencePath);
        {
            ScriptedPrompt prompt;
            prompt.expectPrinterQueue(QString::fromLatin1(CupsServer::VirtualPdf));
            prompt.expectMessage(Expected::NuovoFoglio, Title39, MsgIcon::None, MsgButtons::OkCancel);
            QCOMPARE(printChecks(request()).outcome, RunOutcome::Printed);
        }
        const QList<CupsServer::Job> jobs = cups->waitForJobs(QString::fromLatin1(CupsServer::VirtualPdf), 2);
        QCOMPARE(jobs.size(), 2);
        QVERIFY2(jobs[0].options.split(u' ').contains(u"print-scaling=none"_s), qPrintable(jobs[0].options));
        const QString printed = cups->toPdf(jobs[0]);
        const PdfContent pdf = readPdf(printed);
        QVERIFY(pdf.ok);
        QCOMPARE(pdf.pageCount(), 1);
        QVERIFY2(qAbs(pdf.pageSizes[0].width() - 300) < 0.5 && qAbs(pdf.pageSizes[0].height() - 480) < 0.5,
                 qPrintable(u"%1 x %2"_s.arg(pdf.pageSizes[0].width()).arg(pdf.pageSizes[0].height())));
        QCOMPARE(pdf.pageSizes[0].toSize(), file.pageSizes[0].toSize());
        const LayoutRecord l = paperLayout();
        compareFields(printed, reference, fieldAreas(l, 1, true) + fieldAreas(l, 2, true) + fieldAreas(l, 3, true), 0);
    }

    // A printer whose custom sizes stop short of the sheet (216 x 356 mm) gets
    // its paper, A4, never a size beyond what it takes; without margins, the
    // whole 297 mm is what the warning compares with.
    void runOnCustomSizesTooSmallForTheSheet()
    {
        const QString referencePath = referencePdf();
        {
            ScriptedPrompt prompt;
            prompt.expectPrinterQueue(QString::fromLatin1(CupsServer::LimitedCustom));
            prompt.expectMessage(Expected::beyondSheet(3, u"29,7"_s), Title31, MsgIcon::Exclamation);
            prompt.expectMessage(Expected::NuovoFoglio, Title39, MsgIcon::None, MsgButtons::OkCancel);
            QCOMPARE(printChecks(request()).outcome, RunOutcome::Printed);
        }
        const QList<CupsServer::Job> jobs = cups->waitForJobs(QString::fromLatin1(CupsServer::LimitedCustom), 2);
        QCOMPARE(jobs.size(), 2);
        QVERIFY2(jobs[0].options.split(u' ').contains(u"media=A4"_s), qPrintable(jobs[0].options));
        const QString printed = cups->toPdf(jobs[0]);
        const PdfContent pdf = readPdf(printed);
        QVERIFY(pdf.ok);
        QVERIFY2(qAbs(pdf.pageSizes[0].width() - 210) < 0.5 && qAbs(pdf.pageSizes[0].height() - 297) < 0.5,
                 qPrintable(u"%1 x %2"_s.arg(pdf.pageSizes[0].width()).arg(pdf.pageSizes[0].height())));
        const LayoutRecord l = paperLayout();
        compareFields(printed, PdfInk(referencePath, 0, Dpi),
                      fieldAreas(l, 1, true) + fieldAreas(l, 2, true) + fieldAreas(l, 3, false), 0);
    }

    // The mask on the printer's default paper, Letter, as one job.
    void maskOnTheDefaultPaper()
    {
        const QString referencePath = archive->filePath(u"mask.pdf"_s);
        {
            ScriptedPrompt prompt;
            prompt.expectPrinter(referencePath);
            QCOMPARE(printMask(u"Carta"_s, layoutKey).outcome, RunOutcome::Printed);
        }
        {
            ScriptedPrompt prompt;
            prompt.expectPrinterQueue(QString::fromLatin1(CupsServer::Generic));
            QCOMPARE(printMask(u"Carta"_s, layoutKey).outcome, RunOutcome::Printed);
        }
        const QList<CupsServer::Job> jobs = cups->waitForJobs(QString::fromLatin1(CupsServer::Generic), 1);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].title, u"Assegni - Stampa maschera - Carta"_s);
        QVERIFY2(jobs[0].options.split(u' ').contains(u"media=Letter"_s), qPrintable(jobs[0].options));
        const QString printed = cups->toPdf(jobs[0]);
        const PdfContent pdf = readPdf(printed);
        QVERIFY(pdf.ok);
        QVERIFY2(qAbs(pdf.pageSizes[0].width() - 215.9) < 0.5 && qAbs(pdf.pageSizes[0].height() - 279.4) < 0.5,
                 qPrintable(u"%1 x %2"_s.arg(pdf.pageSizes[0].width()).arg(pdf.pageSizes[0].height())));
        compareFields(printed, PdfInk(referencePath, 0, Dpi), fieldAreas(paperLayout(), 1, true), GenericMarginMm);
    }

    // What the printer offers a sheet, read from the queues themselves.
    void paperOfTheQueues()
    {
        const QueuePrinter generic = printerOnQueue(QString::fromLatin1(CupsServer::Generic));
        QVERIFY(generic.printer);
        const PrinterPaper plain = PrinterPrintDevice::paperOf(*generic.printer);
        QVERIFY(!plain.takesCustomSizes);
        QCOMPARE(plain.chosen.id(), QPageSize::Letter);
        const QueuePrinter virtualPdf = printerOnQueue(QString::fromLatin1(CupsServer::VirtualPdf), u"a4"_s);
        QVERIFY(virtualPdf.printer);
        const PrinterPaper custom = PrinterPrintDevice::paperOf(*virtualPdf.printer);
        QVERIFY(custom.takesCustomSizes);
        QCOMPARE(custom.chosen.id(), QPageSize::A4);
        QVERIFY(custom.largestMm.width() >= 1000 && custom.largestMm.height() >= 1000);
        const QueuePrinter limited = printerOnQueue(QString::fromLatin1(CupsServer::LimitedCustom));
        QVERIFY(limited.printer);
        const PrinterPaper upTo = PrinterPrintDevice::paperOf(*limited.printer);
        QVERIFY(upTo.takesCustomSizes);
        QVERIFY2(qAbs(upTo.largestMm.width() - 215.9) < 0.5 && qAbs(upTo.largestMm.height() - 356) < 0.5,
                 qPrintable(u"%1 x %2"_s.arg(upTo.largestMm.width()).arg(upTo.largestMm.height())));
        // A driver silent on its largest custom size (0 x 0 for Qt): the
        // largest size it lists stands for it, A0 or beyond.
        const QueuePrinter unsaid = printerOnQueue(QString::fromLatin1(CupsServer::UnsaidLargest));
        QVERIFY(unsaid.printer);
        QVERIFY(QPrinterInfo(*unsaid.printer).maximumPhysicalPageSize().size(QPageSize::Millimeter).isEmpty());
        const PrinterPaper listed = PrinterPrintDevice::paperOf(*unsaid.printer);
        QVERIFY(listed.takesCustomSizes);
        QVERIFY2(listed.largestMm.width() >= 840 && listed.largestMm.height() >= 1188,
                 qPrintable(u"%1 x %2"_s.arg(listed.largestMm.width()).arg(listed.largestMm.height())));
        QCOMPARE(pageForSheet(QSizeF(300, 480), listed).size(QPageSize::Millimeter).toSize(), QSize(300, 480));
        QCOMPARE(printerOnQueue(u"Nessuna"_s).problem, QueuePrinter::Problem::NoSuchQueue);
        QCOMPARE(printerOnQueue(QString::fromLatin1(CupsServer::Generic), u"Foglio"_s).problem,
                 QueuePrinter::Problem::NoSuchPaper);
    }
};

ASSEGNI_TEST_MAIN(TestPrinterPrintDevice)
#include "tst_printerprintdevice.moc"
