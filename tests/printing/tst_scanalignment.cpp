/*
 * Draws calibration pages with known printer errors and checks that measuring the picture gives
 * those errors back, while pictures and files that do not qualify are refused with the fitting
 * message. A picture goes to the measure directly, or first through a scanner's file that is read
 * back. Other cases start from a finished measure and check the offset proposed, the remarks and
 * the line for scripts. Margins and resolution have to agree between drawing and measuring, or the
 * errors found would not be the ones put in.
 */
#include "printing/PrinterAlignment.h"
#include "printing/ScanAlignment.h"
#include "shell/Texts.h"
#include "support/CalibrationScans.h"
#include "support/SheetScans.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// A scan carries its resolution in pixels per millimetre, so dots per inch are divided by 25.4:
// 200 dpi becomes about 7.87.
ScanAlignment::Scan scanOfPicture(const QImage &picture, double dpi)
{
    return {picture, dpi / 25.4};
}

// The message of a measure that found `found` of the marks.
QString marksMissing(int found)
{
    // The count found is filled in first and the total second, so the whole message can be
    // compared and a wrong count fails.
    return Texts::get(Text::SegniRiferimentoMancanti).arg(found).arg(PrinterAlignment::MarkCount);
}

} // namespace

// Qt Test runs each private slot as a case, and a slot with a partner ending in _data once for
// each row of that partner.
class tst_ScanAlignment : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A printed page with every kind of printer fault and scanner, measured
    // within a fifth of a millimetre, a thousandth of scale, a twentieth of a
    // degree.
    void findsThePrintersErrors_data()
    {
        // Values streamed into a row must match these columns in order and in exact type, so whole
        // numbers are written 1.0 and 0.0; Qt Test aborts on a mismatch.
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QPointF>("margins");
        QTest::addColumn<QPointF>("shift");
        QTest::addColumn<double>("scaleX");
        QTest::addColumn<double>("scaleY");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<bool>("cheap");
        const QPointF none(0, 0);
        // Left and top margins in millimetres, different from each other so that swapping the two
        // axes would show.
        const QPointF printer(4.2, 3.6);
        QTest::newRow("150 dpi, true") << 150.0 << none << QPointF(0, 0) << 1.0 << 1.0 << 0.0 << false;
        QTest::newRow("150 dpi, half a mm") << 150.0 << printer << QPointF(0.5, -0.5) << 1.0 << 1.0 << 0.0 << false;
        QTest::newRow("150 dpi, cheap, 15 mm") << 150.0 << printer << QPointF(-15, 15) << 1.0 << 1.0 << 0.0 << true;
        QTest::newRow("150 dpi, cheap, fitted 97%")
            << 150.0 << printer << QPointF(3.3, 1.7) << 0.97 << 0.97 << 0.0 << true;
        QTest::newRow("300 dpi, 101.5% down") << 300.0 << printer << QPointF(-2.4, 7.9) << 1.0 << 1.015 << 0.0 << false;
        QTest::newRow("300 dpi, cheap, turned 1 degree")
            << 300.0 << printer << QPointF(1.2, -3.4) << 1.0 << 1.0 << 1.0 << true;
        QTest::newRow("300 dpi, turned back, 97%")
            << 300.0 << none << QPointF(15, 0.5) << 0.97 << 0.97 << -1.0 << false;
        QTest::newRow("600 dpi, cheap, everything")
            << 600.0 << printer << QPointF(-12.5, -6.1) << 1.015 << 0.97 << -1.0 << true;
        QTest::newRow("600 dpi, a tenth") << 600.0 << printer << QPointF(0.1, -0.1) << 1.0 << 1.0 << 0.0 << false;
    }
    void findsThePrintersErrors()
    {
        QFETCH(double, dpi);
        QFETCH(QPointF, margins);
        QFETCH(QPointF, shift);
        QFETCH(double, scaleX);
        QFETCH(double, scaleY);
        QFETCH(double, rotation);
        QFETCH(bool, cheap);
        PrintedPage page;
        page.marginsMm = margins;
        page.shiftMm = shift;
        page.scaleX = scaleX;
        page.scaleY = scaleY;
        page.rotationDeg = rotation;
        page.cheapScanner = cheap;
        // The same margins go into the drawing and the measure, so the offset found should be the
        // shift alone: with a left margin of 4.2 and a shift of 0.5, the answer is 0.5 and not
        // 4.7.
        const ScanAlignment::Finding found =
            ScanAlignment::measure(scanOfPicture(calibrationScan(page, dpi), dpi), margins);
        QVERIFY2(found.measure, qPrintable(found.problem));
        const ScanAlignment::Measure &m = *found.measure;
        // All the figures on one line, so a failed check shows the whole measure and not just the
        // value that missed.
        const QString line = ScanAlignment::measureLine(m);
        QVERIFY2(std::abs(m.offsetMm.x() - shift.x()) <= 0.2, qPrintable(line));
        QVERIFY2(std::abs(m.offsetMm.y() - shift.y()) <= 0.2, qPrintable(line));
        // Over a length of 200 mm a scale error of 0.001 amounts to 0.2 mm, as much as the offset
        // may miss by; 0.05 degrees over the same length is about 0.17 mm.
        QVERIFY2(std::abs(m.scaleX - scaleX) <= 0.001, qPrintable(line));
        QVERIFY2(std::abs(m.scaleY - scaleY) <= 0.001, qPrintable(line));
        QVERIFY2(std::abs(m.rotationDegrees - rotation) <= 0.05, qPrintable(line));
    }

    // What is proposed and what is said in words: an offset within the range
    // as tenths, beyond it nothing; a scale or a turn past its tolerance said
    // with its cause, within it not a word.
    void proposesAndRemarks_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<double>("scaleX");
        QTest::addColumn<double>("scaleY");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<QPoint>("tenths"); // (9999, 9999): none proposed
        QTest::addColumn<QList<Text>>("remarks");
        // Stands for an absent proposal and lies far outside the 200 tenths that the largest
        // proposal here reaches, so the two cannot be confused.
        const QPoint none(9999, 9999);
        QTest::newRow("true") << QPointF(0, 0) << 1.0 << 1.0 << 0.0 << QPoint(0, 0) << QList<Text>{};
        // -12.34 mm is -123.4 tenths and becomes -123; 5.66 mm is 56.6 tenths and becomes 57,
        // where cutting off the decimals would give 56.
        QTest::newRow("rounded to tenths")
            << QPointF(-12.34, 5.66) << 1.0 << 1.0 << 0.0 << QPoint(-123, 57) << QList<Text>{};
        // 20.04 mm is past 20 but rounds to 200 tenths and is still proposed. The next row's 20.06
        // would round to 201 and is refused, and its good vertical offset of 0 is dropped with it.
        QTest::newRow("the edge of the range")
            << QPointF(20.04, -20.04) << 1.0 << 1.0 << 0.0 << QPoint(200, -200) << QList<Text>{};
        QTest::newRow("beyond the range")
            << QPointF(20.06, 0) << 1.0 << 1.0 << 0.0 << none << QList<Text>{Text::ScostamentoOltre20Mm};
        // Just inside the tolerances: scales off by 0.0029 either way and a turn of 0.29 degrees
        // pass in silence, while 1.004 and -0.31 degrees in later rows each bring a remark.
        QTest::newRow("within the scale's tolerance")
            << QPointF(1, 1) << 1.0029 << 0.9971 << 0.29 << QPoint(10, 10) << QList<Text>{};
        QTest::newRow("fitted to the page")
            << QPointF(1, 1) << 0.97 << 0.97 << 0.0 << QPoint(10, 10) << QList<Text>{Text::StampaInScala};
        // One axis out of scale is enough for the remark, and it appears once, as it does when
        // both axes are off.
        QTest::newRow("stretched down only")
            << QPointF(0, 0) << 1.0 << 1.004 << 0.0 << QPoint(0, 0) << QList<Text>{Text::StampaInScala};
        QTest::newRow("turned") << QPointF(0, 0) << 1.0 << 1.0 << -0.31 << QPoint(0, 0)
                                << QList<Text>{Text::StampaRuotata};
        // The order of the remarks is part of the expectation: offset, then scale, then rotation.
        // The vertical offset of 2 mm alone would be proposed, but the horizontal -30 withdraws
        // the whole proposal.
        QTest::newRow("everything") << QPointF(-30, 2) << 1.015 << 1.0 << 1.0 << none
                                    << QList<Text>{Text::ScostamentoOltre20Mm, Text::StampaInScala,
                                                   Text::StampaRuotata};
    }
    void proposesAndRemarks()
    {
        QFETCH(QPointF, offset);
        QFETCH(double, scaleX);
        QFETCH(double, scaleY);
        QFETCH(double, rotation);
        QFETCH(QPoint, tenths);
        QFETCH(QList<Text>, remarks);
        // Filled by position: the last three values are all doubles, so swapping two of them would
        // still compile.
        const ScanAlignment::Measure m{offset, scaleX, scaleY, rotation};
        QCOMPARE(ScanAlignment::proposedTenths(m).value_or(QPoint(9999, 9999)), tenths);
        const QStringList said = ScanAlignment::remarks(m);
        // A mismatch leaves the test here, so the loop below can use one index for both lists. It
        // compares the text before the first place marker, because the figures after it vary.
        QCOMPARE(said.size(), remarks.size());
        // Each remark is its text with the figures in.
        for (qsizetype i = 0; i < said.size(); ++i)
            QVERIFY2(said[i].startsWith(Texts::get(remarks[i]).section(u'%', 0, 0)), qPrintable(said[i]));
    }

    // The line for scripts keeps a point for decimals in any region.
    void theLineHasAPoint()
    {
        // German writes a decimal comma, so a line formatted through the default locale would fail
        // the comparison.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Chosen for the rounding: -1.256 gives -1.26 at two decimals, and -0.0004 gives 0.000 at
        // three, with no minus sign left on the zero.
        const ScanAlignment::Measure m{QPointF(-1.256, 0.004), 0.97, 1.015, -0.0004};
        QCOMPARE(ScanAlignment::measureLine(m),
                 u"offset-x -1.26 offset-y 0.00 scale-x 0.9700 scale-y 1.0150 rotation 0.000"_s);
        // The default locale holds for the whole process, so Italian is set again for the cases
        // that follow.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    }

    // Pictures that are not a whole calibration page give the message and no measure.
    void refusesWhatIsNoCalibrationPage_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QString>("problem"); // empty: one of the refusals
        // The test function measures these pictures at 200 dpi and with margins of 4 mm, both
        // written out there again; a change here has to be made there too.
        constexpr double dpi = 200;
        const double perMm = dpi / 25.4;
        PrintedPage page;
        page.marginsMm = QPointF(4, 4);
        const QImage whole = calibrationScan(page, dpi);

        // A new QImage has undefined pixels, so it is filled before use.
        QImage blank(whole.size(), QImage::Format_Grayscale8);
        blank.fill(Qt::white);
        QTest::newRow("blank paper") << blank << marksMissing(0);

        // The copy shares its pixels with the whole page until the painter writes to it, so the
        // original stays intact for the rows further down.
        QImage covered = whole;
        {
            // A thumb over the bottom-right mark.
            QPainter painter(&covered);
            // On the picture a mark stands at its nominal place plus the 4 mm margin. The sum is
            // in millimetres and turned into pixels only when drawing; the white square reaches 8
            // mm to each side of the mark's centre.
            const QPointF mark(PrinterAlignment::MarkMm[3][0] + 4, PrinterAlignment::MarkMm[3][1] + 4);
            painter.fillRect(QRectF((mark - QPointF(8, 8)) * perMm, QSizeF(16, 16) * perMm), Qt::white);
        }
        // The picture is added after the block above has ended its painter, so no painter is still
        // active on it when it is copied into the row.
        QTest::newRow("a mark covered") << covered << marksMissing(3);

        // Scanned upside down: the marks are there, but not in their pattern.
        QTest::newRow("upside down") << whole.mirrored(true, true) << QString();

        // Only the top of the page was scanned.
        QTest::newRow("cut short") << whole.copy(0, 0, whole.width(), int(80 * perMm)) << marksMissing(2);

        // A sheet of dots the marks' size scattered at random: another picture.
        QImage dots(whole.size(), QImage::Format_Grayscale8);
        dots.fill(Qt::white);
        {
            QPainter painter(&dots);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            // The fixed seed repeats the same dots from run to run. Another standard library may
            // still place them differently, since the distributions' results are not laid down,
            // and the row therefore accepts either refusal.
            std::mt19937 random(7);
            std::uniform_real_distribution<double> across(10, 200);
            std::uniform_real_distribution<double> down(10, 150);
            for (int i = 0; i < 40; ++i)
                painter.drawEllipse(QPointF(across(random), down(random)) * perMm, 2.5 * perMm, 2.5 * perMm);
        }
        QTest::newRow("random dots") << dots << QString();

        // The marks where they belong, but one pushed 2 mm off its place: a
        // folded page, or a picture made to look like one.
        QImage folded = whole;
        {
            QPainter painter(&folded);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            // The first mark's place on the picture, margin included as for the covered mark.
            const QPointF mark(PrinterAlignment::MarkMm[0][0] + 4, PrinterAlignment::MarkMm[0][1] + 4);
            painter.setBrush(Qt::white);
            // White goes first and wide enough: the moved dot reaches 2 + 2.5 = 4.5 mm from the
            // old centre, inside the 6 mm cleared. Without this the old and new dots would run
            // together into one longer blot.
            painter.drawEllipse(mark * perMm, 6 * perMm, 6 * perMm);
            painter.setBrush(Qt::black);
            painter.drawEllipse((mark + QPointF(2, 0)) * perMm, 2.5 * perMm, 2.5 * perMm);
        }
        // No mark is missing here, so the message must be the one about the pattern and not a
        // count.
        QTest::newRow("a mark off its place") << folded << Texts::get(Text::SegniNonCorrispondono);
    }
    void refusesWhatIsNoCalibrationPage()
    {
        QFETCH(QImage, picture);
        QFETCH(QString, problem);
        // Resolution and margins repeat those the pictures were drawn with, so a refusal comes
        // from the picture itself and not from a wrong setting.
        const ScanAlignment::Finding found = ScanAlignment::measure(scanOfPicture(picture, 200), QPointF(4, 4));
        QVERIFY(!found.measure);
        // An empty expectation leaves open which refusal comes: the marks do not fit their
        // pattern, or too few were counted. The count is not foreseen, so only the text before its
        // place marker is compared.
        if (problem.isEmpty()) {
            const QString counted = Texts::get(Text::SegniRiferimentoMancanti).section(u'%', 0, 0);
            QVERIFY2(found.problem == Texts::get(Text::SegniNonCorrispondono) || found.problem.startsWith(counted),
                     qPrintable(found.problem));
        } else {
            QCOMPARE(found.problem, problem);
        }
    }

    // The files a scanner writes: PNG and JPEG at the resolution they carry,
    // PDF at its page's size; each measured as the picture was.
    void readsTheScannersFiles_data()
    {
        // The name serves twice, as the format the file is written in and as the ending of its
        // path.
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<double>("dpi");
        QTest::newRow("png, 300 dpi") << QByteArray("png") << 300.0;
        QTest::newRow("jpeg, 150 dpi") << QByteArray("jpeg") << 150.0;
        QTest::newRow("pdf, 200 dpi") << QByteArray("pdf") << 200.0;
    }
    void readsTheScannersFiles()
    {
        QFETCH(QByteArray, format);
        QFETCH(double, dpi);
        PrintedPage page;
        page.marginsMm = QPointF(3, 5);
        page.shiftMm = QPointF(-1.7, 2.3);
        page.cheapScanner = true;
        QTemporaryDir dir;
        const QString path = dir.filePath(u"scan."_s + QString::fromLatin1(format));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(scanFile(calibrationScan(page, dpi), format.constData(), dpi));
        // Closing writes out what is still buffered; otherwise the reader below could find an
        // incomplete file.
        file.close();
        // The resolution is not handed over, so it has to come from the file. Were 300 dpi taken
        // for 150, every distance would double, and the offset and scale checks below would fail.
        const ScanAlignment::ScanResult read = ScanAlignment::readScan(path);
        QVERIFY2(read.scan, qPrintable(read.problem));
        // The margins are not in the file either and are given from the page that was drawn.
        const ScanAlignment::Finding found = ScanAlignment::measure(*read.scan, page.marginsMm);
        QVERIFY2(found.measure, qPrintable(found.problem));
        QVERIFY2(std::abs(found.measure->offsetMm.x() - page.shiftMm.x()) <= 0.2,
                 qPrintable(ScanAlignment::measureLine(*found.measure)));
        QVERIFY2(std::abs(found.measure->offsetMm.y() - page.shiftMm.y()) <= 0.2,
                 qPrintable(ScanAlignment::measureLine(*found.measure)));
        QVERIFY(std::abs(found.measure->scaleX - 1) <= 0.001);
    }

    // The calibration page as the program writes it to a PDF file, read back
    // as if it were its own scan: every mark where it belongs.
    void thePageWrittenIsFoundTrue()
    {
        // The folder and the file in it are removed when this goes out of scope, also when a check
        // fails and leaves early.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"calibration.pdf"_s);
        QVERIFY(PrinterAlignment::writeCalibrationPdf(path, u"Allineamento stampante"_s));
        const ScanAlignment::ScanResult read = ScanAlignment::readScan(path);
        QVERIFY2(read.scan, qPrintable(read.problem));
        // Zero margins: the marks are expected at their nominal distances from the page's own
        // corner.
        const ScanAlignment::Finding found = ScanAlignment::measure(*read.scan, {});
        QVERIFY2(found.measure, qPrintable(found.problem));
        const ScanAlignment::Measure &m = *found.measure;
        // Tighter than for the simulated prints, 0.05 mm against 0.2, since neither a printer nor
        // a scanner has come between the page and its picture.
        QVERIFY2(std::abs(m.offsetMm.x()) <= 0.05 && std::abs(m.offsetMm.y()) <= 0.05,
                 qPrintable(ScanAlignment::measureLine(m)));
        QVERIFY2(std::abs(m.scaleX - 1) <= 0.0005 && std::abs(m.scaleY - 1) <= 0.0005,
                 qPrintable(ScanAlignment::measureLine(m)));
        QVERIFY(std::abs(m.rotationDegrees) <= 0.02);
    }

    // Files that cannot be measured say why.
    void refusesFilesItCannotMeasure_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        PrintedPage page;
        // Used by two rows: once with its true resolution, which is too low, and once labelled 300
        // dpi.
        const QImage at100 = calibrationScan(page, 100);
        QTest::newRow("100 dpi") << scanFile(at100, "png", 100)
                                 << Texts::get(Text::ScansioneDpiInsufficienti).arg(QLocale().toString(100.0, 'f', 0));
        // Drawn at 200 dpi, a resolution other rows measure at, so that the missing figure is the
        // one reason left to refuse the file.
        const QByteArray noResolution = withoutResolution(scanFile(calibrationScan(page, 200), "png", 200));
        QTest::newRow("no resolution") << noResolution << Texts::get(Text::ScansioneSenzaRisoluzione);
        QTest::newRow("text") << QByteArray("offset-x 1 offset-y 2\n") << Texts::get(Text::ImmagineIllegibile);
        // Labelled 300 dpi so that the resolution cannot be what is refused. Half the bytes keep
        // the PNG's header but lose part of the pixels, and the answer must be that the image is
        // unreadable, not a measure of the part that survived.
        QByteArray broken = scanFile(at100, "png", 300);
        broken.truncate(broken.size() / 2);
        QTest::newRow("a cut-off png") << broken << Texts::get(Text::ImmagineIllegibile);
    }
    void refusesFilesItCannotMeasure()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        // Works on the bytes themselves, with no file name whose ending could hint at the format.
        const ScanAlignment::ScanResult read = ScanAlignment::scanOf(bytes);
        QVERIFY(!read.scan);
        QCOMPARE(read.problem, problem);
    }
};

ASSEGNI_TEST_MAIN(tst_ScanAlignment)
#include "tst_scanalignment.moc"
