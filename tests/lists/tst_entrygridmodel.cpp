/*
 * Checks how the grid's model passes from one list of rows to the next without losing the row
 * chosen in the view. A list of keys is turned into rows, shown in a real table view and refreshed
 * with a second list; then the texts, the resets and the selection are compared. The expected
 * texts come from the same row builder as the input, so both follow one numbering.
 */
#include "lists/ui/EntryGridModel.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Rows named by their keys: key k has the payee "Pk" unless `changed` holds
// it, and the order numbers run 1, 2, 3 ... in the order given.
QList<EntryGridModel::Row> rowsOf(const QList<qint32> &keys, const QList<qint32> &changed = {})
{
    QList<EntryGridModel::Row> out;
    int ordinale = 0;
    for (qint32 k : keys) { // a few rows
        EntryGridModel::Row r;
        r.key = k;
        // The number follows the position, not the key: keys 3, 1, 2 get 1, 2, 3. A deletion
        // therefore changes the numbers of the rows after it, even where the payee stays the same.
        r.ordinale = ++ordinale;
        r.cells.intestazione = (changed.contains(k) ? u"Q%1"_s : u"P%1"_s).arg(k);
        r.cells.importo = u"1,00"_s;
        out.append(r);
    }
    return out;
}

// What the grid shows, a row a line: order number and payee.
QStringList shown(const QAbstractItemModel &model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out.append(model.index(r, EntryGridModel::Ordinale).data().toString() + u' ' +
                   model.index(r, EntryGridModel::Intestazione).data().toString());
    return out;
}

// Builds the same lines without going through the model: keys 1 and 3 with 3 changed give "1 P1"
// and "2 Q3".
QStringList expectedShown(const QList<qint32> &keys, const QList<qint32> &changed)
{
    QStringList out;
    for (const EntryGridModel::Row &r : rowsOf(keys, changed))
        out.append(QString::number(r.ordinale) + u' ' + r.cells.intestazione);
    return out;
}

} // namespace

class TestEntryGridModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows removed, changed or added at the end are handled in place and keep the selection. An
    // emptied list, a repeated key, a new order or many scattered removals set the rows anew.
    void refreshKeepsTheRowChosen_data()
    {
        QTest::addColumn<QList<qint32>>("before");
        QTest::addColumn<QList<qint32>>("after");
        QTest::addColumn<QList<qint32>>("changed");
        QTest::addColumn<qint32>("chosen");  // the key highlighted before
        QTest::addColumn<bool>("reset");     // whether the rows are set anew
        QTest::addColumn<qint32>("stillOn"); // the key highlighted after; 0 for none

        using L = QList<qint32>;
        QTest::newRow("added at the end") << L{1, 2, 3} << L{1, 2, 3, 4} << L{} << 2 << false << 2;
        QTest::newRow("several added at the end") << L{1, 2, 3} << L{1, 2, 3, 4, 5, 6} << L{} << 3 << false << 3;
        QTest::newRow("one before the chosen deleted") << L{1, 2, 3, 4} << L{2, 3, 4} << L{} << 3 << false << 3;
        QTest::newRow("the chosen deleted") << L{1, 2, 3} << L{1, 3} << L{} << 2 << false << 0;
        // Keys 2 and 4 go and 5 comes: key 3 moves from the third row to the second, and the
        // selection has to move with it.
        QTest::newRow("deleted and added") << L{1, 2, 3, 4} << L{1, 3, 5} << L{} << 3 << false << 3;
        QTest::newRow("the chosen changed") << L{1, 2, 3} << L{1, 2, 3} << L{2} << 2 << false << 2;
        QTest::newRow("others changed") << L{1, 2, 3, 4} << L{1, 2, 3, 4} << L{1, 4} << 3 << false << 3;
        QTest::newRow("all deleted") << L{1, 2} << L{} << L{} << 1 << true << 0;
        // With key 2 there twice, a key no longer names a single row.
        QTest::newRow("a key repeated by another program") << L{1, 2, 3} << L{1, 2, 2, 3} << L{} << 1 << true << 0;
        QTest::newRow("reordered by another program") << L{1, 2, 3} << L{3, 1, 2} << L{} << 1 << true << 0;
        // Every other row gone: many runs, read anew rather than one move each.
        QTest::newRow("many scattered deletions")
            << L{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}
            << L{2, 4, 6, 8, 10, 12, 14, 16, 18, 20} << L{} << 4 << true << 0;
    }
    void refreshKeepsTheRowChosen()
    {
        QFETCH(QList<qint32>, before);
        QFETCH(QList<qint32>, after);
        QFETCH(QList<qint32>, changed);
        QFETCH(qint32, chosen);
        QFETCH(bool, reset);
        QFETCH(qint32, stillOn);

        EntryGridModel model;
        QTableView view;
        // A real view is needed because its selection follows the model's row signals, and a reset
        // clears it.
        view.setModel(&model);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setSelectionMode(QAbstractItemView::SingleSelection);
        model.setRows(rowsOf(before));
        view.selectRow(model.rowOf(chosen));
        // Made after setRows, so that it counts only what refresh emits.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        model.refresh(rowsOf(after, changed));

        // An empty list still shows one row with blank cells, which reads as the lone space
        // between two empty texts.
        QCOMPARE(shown(model), after.isEmpty() ? QStringList{u" "_s} : expectedShown(after, changed));
        QCOMPARE(resets.size() > 0, reset);
        const QModelIndexList selected = view.selectionModel()->selectedRows();
        if (stillOn == 0) // gone with its check, or set anew: the window chooses again by key
            return;
        QCOMPARE(selected.size(), 1);
        // Compared by key, since the row number may have changed.
        QCOMPARE(model.at(selected.first().row()).key, stillOn);
        // The current cell is kept apart from the selection, so it is checked as well.
        QCOMPARE(view.currentIndex().row(), selected.first().row());
    }

    // Equal rows must not even be reported as changed, though they arrive in newly built objects.
    void refreshOfTheSameRowsSaysNothing()
    {
        EntryGridModel model;
        model.setRows(rowsOf({1, 2, 3}));
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.refresh(rowsOf({1, 2, 3}));
        // No count can be negative, so a sum of zero means that none of the four signals came.
        QCOMPARE(changes.size() + inserts.size() + removals.size() + resets.size(), 0);
    }
};

ASSEGNI_TEST_MAIN(TestEntryGridModel)
#include "tst_entrygridmodel.moc"
