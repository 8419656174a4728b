/*
 * Checks end to end how a printed mask is read back from a scan. A sample layout is printed to a
 * PDF file, the page is turned into a picture with chosen faults of printer and scanner, and
 * MaskScan::check compares that picture with the runs the layout calls for. The wanted offsets are
 * worked out apart from the checker, by putting the same faults through a transform. Other cases
 * change the layout after printing, paint over a run, or offer a picture without the mask, to fix
 * what is reported then. The last one samples colours in the drawing made from a check.
 */
#include "printing/CheckRun.h"
#include "printing/MaskScan.h"
#include "printing/PrintLayout.h"
#include "shell/AppState.h"
#include "shell/Texts.h"
#include "support/CalibrationScans.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

#include <QPainter>
#include <QTransform>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Filled by position in the test rows, so the order of the members counts: margins, shift, scale,
// rotation, scanner. Whatever a row leaves out keeps the value of a perfect print.
struct Printing {
    QPointF marginsMm;
    QPointF shiftMm;
    double scale = 1;
    double rotationDeg = 0;
    bool cheapScanner = false;
};

// Where a point of the paper's layout lands when the printer has these faults.
QPointF landed(const Printing &p, const QPointF &onPaper)
{
    // QTransform applies the last call first: the point is scaled, then turned, then moved. Both
    // scaling and turning are about the corner given by the margins, hence the subtraction before
    // mapping and the margins in the translation. With margins 4.2, 3.6 and shift -3, 2 alone, the
    // margins cancel out and every point lands exactly -3, 2 away.
    QTransform t;
    t.translate(p.marginsMm.x() + p.shiftMm.x(), p.marginsMm.y() + p.shiftMm.y());
    t.rotate(p.rotationDeg);
    t.scale(p.scale, p.scale);
    return t.map(onPaper - p.marginsMm);
}

// Under scaling or rotation the offset differs along a run, so one point has to stand for it: the
// middle of its left edge. Wanted and found offsets agree only if both are taken there.
QPointF anchorOf(const QRectF &run)
{
    return {run.left(), run.center().y()};
}

} // namespace

// Specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Printing)

class tst_MaskScan : public QObject {
    Q_OBJECT
    std::unique_ptr<TempArchive> archive;

    // The mask of the layout printed to a PDF file, as Stampa maschera does.
    QString printedMask(const LayoutRecord &layout, MaskChecks checks = MaskChecks::First)
    {
        const qint32 key = archive->addLayout(layout);
        const QString path = archive->filePath(layout.descrizione + u".pdf"_s);
        ScriptedPrompt prompt;
        prompt.expectPrinter(path);
        // QVERIFY cannot be used in a function that returns a value, so a failed print is told to
        // the caller by an empty path.
        if (printMask(layout.descrizione, key, checks).outcome != RunOutcome::Printed)
            return {};
        return path;
    }

    // Hands the faults over to the page simulation and pairs the picture with its resolution in
    // pixels per millimetre: 300 dpi gives 300 / 25.4, about 11.81. The checker needs that figure
    // to turn pixels into places on the paper.
    static ScanAlignment::Scan scanned(const QString &pdf, const Printing &p, double dpi)
    {
        PrintedPage page;
        page.marginsMm = p.marginsMm;
        page.shiftMm = p.shiftMm;
        page.scaleX = page.scaleY = p.scale;
        page.rotationDeg = p.rotationDeg;
        page.cheapScanner = p.cheapScanner;
        page.paperMm = QSizeF(216, 290);
        return {scanOfPdfPage(pdf, page, dpi), dpi / 25.4};
    }

private Q_SLOTS:
    // Qt Test calls this before each row of a table too, so every row adds its layout to a new
    // archive, though the rows use the same layout name.
    void init()
    {
        AppState::linguaCorrente = AppState::Italian;
        archive = std::make_unique<TempArchive>();
    }
    // Runs after a failed test as well, so the archive does not outlive its row.
    void cleanup() { archive.reset(); }

