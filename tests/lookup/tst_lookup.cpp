/*
 * Checks the logic behind the lookup without opening a window: splitting field lists, searching an
 * archive by root, wording the count and computing sizes in twips. Search tests fill a temporary
 * archive, build a query with listQuery and read the result, whose status tells rows found from
 * nothing found and from failure. Where a slot has a twin ending in _data, it runs once for each
 * row of that twin.
 */
#include "lookup/Lookup.h"
#include "lookup/ui/LookupLayout.h"
#include "shell/AppState.h"
#include "support/Messages.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

#include <QFile>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The lists of the searches, by description: wildcards, accents both ways,
// quotes and blanks.
const QStringList Descriptions{
    u"Spese 10% ufficio"_s, u"Spese 10 ufficio"_s, u"Affitto_Bologna"_s,   u"AffittoXBologna"_s, u"CITTÀ DI PERÙ"_s,
    u"Città di Perù"_s,     u"L'Aquila"_s,         u"Detto \"il Moro\""_s, u"Senzaspazi"_s,      u"fornitori città"_s,
};

// The order of the fields is the order of the values in each row found: code first, then
// description, as descriptionsFound expects.
Lookup::Query listQuery(const TempArchive &a, const QString &root)
{
    Lookup::Query q;
    q.archivePath = a.path();
    q.table = u"Elenchi"_s;
    q.fields = {u"Indice"_s, u"Descrizione"_s};
    q.root = root;
    return q;
}

