#include "archive/ArchiveConnection.h"
#include "layouts/LayoutImageStore.h"
#include "layouts/LayoutNumbering.h"
#include "printing/CheckRun.h"
#include "printing/PreviewPrintDevice.h"
#include "shell/AppState.h"
#include "support/Messages.h"
#include "support/PdfInk.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString NewSheet = Expected::NuovoFoglio;

double dotsPerMm()
{
    return PreviewPrintDevice::Dpi / 25.4;
}

// The top-left corner of the dark pixels of the picture inside the rectangle
// (millimetres), or empty optional when it holds none. One look at each pixel
// of the rectangle.
std::optional<QPointF> inkTopLeft(const QImage &sheet, const QRectF &mm)
{
    const QRect px = QRectF(mm.topLeft() * dotsPerMm(), mm.size() * dotsPerMm()).toAlignedRect() & sheet.rect();
    int top = -1;
    int left = std::numeric_limits<int>::max();
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x)
            if (qGray(sheet.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                left = std::min(left, x);
            }
    if (top < 0)
        return std::nullopt;
    return QPointF(left, top) / dotsPerMm();
}

// Whether the picture holds any dark pixel at all.
bool hasInk(const QImage &sheet)
{
    return inkTopLeft(sheet, QRectF(QPointF(0, 0), QSizeF(sheet.size()) / dotsPerMm())).has_value();
}

} // namespace

class TestCheckPreview : public QObject {
    Q_OBJECT
    std::unique_ptr<TempArchive> archive;
    qint32 layoutKey = 0;
    qint32 listKey = 0;

    CheckRunRequest request(const QString &firstSheetCount = QString()) const
    {
        CheckRunRequest r;
        // Each test prints the same list again: the register's question is tried on its own.
        r.printAgain = true;
        r.listCode = QString::number(listKey);
        r.layoutText = u"Sample"_s;
        r.layoutKey = layoutKey;
        r.firstSheetCount = firstSheetCount;
        r.printDate = true;
        return r;
    }

    PdfContent printed(const CheckRunRequest &r, int newSheets)
    {
        const QString path = archive->filePath(u"run.pdf"_s);
        QFile::remove(path);
        ScriptedPrompt prompt;
        prompt.expectPrinter(path);
        for (int i = 0; i < newSheets; ++i)
            prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel);
        const RunResult result = printChecks(r);
        if (result.outcome != RunOutcome::Printed || prompt.pendingCount() != 0)
            return {};
        return readPdf(path);
    }

    // The cities of every page of the PDF, top to bottom: one text per page.
    static QStringList citiesByPage(const PdfContent &pdf)
    {
        QStringList pages;
        for (int p = 0; p < pdf.pageCount(); ++p) {
            QStringList names;
            for (const PdfWord &w : pdf.wordsStartingWith(p, u"C"_s))
                names.append(w.text + u'@' + QString::number(qRound(w.y)));
            pages.append(names.join(u' '));
        }
        return pages;
    }