    // Every run of the mask found where the printer put it, within a fifth of
    // a millimetre, at every resolution and with every fault of a
    // printer and a cheap scanner; marked exactly when beyond half a millimetre.
    void findsEveryRunWhereItLanded_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<Printing>("printing");
        QTest::addColumn<int>("checks");
        QTest::newRow("150 dpi, in place") << 150.0 << Printing{} << int(MaskChecks::First);
        QTest::newRow("300 dpi, within the tolerance") << 300.0 << Printing{{}, {0.3, -0.35}} << int(MaskChecks::First);
        QTest::newRow("300 dpi, just beyond it across") << 300.0 << Printing{{}, {0.75, 0}} << int(MaskChecks::First);
        // The margins cancel out in landed(), so the wanted offset is -3, 2 for every run; the
        // margins still have to be passed to the check.
        QTest::newRow("600 dpi, a printer's margins and a shift, cheap scanner")
            << 600.0 << Printing{{4.2, 3.6}, {-3, 2}, 1, 0, true} << int(MaskChecks::First);
        QTest::newRow("300 dpi, shifted far") << 300.0 << Printing{{}, {12, -8}} << int(MaskChecks::First);
        // A turn moves runs by more the further they are from the corner: at 100 mm across, one
        // degree adds about 1.75 mm downwards to the shift of 1.
        QTest::newRow("300 dpi, turned a degree, cheap scanner")
            << 300.0 << Printing{{}, {1, 1}, 1, 1, true} << int(MaskChecks::First);
        QTest::newRow("200 dpi, turned back half a degree")
            << 200.0 << Printing{{}, {}, 1, -0.5} << int(MaskChecks::First);
        QTest::newRow("300 dpi, fitted to 97%") << 300.0 << Printing{{}, {}, 0.97} << int(MaskChecks::First);
        // Offsets grow down the sheet: a point 200 mm down lands at 200 * 1.015 + 0.6 = 203.6, so
        // 3.6 mm too low.
        QTest::newRow("150 dpi, every check of the sheet at 101.5%")
            << 150.0 << Printing{{}, {0.2, 0.6}, 1.015, 0, true} << int(MaskChecks::Sheet);
    }
    void findsEveryRunWhereItLanded()
    {
        QFETCH(double, dpi);
        QFETCH(Printing, printing);
        QFETCH(int, checks);
        const LayoutRecord layout = TempArchive::sampleLayout(u"Sample"_s);
        const QString pdf = printedMask(layout, MaskChecks(checks));
        QVERIFY(!pdf.isEmpty());
        const ScanAlignment::Scan scan = scanned(pdf, printing, dpi);
        QVERIFY(!scan.picture.isNull());

        const PrintLayout print = PrintLayout::fromRecord(layout);
        const MaskScan::Check found = MaskScan::check(scan, print, MaskChecks(checks), printing.marginsMm);
        QCOMPARE(found.problem, QString());
        // A fifth of a millimetre on the coarsest scans, an eighth from 300 dpi.
        const double tolerance = dpi < 300 ? 0.2 : 0.125;
        // Eleven fields a check, the sheet's three checks when asked for.
        QCOMPARE(found.fields.size(), checks == int(MaskChecks::Sheet) ? 33 : 11);
        for (const MaskScan::FieldCheck &field : found.fields) {
            const QString name = MaskScan::fieldLine(field);
            // The offset is optional and dereferenced below, so a run that was not found must end
            // the test here.
            QVERIFY2(field.offsetMm, qPrintable(name));
            // Runs are measured from the corner the margins give, while landed() takes places on
            // the paper, so the margins are added first.
            const QPointF onPaper = anchorOf(field.runMm) + printing.marginsMm;
            const QPointF wanted = landed(printing, onPaper) - onPaper;
            const QPointF error = *field.offsetMm - wanted;
            QVERIFY2(std::abs(error.x()) <= tolerance && std::abs(error.y()) <= tolerance,
                     qPrintable(name + u" against %1 %2"_s.arg(wanted.x()).arg(wanted.y())));
            // Between 0.4 and 0.6 mm the mark is not judged: the measuring error allowed above
            // could carry such an offset to either side of half a millimetre. A shift of 0.3,
            // -0.35 must stay unmarked, one of 0.75 must be marked.
            const bool beyond = std::abs(wanted.x()) > 0.6 || std::abs(wanted.y()) > 0.6;
            const bool within = std::abs(wanted.x()) < 0.4 && std::abs(wanted.y()) < 0.4;
            if (beyond || within)
                QVERIFY2(field.off() == beyond, qPrintable(name));
        }
    }

    // The mask printed from a layout whose fields have moved since: the
    // fields that moved, and only they, are off by as much as they moved.
    void marksOnlyTheFieldsOutOfPlace()
    {
        LayoutRecord printed = TempArchive::sampleLayout(u"Printed"_s);
        const QString pdf = printedMask(printed);
        QVERIFY(!pdf.isEmpty());
        // The PDF file is already written from the old positions; only the copy given to the
        // checker changes.
        LayoutRecord now = printed;
        now.field(LayoutField::Importo).x += 2;
        now.field(LayoutField::BisCausa).y -= 1;
        const MaskScan::Check found =
            MaskScan::check(scanned(pdf, {}, 300), PrintLayout::fromRecord(now), MaskChecks::First, {});
        QCOMPARE(found.problem, QString());
        QCOMPARE(found.offCount(), 2);
        for (const MaskScan::FieldCheck &field : found.fields) {
            QVERIFY(field.offsetMm);
            // The signs are the reverse of the moves above: the layout now expects the amount 2 mm
            // further right, so the print appears 2 mm too far left.
            const QPointF wanted = field.field == LayoutField::Importo    ? QPointF(-2, 0)
                                   : field.field == LayoutField::BisCausa ? QPointF(0, 1)
                                                                          : QPointF();
            QVERIFY2(std::abs(field.offsetMm->x() - wanted.x()) <= 0.15 &&
                         std::abs(field.offsetMm->y() - wanted.y()) <= 0.15,
                     qPrintable(MaskScan::fieldLine(field)));
            QCOMPARE(field.off(), !wanted.isNull());
        }
    }

    // A run the scan does not show is missing and marked; the others stand.
    void aRunNotInTheScanIsMissing()
    {
        const LayoutRecord layout = TempArchive::sampleLayout(u"Sample"_s);
        const QString pdf = printedMask(layout);
        const PrintLayout print = PrintLayout::fromRecord(layout);
        ScanAlignment::Scan scan = scanned(pdf, {}, 300);
        // Gives the runs from the layout alone, without a scan, so the place to paint over is
        // known beforehand.
        const QList<MaskScan::FieldCheck> runs = MaskScan::expectedRuns(print, MaskChecks::First);
        const auto amount = std::find_if(runs.cbegin(), runs.cend(),
                                         [](const MaskScan::FieldCheck &f) { return f.field == LayoutField::Importo; });
        QVERIFY(amount != runs.cend());
        {
            // The painter has its own block because it must be done with the picture before the
            // checker reads it.
            QPainter painter(&scan.picture);
            // One millimetre more on each side, so that no edge of the run is left. Margins and
            // shift are zero here, so the run's place is also its place on the paper.
            const QRectF covered = amount->runMm.adjusted(-1, -1, 1, 1);
            painter.fillRect(QRectF(covered.topLeft() * scan.pixelsPerMm, covered.size() * scan.pixelsPerMm),
                             Qt::white);
        }
        const MaskScan::Check found = MaskScan::check(scan, print, MaskChecks::First, {});
        QCOMPARE(found.problem, QString());
        QCOMPARE(found.offCount(), 1);
        for (const MaskScan::FieldCheck &field : found.fields) {
            // A missing run has no offset at all, rather than a zero one, and still counts as off.
            QCOMPARE(!field.offsetMm, field.field == LayoutField::Importo);
            QCOMPARE(field.off(), field.field == LayoutField::Importo);
        }
        const auto line = std::find_if(found.fields.cbegin(), found.fields.cend(),
                                       [](const MaskScan::FieldCheck &f) { return f.field == LayoutField::Importo; });
        QCOMPARE(MaskScan::fieldLine(*line), u"Importo 1 missing"_s);
    }

    // A scan that shows no mask of the layout says how many runs it found
    // and gives no fields.
    void noMaskInTheScan_data()
    {
        QTest::addColumn<QString>("scan");
        QTest::newRow("plain paper") << u"blank"_s;
        QTest::newRow("the calibration page") << u"calibration"_s;
        QTest::newRow("the mask read at twice its resolution") << u"halved"_s;
    }
    void noMaskInTheScan()
    {
        QFETCH(QString, scan);
        const LayoutRecord layout = TempArchive::sampleLayout(u"Sample"_s);
        ScanAlignment::Scan picture;
        if (scan == u"blank"_s) {
            PrintedPage page;
            page.cheapScanner = true;
            // At 150 dpi this is 8.5 by 11.33 inches, about 216 by 288 mm.
            QImage white(1275, 1700, QImage::Format_RGB32);
            white.fill(Qt::white);
            picture = {asScanned(white, page, 150), 150 / 25.4};
        } else if (scan == u"calibration"_s) {
            PrintedPage page;
            page.paperMm = QSizeF(216, 290);
            picture = {calibrationScan(page, 300), 300 / 25.4};
        } else {
            picture = scanned(printedMask(layout), {}, 150);
            // The picture stays as it is, but every distance now reads as half: a run 100 mm
            // across seems to be at 50 mm.
            picture.pixelsPerMm *= 2;
        }
        const MaskScan::Check check =
            MaskScan::check(picture, PrintLayout::fromRecord(layout), MaskChecks::First, QPointF());
        // Fewer than half of the eleven runs, whatever shapes the page has.
        QStringList fewer;
        // The count depends on what shapes happen to resemble a run, so any text from 0 to 5 of 11
        // will do; 6 would already be more than half.
        for (int found = 0; found <= 5; ++found)
            fewer.append(Texts::get(Text::RigheXMancanti).arg(found).arg(11));
        QVERIFY2(fewer.contains(check.problem), qPrintable(check.problem));
        QVERIFY(check.fields.isEmpty());
    }

    // A mask with no run to print has nothing to check.
    void aMaskWithoutRuns()
    {
        LayoutRecord layout = TempArchive::sampleLayout(u"Sample"_s);
        // A position of all zeros takes a field out of the mask, so no run is left to look for.
        for (FieldPosition &field : layout.fields)
            field = {0, 0, 0};
        // The scan shows a proper mask of another layout, so the problem reported can only come
        // from the layout without fields.
        const MaskScan::Check check =
            MaskScan::check(scanned(printedMask(TempArchive::sampleLayout(u"Other"_s)), {}, 150),
                            PrintLayout::fromRecord(layout), MaskChecks::First, QPointF());
        QCOMPARE(check.problem, Texts::get(Text::MascheraSenzaCampi));
    }

    // The drawing: the fields off are red over the sheet's scan, those in
    // place green, and the scan is under them.
    void drawsTheRunsOverTheSheet()
    {
        LayoutRecord printed = TempArchive::sampleLayout(u"Printed"_s);
        const QString pdf = printedMask(printed);
        LayoutRecord now = printed;
        now.field(LayoutField::Importo).x += 2;
        const MaskScan::Check found =
            MaskScan::check(scanned(pdf, {}, 300), PrintLayout::fromRecord(now), MaskChecks::First, {});
        // One field off and the others in place, so both branches of the loop below are taken.
        QCOMPARE(found.offCount(), 1);
        QImage sheet(400, 300, QImage::Format_RGB32);
        sheet.fill(QColor(250, 235, 200));
        const double dpi = 150;
        const QImage drawn = MaskScan::drawing(found, sheet, 200, dpi);
        // The sheet is 400 pixels wide but stands for 200 mm, so at 150 dpi the drawing needs at
        // least 1181 pixels.
        QVERIFY(drawn.width() >= qRound(200 * dpi / 25.4));
        const auto colourAt = [&drawn, dpi](const QPointF &mm) {
            return drawn.pixelColor((mm * (dpi / 25.4)).toPoint());
        };
        // The sheet's colour where no run is.
        QCOMPARE(colourAt({5, 100}), QColor(250, 235, 200));
        for (const MaskScan::FieldCheck &field : found.fields) {
            // Sampled where the run was found, not where the layout expects it: the amount's
            // centre is looked up 2 mm to the left.
            const QColor inside = colourAt(field.runMm.translated(*field.offsetMm).center());
            // The bare sheet, 250, 235, 200, passes neither test: its green is above 170 and below
            // its red. A run that was not drawn therefore fails whichever branch it takes.
            if (field.off())
                QVERIFY2(inside.red() > 200 && inside.green() < 170, qPrintable(MaskScan::fieldLine(field)));
            else
                QVERIFY2(inside.green() > inside.red() + 40, qPrintable(MaskScan::fieldLine(field)));
        }
    }
};

ASSEGNI_TEST_MAIN(tst_MaskScan)
#include "tst_maskscan.moc"
