/*
 * Checks which page a printer gets for a sheet: the sheet's own size where custom sizes are
 * allowed and the limits hold it, otherwise the printer's chosen paper, here A4. The rows give
 * paper, sheet and expected page to a single comparison in millimetres.
 */
#include "printing/PrinterPaper.h"
#include "support/TestMain.h"

// Lets the type travel through QVariant, which the table's columns need.
Q_DECLARE_METATYPE(PrinterPaper)

class TestPrinterPaper : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pageForSheet_data()
    {
        QTest::addColumn<PrinterPaper>("paper");
        QTest::addColumn<QSizeF>("sheet");
        QTest::addColumn<QSizeF>("page");
        const QPageSize a4(QPageSize::A4);
        const QSizeF a4mm(210, 297);
        const QSizeF sheet(300, 367);
        QTest::newRow("no custom sizes: the chosen paper") << PrinterPaper{a4, false, {}, {}} << sheet << a4mm;
        QTest::newRow("custom sizes that hold the sheet")
            << PrinterPaper{a4, true, {10, 10}, {1000, 1000}} << sheet << sheet;
        QTest::newRow("on the largest size itself") << PrinterPaper{a4, true, {}, {300, 367}} << sheet << sheet;
        // Both sides are over here, 300 against 216 and 367 against 356; the next row exceeds the
        // width alone, by 1 mm.
        QTest::newRow("too tall for the largest") << PrinterPaper{a4, true, {}, {216, 356}} << sheet << a4mm;
        QTest::newRow("too wide for the largest") << PrinterPaper{a4, true, {}, {299, 2000}} << sheet << a4mm;
        QTest::newRow("below the smallest") << PrinterPaper{a4, true, {100, 400}, {1000, 1000}} << sheet << a4mm;
        QTest::newRow("no largest known") << PrinterPaper{a4, true, {}, {}} << sheet << a4mm;
        QTest::newRow("a sheet of no height") << PrinterPaper{a4, true, {}, {1000, 1000}} << QSizeF(300, 0) << a4mm;
    }
    void pageForSheet()
    {
        QFETCH(PrinterPaper, paper);
        QFETCH(QSizeF, sheet);
        QFETCH(QSizeF, page);
        // The leading :: reaches the free function, which the slot of the same name hides.
        const QSizeF got = ::pageForSheet(sheet, paper).size(QPageSize::Millimeter);
        QVERIFY2(qAbs(got.width() - page.width()) < 0.01 && qAbs(got.height() - page.height()) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2").arg(got.width()).arg(got.height())));
    }
};

ASSEGNI_TEST_MAIN(TestPrinterPaper)
#include "tst_printerpaper.moc"
