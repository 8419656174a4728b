/*
 * Checks GridColumns::share() from a table: a row gives floors, contents and the available width
 * with the widths expected, and share() then also holds the result against the contents.
 */
#include "lists/GridColumns.h"
#include "support/TestMain.h"

// The columns of a grid fill it, none narrower than its content while there is room.
class TestGridColumns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void share_data()
    {
        QTest::addColumn<QList<int>>("floors");
        QTest::addColumn<QList<int>>("contents");
        QTest::addColumn<int>("available");
        QTest::addColumn<QList<int>>("widths");
        // The room is split in proportion to the floors: 600 × 100 / 400 = 150 and 600 × 300 / 400
        // = 450.
        QTest::newRow("room left, shared by width")
            << QList<int>{100, 300} << QList<int>{50, 80} << 600 << QList<int>{150, 450};
        QTest::newRow("exactly the room") << QList<int>{100, 300} << QList<int>{50, 80} << 400 << QList<int>{100, 300};
        // The first floor rises to its content before the split: 600 × 180 / 480 = 225 and 600 ×
        // 300 / 480 = 375.
        QTest::newRow("a content wider than its floor")
            << QList<int>{100, 300} << QList<int>{180, 80} << 600 << QList<int>{225, 375};
        // The raised floors 250, 300 and 100 exceed 500 by 150, which the second column can give
        // back and still hold its content.
        QTest::newRow("too wide: the surplus of the others given back")
            << QList<int>{100, 300, 100} << QList<int>{250, 100, 100} << 500 << QList<int>{250, 150, 100};
        QTest::newRow("too wide even at the contents: contents kept")
            << QList<int>{100, 100} << QList<int>{300, 250} << 400 << QList<int>{300, 250};
        // 10 / 3 leaves one pixel over, and the last column takes it.
        QTest::newRow("rounding hands out every pixel")
            << QList<int>{1, 1, 1} << QList<int>{0, 0, 0} << 10 << QList<int>{3, 3, 4};
        QTest::newRow("no column") << QList<int>{} << QList<int>{} << 300 << QList<int>{};
        QTest::newRow("nothing to share") << QList<int>{0, 0} << QList<int>{0, 0} << 300 << QList<int>{0, 0};
    }
    void share()
    {
        QFETCH(QList<int>, floors);
        QFETCH(QList<int>, contents);
        QFETCH(int, available);
        QFETCH(QList<int>, widths);
        const QList<int> shared = GridColumns::share(floors, contents, available);
        QCOMPARE(shared, widths);
        for (qsizetype i = 0; i < shared.size(); ++i)
            QVERIFY(shared[i] >= contents[i]);
    }
};

ASSEGNI_TEST_MAIN(TestGridColumns)
#include "tst_gridcolumns.moc"