private Q_SLOTS:
    void init()
    {
        AppState::linguaCorrente = AppState::Italian;
        archive = std::make_unique<TempArchive>();
        layoutKey = archive->addLayout(TempArchive::sampleLayout(u"Sample"_s));
        listKey = archive->addList(u"Seven"_s, TempArchive::numberedEntries(7));
    }
    void cleanup() { archive.reset(); }

    // Every word of the PDF has its ink at the same place on the preview's
    // picture of the same sheet, and the pictures are the PDF's pages.
    void picturesShowWhatThePdfPrints_data()
    {
        QTest::addColumn<QString>("firstSheetCount");
        QTest::addColumn<bool>("noHeader");
        QTest::addColumn<int>("newSheets");
        QTest::newRow("full sheets") << QString() << false << 2;
        QTest::newRow("one place on the first sheet, no header") << u"1"_s << true << 2;
    }
    void picturesShowWhatThePdfPrints()
    {
        QFETCH(QString, firstSheetCount);
        QFETCH(bool, noHeader);
        QFETCH(int, newSheets);
        CheckRunRequest r = request(firstSheetCount);
        r.noHeaderOnFirstSheet = noHeader;
        const PdfContent pdf = printed(r, newSheets);
        QVERIFY(pdf.ok);

        ScriptedPrompt prompt; // no printer, no new-sheet question
        const CheckPreview preview = previewChecks(r);
        QCOMPARE(preview.result.outcome, RunOutcome::Printed);
        QCOMPARE(preview.sheets.size(), pdf.pageCount());
        QVERIFY(!prompt.isBusy());
        for (int p = 0; p < pdf.pageCount(); ++p) {
            const QImage &sheet = preview.sheets[p];
            QCOMPARE(sheet.dotsPerMeterX(), qRound(dotsPerMm() * 1000));
            QVERIFY(qAbs(sheet.width() / dotsPerMm() - pdf.pageSizes[p].width()) < 0.5);
            QVERIFY(qAbs(sheet.height() / dotsPerMm() - pdf.pageSizes[p].height()) < 0.5);
            const PdfInk pdfInk(archive->filePath(u"run.pdf"_s), p, 600);
            QVERIFY(!pdfInk.isNull());
            const QList<PdfWord> words = pdf.wordsOnPage(p);
            QVERIFY(words.size() > 5); // every sheet has a check
            for (const PdfWord &w : words) {
                // The word's own box, a little larger: the ink of its first letter.
                const QRectF box(w.x - 0.3, w.y - 0.3, std::min(w.width, 3.0) + 0.6, w.height + 0.6);
                const std::optional<QPointF> ink = inkTopLeft(sheet, box);
                QVERIFY2(ink, qPrintable(u"no ink for %1 on sheet %2"_s.arg(w.text).arg(p + 1)));
                // The ink of its letters where poppler draws the PDF's, within half a millimetre.
                const std::optional<QPointF> want = pdfInk.topLeftIn(box);
                QVERIFY(want);
                QVERIFY2(qAbs(ink->x() - want->x()) < 0.5 && qAbs(ink->y() - want->y()) < 0.5,
                         qPrintable(
                             u"%1: %2, %3 against %4, %5"_s.arg(w.text).arg(ink->x()).arg(ink->y()).arg(want->x()).arg(
                                 want->y())));
            }
        }
    }

    // A numbered layout's preview shows at the number's places the numbers a
    // run would propose, from the layout's next, asking for none; a layout
    // not numbered shows none there.
    void theNumbersARunWouldPropose_data()
    {
        QTest::addColumn<bool>("numbered");
        QTest::newRow("numbered") << true;
        QTest::newRow("not numbered") << false;
    }
    void theNumbersARunWouldPropose()
    {
        QFETCH(bool, numbered);
        {
            ArchiveConnection connection(archive->path());
            ArchiveTransaction transaction(connection);
            LayoutNumbering n;
            n.numbered = numbered;
            n.next = 500;
            n.place(NumberField::Check) = {120, 4, 30};
            n.place(NumberField::Counterfoil) = {8, 4, 30};
            QVERIFY(LayoutNumberingStore::write(connection, layoutKey, n) && transaction.commit());
        }
        ScriptedPrompt prompt; // no number asked for
        const CheckPreview preview = previewChecks(request());
        QCOMPARE(preview.result.outcome, RunOutcome::Printed);
        QCOMPARE(preview.sheets.size(), 3);
        // Under the header strip of 12 mm, at each place of each check of the sheet.
        for (int check = 0; check < 3; ++check)
            for (const double x : {120.0, 8.0}) {
                const std::optional<QPointF> ink =
                    inkTopLeft(preview.sheets[0], QRectF(x - 1, 16 + 85 * check - 1, 30, 4));
                QCOMPARE(ink.has_value(), numbered);
                if (ink)
                    QVERIFY2(qAbs(ink->x() - x) < 0.5, qPrintable(QString::number(ink->x())));
            }
        {
            ArchiveConnection connection(archive->path());
            QCOMPARE(LayoutNumberingStore::load(connection, layoutKey).value().next, 500LL);
        }
    }

    // The top of a line's ink: the preview and the PDF drawn by poppler agree
    // within half a millimetre (the box of a word reaches above its letters).
    void inkOfAFieldWhereThePdfHasIt()
    {
        const PdfContent pdf = printed(request(), 2);
        QVERIFY(pdf.ok);
        ScriptedPrompt prompt;
        const CheckPreview preview = previewChecks(request());
        const PdfWord city = pdf.find(0, u"C1"_s);
        QVERIFY(city.page == 0);
        const std::optional<QPointF> ink =
            inkTopLeft(preview.sheets[0], QRectF(city.x - 2, city.y - 2, city.width + 4, city.height + 4));
        QVERIFY(ink);
        // Sample layout: the city at 70 mm across, 12 mm below the 12 mm header.
        QVERIFY2(qAbs(ink->x() - 70) < 0.5, qPrintable(QString::number(ink->x())));
        QVERIFY2(ink->y() > 24 && ink->y() < 24 + city.height, qPrintable(QString::number(ink->y())));
    }

    void reprintKeepsThePlacesOfTheRun()
    {
        CheckRunRequest r = request(u"1"_s);
        r.fromCheck = u"5"_s;
        r.toCheck = u"7"_s;
        const PdfContent pdf = printed(r, 1);
        QVERIFY(pdf.ok);
        // Sample layout: checks 85 mm apart below a 12 mm header, cities 12 mm into a check.
        QCOMPARE(citiesByPage(pdf), (QStringList{u"C5@24"_s, u"C6@24 C7@109"_s}));
        ScriptedPrompt prompt;
        const CheckPreview preview = previewChecks(r);
        QCOMPARE(preview.sheets.size(), 2);
    }

    void reprintOfTheWholeListIsTheRun()
    {
        CheckRunRequest r = request(u"2"_s);
        const QStringList run = citiesByPage(printed(r, 2));
        r.fromCheck = u"1"_s;
        r.toCheck = u"7"_s;
        QCOMPARE(citiesByPage(printed(r, 2)), run);
    }

    void reprintRefused_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("focus");
        const int from = int(RunFocus::FromCheck);
        const int to = int(RunFocus::ToCheck);
        QTest::newRow("no first") << QString() << u"3"_s << from;
        QTest::newRow("no last") << u"3"_s << u" "_s << to;
        QTest::newRow("first zero") << u"0"_s << u"3"_s << from;
        QTest::newRow("first in letters") << u"tre"_s << u"3"_s << from;
        QTest::newRow("last before first") << u"4"_s << u"3"_s << to;
        QTest::newRow("last beyond 16 bits") << u"1"_s << u"32768"_s << to;
    }
    void reprintRefused()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, focus);
        CheckRunRequest r = request();
        r.fromCheck = from;
        r.toCheck = to;
        ScriptedPrompt prompt;
        prompt.expectMessage(Expected::FormatoErrato, TitleProgram, MsgIcon::Exclamation);
        const RunResult result = printChecks(r);
        QCOMPARE(result.outcome, RunOutcome::Stopped);
        QCOMPARE(int(result.focus), focus);
    }

    void reprintBeyondTheListPrintsNothing()
    {
        const QString path = archive->filePath(u"run.pdf"_s);
        CheckRunRequest r = request();
        r.fromCheck = u"6"_s;
        r.toCheck = u"8"_s;
        ScriptedPrompt prompt;
        prompt.expectPrinter(path);
        prompt.expectMessage(u"Non ci sono tanti assegni da ristampare: gli assegni dell'elenco sono 7"_s, TitleProgram,
                             MsgIcon::Exclamation);
        const RunResult result = printChecks(r);
        QCOMPARE(result.outcome, RunOutcome::Stopped);
        QCOMPARE(int(result.focus), int(RunFocus::ToCheck));
        QVERIFY(prompt.pointerNormalAtEveryPrompt());
        QVERIFY(!QFile::exists(path));
    }

    void previewRefusesAsTheRunDoes()
    {
        ScriptedPrompt prompt;
        prompt.expectMessage(Expected::IndicareElenco, TitleProgram, MsgIcon::Exclamation);
        CheckRunRequest r = request();
        r.listCode = u" "_s;
        const CheckPreview preview = previewChecks(r);
        QCOMPARE(preview.result.outcome, RunOutcome::Stopped);
        QVERIFY(preview.sheets.isEmpty());
    }

    // A layout with a scan of its sheet is previewed over it, at the scan's
    // real width; the texts stay on top.
    void checksOverTheSheetScan()
    {
        // A 200 mm wide scan at 100 dpi, grey, with a red square from 100 to
        // 110 mm across and 5 to 15 mm down.
        const double dpmm = 100 / 25.4;
        QImage scan(qRound(200 * dpmm), qRound(100 * dpmm), QImage::Format_RGB32);
        scan.fill(QColor(230, 230, 230));
        QPainter(&scan).fillRect(QRectF(100 * dpmm, 5 * dpmm, 10 * dpmm, 10 * dpmm), Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(scan.save(&buffer, "PNG"));
        {
            ArchiveConnection connection(archive->path());
            QVERIFY(LayoutImageStore::store(connection, layoutKey, LayoutImage{png, u"png"_s, 200}).isDone());
        }
        ScriptedPrompt prompt;
        const CheckPreview preview = previewChecks(request());
        QCOMPARE(preview.sheets.size(), 3);
        const auto colourAt = [&](int sheet, double xMm, double yMm) {
            return QColor(preview.sheets[sheet].pixel(qRound(xMm * dotsPerMm()), qRound(yMm * dotsPerMm())));
        };
        for (int sheet = 0; sheet < 3; ++sheet) {
            QCOMPARE(colourAt(sheet, 105, 10), QColor(Qt::red));
            QCOMPARE(colourAt(sheet, 98, 10), QColor(230, 230, 230));
            QCOMPARE(colourAt(sheet, 112, 10), QColor(230, 230, 230));
            QCOMPARE(colourAt(sheet, 105, 16), QColor(230, 230, 230));
            // Beyond the scan's 200 mm, the white of the page.
            QCOMPARE(colourAt(sheet, 250, 10), QColor(Qt::white));
        }
        // The city's text on the scan, where it is without one.
        const std::optional<QPointF> ink = inkTopLeft(preview.sheets[0], QRectF(69, 23, 20, 4));
        QVERIFY(ink);
        QVERIFY2(qAbs(ink->x() - 70) < 0.5, qPrintable(QString::number(ink->x())));
    }

    void sheetsSavedAsPictures()
    {
        ScriptedPrompt prompt;
        const CheckPreview preview = previewChecks(request());
        QCOMPARE(preview.sheets.size(), 3);
        const QString folder = archive->filePath(u"preview/new"_s);
        QVERIFY(savePreviewSheets(folder, preview.sheets));
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 (QStringList{u"sheet-001.png"_s, u"sheet-002.png"_s, u"sheet-003.png"_s}));
        const QImage read(QDir(folder).filePath(u"sheet-003.png"_s));
        QCOMPARE(read.size(), preview.sheets[2].size());
        QCOMPARE(qRound(read.dotsPerMeterX() * 0.0254), 150);
        QVERIFY(hasInk(read));
        // A folder that cannot be made: said so.
        const QString unmade = QDir(folder).filePath(u"sheet-001.png/x"_s);
        prompt.expectMessage(u"Impossibile scrivere le immagini dell'anteprima nella cartella: <%1>"_s.arg(unmade),
                             TitleMain, MsgIcon::Exclamation);
        QVERIFY(!savePreviewSheets(unmade, preview.sheets));
    }
};

ASSEGNI_TEST_MAIN(TestCheckPreview)
#include "tst_checkpreview.moc"
