#include "shell/ui/ScreenTwips.h"
#include "support/TestMain.h"

class TestScreenTwips : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A length goes to the nearest pixel, a half away from zero, the same way
    // on either side of zero, so that every window drawn from a design agrees.
    void lengths_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("nothing") << 0 << 0;
        QTest::newRow("just under half a pixel") << 7 << 0;
        QTest::newRow("just over half a pixel") << 8 << 1;
        QTest::newRow("one pixel") << 15 << 1;
        QTest::newRow("a column's width, rounded up") << 400 << 27;
        QTest::newRow("a column's width, rounded down") << 3002 << 200;
        QTest::newRow("another width, rounded up") << 1300 << 87;
        QTest::newRow("a negative offset") << -8 << -1;
        QTest::newRow("a small negative offset") << -7 << 0;
    }
    void lengths()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(ScreenTwips::toPixels(twips), pixels);
    }

    void rectangles()
    {
        QCOMPARE(ScreenTwips::toPixels(QRect(120, 150, 1050, 255)), QRect(8, 10, 70, 17));
        QCOMPARE(ScreenTwips::toPixels(QRect(-8, 22, 23, 1)), QRect(-1, 1, 2, 0));
    }
};

ASSEGNI_TEST_MAIN(TestScreenTwips)
#include "tst_screentwips.moc"
