#include "printing/SaneScanner.h"
#include "shell/Texts.h"
#include "support/SaneTestScanner.h"
#include "support/TestMain.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// The scanners of SANE, on its test backend: a scanner that gives a plain
// picture of the size and kind its configuration says.
class tst_SaneScanner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsTheScannersAttached()
    {
        if (!SaneTestScanner::inProcessOfItsOwn())
            return;
        const SaneTestScanner scanner({u"number_of_devices 2"_s});
        QVERIFY(scanner.ok());
        const QList<SaneScanner::Device> found = SaneScanner::devices();
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].name, u"test:0"_s);
        QCOMPARE(found[1].name, u"test:1"_s);
        QVERIFY(!found[0].label.isEmpty());
    }

    void noScannerAttached()
    {
        if (!SaneTestScanner::inProcessOfItsOwn())
            return;
        const SaneTestScanner scanner({}, false);
        QVERIFY(scanner.ok());
        QCOMPARE(SaneScanner::devices().size(), 0);
        // A backend that is not there.
        const ScanAlignment::ScanResult taken = SaneScanner::acquire(u"nosuchscanner:0"_s);
        QVERIFY(!taken.scan);
        QVERIFY2(taken.problem.startsWith(Texts::get(Text::ScannerNonHaAcquisito)), qPrintable(taken.problem));
    }

    // Every form the scanner can send its picture in becomes the same grey
    // picture, at the resolution asked for, of the glass's size.
    void takesThePicture_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<int>("level"); // of every pixel
        const QString white = u"test-picture \"Solid white\""_s;
        QTest::newRow("8 bits, black") << QStringList{u"depth 8"_s} << 0;
        QTest::newRow("8 bits, white") << QStringList{u"depth 8"_s, white} << 255;
        QTest::newRow("16 bits, black") << QStringList{u"depth 16"_s} << 0;
        QTest::newRow("16 bits, white") << QStringList{u"depth 16"_s, white} << 255;
        QTest::newRow("1 bit, black") << QStringList{u"depth 1"_s} << 0;
        QTest::newRow("1 bit, white") << QStringList{u"depth 1"_s, white} << 255;
        // A scanner left in colour is asked for grey.
        QTest::newRow("left in colour") << QStringList{u"mode Color"_s, white} << 255;
    }
    void takesThePicture()
    {
        if (!SaneTestScanner::inProcessOfItsOwn())
            return;
        QFETCH(QStringList, settings);
        QFETCH(int, level);
        const SaneTestScanner scanner(settings);
        QVERIFY(scanner.ok());
        const ScanAlignment::ScanResult taken = SaneScanner::acquire(u"test:0"_s, 300);
        QVERIFY2(taken.scan, qPrintable(taken.problem));
        const ScanAlignment::Scan &scan = *taken.scan;
        QCOMPARE(scan.pixelsPerMm, 300 / 25.4);
        // The test scanner's glass is 80 mm by 100 mm.
        QVERIFY2(qAbs(scan.picture.width() / scan.pixelsPerMm - 80) < 1,
                 qPrintable(QString::number(scan.picture.width())));
        QVERIFY2(qAbs(scan.picture.height() / scan.pixelsPerMm - 100) < 1,
                 qPrintable(QString::number(scan.picture.height())));
        const QImage grey = scan.picture.convertToFormat(QImage::Format_Grayscale8);
        for (const QPoint &at :
             {QPoint(0, 0), QPoint(grey.width() - 1, grey.height() - 1), QPoint(grey.width() / 2, grey.height() / 3)})
            QCOMPARE(int(grey.pixelColor(at).red()), level);
    }

    // A scanner that cannot scan as fine as a measure needs is told apart
    // from a page without marks.
    void tooCoarseAScanner()
    {
        if (!SaneTestScanner::inProcessOfItsOwn())
            return;
        const SaneTestScanner scanner({u"resolution_max 100.0"_s});
        QVERIFY(scanner.ok());
        const ScanAlignment::ScanResult taken = SaneScanner::acquire(u"test:0"_s, 300);
        QVERIFY(!taken.scan);
        QCOMPARE(taken.problem, Texts::get(Text::ScansioneDpiInsufficienti).arg(u"100"_s));
    }
};

ASSEGNI_TEST_MAIN(tst_SaneScanner)
#include "tst_sanescanner.moc"