// Sorted, so the tests do not depend on row order. A failed search also gives an empty list, so
// callers expect at least one description or check the status instead.
QStringList descriptionsFound(const StoreResult<Lookup::Rows> &found)
{
    QStringList out;
    if (found.isDone())
        for (const QStringList &row : found.value())
            out.append(row.value(1));
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

class TestLookup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // countLabel leaves the language in English, so it is put back before each test.
    void init() { AppState::linguaCorrente = AppState::Italian; }

    // Each separator closes a part, empty or not, and the text after the last one counts only if
    // it is not empty. So "a,b,," gives one empty part at the end, where QString::split would give
    // two.
    void splitListCutsAtEverySeparator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("two fields") << u"Indice,Descrizione"_s << QStringList{u"Indice"_s, u"Descrizione"_s};
        QTest::newRow("separator first") << u",a"_s << QStringList{u""_s, u"a"_s};
        QTest::newRow("two together") << u"a,,b"_s << QStringList{u"a"_s, u""_s, u"b"_s};
        QTest::newRow("separator last adds nothing") << u"a,"_s << QStringList{u"a"_s};
        QTest::newRow("two last: one empty part") << u"a,b,,"_s << QStringList{u"a"_s, u"b"_s, u""_s};
        QTest::newRow("empty text") << u""_s << QStringList{};
        QTest::newRow("separator alone") << u","_s << QStringList{u""_s};
        QTest::newRow("one part") << u"Indice"_s << QStringList{u"Indice"_s};
    }
    void splitListCutsAtEverySeparator()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        QCOMPARE(Lookup::SplitList(text, u','), parts);
    }

    // The root is matched literally, with every letter folded, anywhere in the text.
    void rootIsMatchedLiterallyIgnoringLetterCase_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QStringList>("found");
        // As a wildcard, the percent sign would also let in Spese 10 ufficio.
        QTest::newRow("percent is itself") << u"10%"_s << QStringList{u"Spese 10% ufficio"_s};
        // As a wildcard, the underscore would also match the oXB in AffittoXBologna.
        QTest::newRow("underscore is itself") << u"o_B"_s << QStringList{u"Affitto_Bologna"_s};
        // The letter à is outside ASCII, so folding A to Z alone would miss the capitals.
        QTest::newRow("accented small finds capitals")
            << u"città"_s << QStringList{u"CITTÀ DI PERÙ"_s, u"Città di Perù"_s, u"fornitori città"_s};
        QTest::newRow("accented capitals find small")
            << u"PERÙ"_s << QStringList{u"CITTÀ DI PERÙ"_s, u"Città di Perù"_s};
        QTest::newRow("apostrophe") << u"l'aq"_s << QStringList{u"L'Aquila"_s};
        QTest::newRow("double quote") << u"\"il"_s << QStringList{u"Detto \"il Moro\""_s};
        QTest::newRow("one blank: only texts with a blank")
            << u" "_s << QStringList{u"CITTÀ DI PERÙ"_s,    u"Città di Perù"_s,     u"Detto \"il Moro\""_s,
                                     u"Spese 10 ufficio"_s, u"Spese 10% ufficio"_s, u"fornitori città"_s};
        // Expected lists follow the sort in descriptionsFound, by character code: capitals come
        // before small letters, so fornitori città is last.
        QStringList all = Descriptions;
        std::sort(all.begin(), all.end());
        QTest::newRow("empty root: every row") << u""_s << all;
    }
    void rootIsMatchedLiterallyIgnoringLetterCase()
    {
        QFETCH(QString, root);
        QFETCH(QStringList, found);
        TempArchive a;
        for (const QString &d : Descriptions)
            a.addList(d);
        QCOMPARE(descriptionsFound(Lookup::search(listQuery(a, root))), found);
    }

    // Only text columns are searched: a root that is some list's code but in
    // no description finds nothing; the codes come back as text.
    void numberColumnsTakePartInNoMatch()
    {
        TempArchive a;
        const qint32 first = a.addList(u"Uno"_s);
        a.addList(u"Due"_s);
        // Neither Uno nor Due contains a digit, so this root could match only in the Indice
        // column.
        QCOMPARE(Lookup::search(listQuery(a, QString::number(first))).status(), StoreStatus::NotFound);
        const StoreResult<Lookup::Rows> found = Lookup::search(listQuery(a, u"un"_s));
        QVERIFY(found.isDone());
        QCOMPARE(found.value(), (Lookup::Rows{{QString::number(first), u"Uno"_s}}));
    }

    // No description contains zzz, but with Indice as the only field there is no text to compare,
    // so the root excludes nothing.
    void withNoTextColumnEveryRowIsFound()
    {
        TempArchive a;
        a.addList(u"Uno"_s);
        a.addList(u"Due"_s);
        Lookup::Query q = listQuery(a, u"zzz"_s);
        q.fields = {u"Indice"_s};
        const StoreResult<Lookup::Rows> found = Lookup::search(q);
        QVERIFY(found.isDone());
        QCOMPARE(found.value().size(), 2);
    }

    // Both filters must hold. If the codes were 1, 2 and 3, the condition "Indice" >= 2 would drop
    // Spese uno and the root would drop Affitti; with the root cleared, Affitti comes back. This
    // relies on later lists getting higher codes.
    void extraConditionJoinsTheRoot()
    {
        TempArchive a;
        a.addList(u"Spese uno"_s);
        const qint32 second = a.addList(u"Spese due"_s);
        a.addList(u"Affitti"_s);
        Lookup::Query q = listQuery(a, u"spese"_s);
        q.extraCondition = u"\"Indice\" >= %1"_s.arg(second);
        QCOMPARE(descriptionsFound(Lookup::search(q)), QStringList{u"Spese due"_s});
        q.root.clear();
        QCOMPARE(descriptionsFound(Lookup::search(q)), (QStringList{u"Affitti"_s, u"Spese due"_s}));
    }

    // Failure must stay distinct from NotFound. The root u matches Uno, so the missing table,
    // column or archive is what decides. The removal comes last because the other queries need the
    // archive.
    void archiveThatCannotBeSearchedFails()
    {
        TempArchive a;
        a.addList(u"Uno"_s);
        Lookup::Query noTable = listQuery(a, u"u"_s);
        noTable.table = u"Mancante"_s;
        QCOMPARE(Lookup::search(noTable).status(), StoreStatus::Failed);
        Lookup::Query noColumn = listQuery(a, u"u"_s);
        noColumn.fields = {u"Indice"_s, u"Nome"_s};
        QCOMPARE(Lookup::search(noColumn).status(), StoreStatus::Failed);
        QVERIFY(a.remove());
        QCOMPARE(Lookup::search(listQuery(a, u"u"_s)).status(), StoreStatus::Failed);
    }

    void countLabel()
    {
        QCOMPARE(Lookup::countText(1), Expected::SelezionataUnaRiga);
        QCOMPARE(Lookup::countText(12), u"Selezionate  12 righe"_s);
        AppState::linguaCorrente = AppState::English;
        QCOMPARE(Lookup::countText(2), u"Selected  2 rows"_s);
    }

    // The first width, a tenth of the whole, is for the row number. Two fields share the rest as
    // one third and two thirds, 1800 and 3600 of 5400; three fields share it equally.
    void gridColumnsShareTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("code and description") << 6000 << 2 << QList<int>{600, 1800, 3600};
        QTest::newRow("one column takes the rest") << 6000 << 1 << QList<int>{600, 5400};
        QTest::newRow("three columns") << 6000 << 3 << QList<int>{600, 1800, 1800, 1800};
        // A tenth of 25 is 2.5 and becomes 2, while three tenths are 7.5 and become 8.
        QTest::newRow("halves to the even twip") << 25 << 2 << QList<int>{2, 8, 15};
        QTest::newRow("one column, halves") << 1005 << 1 << QList<int>{100, 904};
    }
    void gridColumnsShareTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(QList<int>, widths);
        QCOMPARE(LookupLayout::columnWidths(width, columns), widths);
    }

    // The grid is 240 narrower and 2136 lower than the window, 7200 - 240 = 6960 and 5400 - 2136 =
    // 3264; the buttons start at 5400 - 1060 = 4340.
    void controlsFollowTheWindowSize()
    {
        const LookupLayout::Placement p = LookupLayout::place(7200, 5400);
        QCOMPARE(p.griglia.size(), QSize(6960, 3264));
        QCOMPARE(p.ok.top(), 4340);
        QCOMPARE(p.ok.left(), 100);
        QCOMPARE(p.ok.width(), 3450);
        QCOMPARE(p.annulla.top(), 4340);
        QCOMPARE(p.annulla.left(), 3650);
        QCOMPARE(p.annulla.width(), 3400);
        QCOMPARE(p.avvia.left(), 5445);
        QCOMPARE(p.radice.width(), 3864);
    }

    // Below its fixed margins the formulas would give negative sizes: the
    // window keeps its minimum instead, and nothing overlaps.
    void tooSmallAWindowKeepsUsableControls()
    {
        // Unlimited, the grid's width would be 100 - 240 = -140.
        const LookupLayout::Placement p = LookupLayout::place(100, 100);
        QCOMPARE(p.griglia, LookupLayout::place(LookupLayout::MinimumWidth, LookupLayout::MinimumHeight).griglia);
        for (const QRect &r : {p.radice, p.avvia, p.griglia, p.ok, p.annulla})
            QVERIFY(r.width() > 300 && r.height() > 300);
        // QRect::right is left + width - 1, so neighbours may touch but not share a point.
        QVERIFY(p.radice.right() < p.avvia.left());
        QVERIFY(p.griglia.bottom() < p.ok.top());
        QVERIFY(p.ok.right() < p.annulla.left());
    }
};

ASSEGNI_TEST_MAIN(TestLookup)
#include "tst_lookup.moc"
