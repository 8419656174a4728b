/*
 * Checks the archive's tables against two engines, a SQLite file and a PostgreSQL server, chiefly
 * their columns, the values they refuse, the keys they give out and how they are created. Tests
 * that need stored data build their own TempArchive, fill or damage it with plain SQL, then run
 * the code under test through an ArchiveConnection on the same path. Where the engines differ, the
 * expected result is taken from onServer(), so one test states both behaviours. Questions to the
 * user are answered by a ScriptedPrompt, which has to be given its expectation before the call
 * that asks. The one state shared between tests is the program's current language, which is set
 * again before each of them.
 */
#include "archive/ArchiveConnection.h"
#include "archive/Schema.h"
#include "layouts/LayoutStore.h"
#include "lists/EntryStore.h"
#include "lists/ListStore.h"
#include "shell/AppState.h"
#include "shell/Texts.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/TestServer.h"

#include <QFile>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <memory>
#include <thread>

namespace {

// The columns as the engine's own catalogue lists them.
QStringList columnsOnDisk(const TempArchive &a, const QString &table)
{
    // Both queries take the table name as their one bound value and give one name per row in table
    // order, so callers compare the same list on either engine. The limit to current_schema()
    // keeps out the columns of a table with the same name in another schema. A table that does not
    // exist gives an empty list, not an error.
    const QString sql = a.onServer() ? QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                                                      "table_schema = current_schema() AND table_name = ? "
                                                      "ORDER BY ordinal_position")
                                     : QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid");
    QStringList names;
    for (const QVariant &v : a.column(sql, {table}))
        names.append(v.toString());
    return names;
}

// Puts the table name between two texts of the current language, so the language has to be set
// before this is called.
QString replaceQuestion(const QString &table)
{
    return Texts::get(Text::TabellaEsistente) + QStringLiteral(" '") + table + QStringLiteral("' ") +
           Texts::get(Text::TabellaSostituita);
}

// Indice is left out so that the engine makes the key. The eight places are bound in the order of
// the columns named here, which the entry lambda in the data function has to follow.
const QString EntryInsert = QStringLiteral("INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, \"Città\", "
                                           "Intestazione, Firma, Causa) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the one without the ending. There are no fields, so nothing made by one test reaches the
// next through this object.
class TestSchema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row. It undoes the
    // switch to English made by englishQuestionUsesEnglishRows, whatever order the tests run in.
    void init() { AppState::linguaCorrente = AppState::Italian; }

    void tablesHaveTheirColumnsInOrder()
    {
        TempArchive a;
        // The parentheses around the braced list are needed: the preprocessor would otherwise take
        // its commas as separators between the macro's arguments.
        QCOMPARE(columnsOnDisk(a, QStringLiteral("Elenchi")),
                 (QStringList{QStringLiteral("Indice"), QStringLiteral("Descrizione")}));
        QCOMPARE(columnsOnDisk(a, QStringLiteral("DettaglioElenco")),
                 (QStringList{QStringLiteral("Indice"), QStringLiteral("Elenco"), QStringLiteral("Ordinale"),
                              QStringLiteral("Importo"), QStringLiteral("Data"), QStringLiteral("Città"),
                              QStringLiteral("Intestazione"), QStringLiteral("Firma"), QStringLiteral("Causa")}));
        const QStringList layout = columnsOnDisk(a, QStringLiteral("TipiAssegni"));
        // The count and the fixed places work together. The first nine names cover indexes 0 to 8,
        // and 18 and 39 pin places further on, so a column slipped in at index 10, say, moves
        // TipoAnno to 19 and makes the count 41.
        QCOMPARE(layout.size(), 40);
        QCOMPARE(
            layout.mid(0, 9),
            (QStringList{QStringLiteral("Indice"), QStringLiteral("Descrizione"), QStringLiteral("NumeroAssegni"),
                         QStringLiteral("AltezzaAssegno"), QStringLiteral("Pretestata"), QStringLiteral("UnitàMisura"),
                         QStringLiteral("FirmaX"), QStringLiteral("FirmaY"), QStringLiteral("FirmaLarghezza")}));
        QCOMPARE(layout.at(18), QStringLiteral("TipoAnno"));
        QCOMPARE(layout.at(39), QStringLiteral("BisCausaLarghezza"));
    }

    // The archive itself refuses what the column types refuse.
    void engineRefusesWhatTheTypesRefuse_data()
    {
        // The names and types declared here have to match the QFETCH lines of the test, and each
        // row has to stream its values in this order.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("accepted");
        const QDate d(1997, 3, 5);
        // Elenco is 1 in each of these rows although the new archive holds no list, so the
        // accepted rows also show that an entry can be stored without its list being there.
        const auto entry = [&](QVariant ordinale, QVariant importo, QVariant data, QVariant citta, QVariant payee,
                               QVariant firma, QVariant causa) {
            return QVariantList{1, ordinale, importo, data, citta, payee, firma, causa};
        };
        // A null variant is bound as SQL NULL, while an empty QStringLiteral is bound as a text of
        // no characters. The rows rely on the difference: an empty payee is accepted and a missing
        // one refused.
        const QVariant null = QVariant(QMetaType(QMetaType::QString));
        // Gives 1997-03-05. The row with 05/03/1997 names the same day, so its refusal is due to
        // the form alone.
        const QString day = d.toString(Qt::ISODate);
        // Signature and cause may be NULL, unlike date, city and payee, which have refused rows of
        // their own below. The amount is in whole ten-thousandths, so 125000 stands for 12.50.
        QTest::newRow("a good check") << EntryInsert
                                      << entry(1, 125000, day, QStringLiteral("Roma"), QStringLiteral("Rossi"), null,
                                               null)
                                      << true;
        QTest::newRow("empty city and payee are texts")
            << EntryInsert
            << entry(1, 0, day, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")) << true;
        // The rows about limits change one value and keep the others acceptable, so a refusal can
        // come only from the value named. Here 30 characters pass and the next row's 31 do not.
        QTest::newRow("30-character city")
            << EntryInsert << entry(1, 0, day, QString(30, u'c'), QStringLiteral("R"), null, null) << true;
        QTest::newRow("31-character city")
            << EntryInsert << entry(1, 0, day, QString(31, u'c'), QStringLiteral("R"), null, null) << false;
        QTest::newRow("51-character payee")
            << EntryInsert << entry(1, 0, day, QStringLiteral("R"), QString(51, u'p'), null, null) << false;
        // An emoji is one character to both engines, though two UTF-16 units.
        const auto emoji = [](int n) { return QStringLiteral("\U0001F600").repeated(n); };
        // Fifty emoji are 100 UTF-16 units, so a limit measured with QString::size() would wrongly
        // refuse this row.
        QTest::newRow("payee of 50 emoji")
            << EntryInsert << entry(1, 0, day, QStringLiteral("R"), emoji(50), null, null) << true;
        QTest::newRow("payee of 51 emoji")
            << EntryInsert << entry(1, 0, day, QStringLiteral("R"), emoji(51), null, null) << false;
        QTest::newRow("21-character cause")
            << EntryInsert << entry(1, 0, day, QStringLiteral("R"), QStringLiteral("R"), null, QString(21, u'c'))
            << false;
        QTest::newRow("missing payee") << EntryInsert << entry(1, 0, day, QStringLiteral("R"), null, null, null)
                                       << false;
        QTest::newRow("missing city") << EntryInsert << entry(1, 0, day, null, QStringLiteral("R"), null, null)
                                      << false;
        QTest::newRow("missing date") << EntryInsert
                                      << entry(1, 0, null, QStringLiteral("R"), QStringLiteral("R"), null, null)
                                      << false;
        // The form is right but February has no 30th day, so a check of the pattern alone would
        // let this through.
        QTest::newRow("not a calendar date")
            << EntryInsert
            << entry(1, 0, QStringLiteral("1997-02-30"), QStringLiteral("R"), QStringLiteral("R"), null, null) << false;
        QTest::newRow("date in another form")
            << EntryInsert
            << entry(1, 0, QStringLiteral("05/03/1997"), QStringLiteral("R"), QStringLiteral("R"), null, null) << false;
        QTest::newRow("16-bit Ordinale at its top")
            << EntryInsert << entry(32767, 0, day, QStringLiteral("R"), QStringLiteral("R"), null, null) << true;
        QTest::newRow("16-bit Ordinale beyond")
            << EntryInsert << entry(32768, 0, day, QStringLiteral("R"), QStringLiteral("R"), null, null) << false;
        // Refused by a file. On a server 1.5 becomes 2 and is stored, which the test marks as an
        // expected failure for this row by its name, so the two strings have to stay the same.
        QTest::newRow("amount with a binary fraction")
            << EntryInsert << entry(1, 1.5, day, QStringLiteral("R"), QStringLiteral("R"), null, null) << false;
        // A list's description may not be empty, whereas the city and payee of an entry may.
        QTest::newRow("empty list description") << QStringLiteral("INSERT INTO Elenchi (Descrizione) VALUES (?)")
                                                << QVariantList{QStringLiteral("")} << false;
        QTest::newRow("missing list description")
            << QStringLiteral("INSERT INTO Elenchi (Descrizione) VALUES (?)") << QVariantList{null} << false;
        QTest::newRow("list key at the top of 32 bits")
            << QStringLiteral("INSERT INTO Elenchi (Indice, Descrizione) VALUES (?, ?)")
            << QVariantList{2147483647, QStringLiteral("d")} << true;
        // The 1 is widened to 64 bits before the shift, giving 2147483648. Shifted as a 32-bit int
        // it would not give that value, and the row would test something else.
        QTest::newRow("list key beyond 32 bits")
            << QStringLiteral("INSERT INTO Elenchi (Indice, Descrizione) VALUES (?, ?)")
            << QVariantList{qint64(1) << 31, QStringLiteral("d")} << false;
        QTest::newRow("101-character list description")
            << QStringLiteral("INSERT INTO Elenchi (Descrizione) VALUES (?)") << QVariantList{QString(101, u'd')}
            << false;
    }
    void engineRefusesWhatTheTypesRefuse()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(bool, accepted);
        // A new archive for each data row, so a key or order number stored by one row cannot make
        // another fail.
        TempArchive a;
        // A server converts a bound number to its column's type on the way in,
        // before any check can see it: a fraction a program binds is rounded.
        // This program binds whole ten-thousandths only.
        if (a.onServer())
            QEXPECT_FAIL("amount with a binary fraction", "the server's bigint column rounds the fraction away",
                         Continue);
        // On a server the expected failure applies to this comparison. Should the server begin to
        // refuse the fraction, Qt Test reports an unexpected pass and the test fails, which shows
        // that the exception is no longer needed.
        QCOMPARE(a.tryExec(sql, values), accepted);
    }

    void layoutColumnsKeepTheirRanges()
    {
        TempArchive a;
        LayoutRecord l = TempArchive::sampleLayout(QStringLiteral("Banca"));
        // The row has to exist before the updates: an UPDATE that matches no row succeeds without
        // trying any check, and its key is what each statement below aims at.
        const qint32 key = a.addLayout(l);
        // One above the top of 16 bits, 32767; the next line tries one below the bottom, -32768.
        QVERIFY(!a.tryExec(QStringLiteral("UPDATE TipiAssegni SET NumeroAssegni = ? WHERE Indice = ?"), {32768, key}));
        QVERIFY(!a.tryExec(QStringLiteral("UPDATE TipiAssegni SET Pretestata = ? WHERE Indice = ?"), {-32769, key}));
        QVERIFY(!a.tryExec(QStringLiteral("UPDATE TipiAssegni SET \"CittàX\" = ? WHERE Indice = ?"),
                           {qint64(1) << 31, key}));
        QVERIFY(!a.tryExec(QStringLiteral("UPDATE TipiAssegni SET \"UnitàMisura\" = ? WHERE Indice = ?"),
                           {QStringLiteral("10"), key}));
        QVERIFY(!a.tryExec(QStringLiteral("UPDATE TipiAssegni SET Descrizione = ? WHERE Indice = ?"),
                           {QStringLiteral(""), key}));
        // The lowest 32-bit value is accepted. It is written as a subtraction because 2147483648
        // does not fit an int, so putting a minus before it would give a wider type.
        QVERIFY(a.tryExec(QStringLiteral("UPDATE TipiAssegni SET \"CittàX\" = ? WHERE Indice = ?"),
                          {-2147483647 - 1, key}));
    }

    void replacingAnExistingTableAsksFirst()
    {
        TempArchive a;
        a.addList(QStringLiteral("Stipendi"), {TempArchive::entry(10000, QDate(2024, 1, 5), QStringLiteral("Rossi"))});
        ScriptedPrompt prompt;
        {
            prompt.expectMessage(replaceQuestion(QStringLiteral("Elenchi")), QStringLiteral("Stampa assegni"),
                                 MsgIcon::None, MsgButtons::YesNoDefaultNo, MsgAnswer::No);
            ArchiveConnection archive(a.path());
            // Answering No still returns true: keeping the old table is a valid outcome, not a
            // failure. The list read back afterwards shows that nothing was replaced.
            QVERIFY(CreateListTable(archive));
        }
        QCOMPARE(a.column(QStringLiteral("SELECT Descrizione FROM Elenchi")), QVariantList{QStringLiteral("Stipendi")});

        // Yes leaves an empty table with exactly the columns, even one that had others.
        a.exec(QStringLiteral("DROP TABLE DettaglioElenco"));
        // A table with the right name and a wrong column. Yes has to drop it and make it anew,
        // since emptying it would leave Strana in place and fail the comparison of columns below.
        a.exec(QStringLiteral("CREATE TABLE DettaglioElenco (Strana TEXT)"));
        a.exec(QStringLiteral("INSERT INTO DettaglioElenco VALUES ('x')"));
        prompt.expectMessage(replaceQuestion(QStringLiteral("DettaglioElenco")), QStringLiteral("Stampa assegni"),
                             MsgIcon::None, MsgButtons::YesNoDefaultNo, MsgAnswer::Yes);
        {
            ArchiveConnection archive(a.path());
            QVERIFY(CreateEntryTable(archive));
        }
        QCOMPARE(columnsOnDisk(a, QStringLiteral("DettaglioElenco")),
                 Schema::columns(QStringLiteral("DettaglioElenco")));
        QCOMPARE(a.column(QStringLiteral("SELECT count(*) FROM DettaglioElenco")), QVariantList{0});
    }

    void englishQuestionUsesEnglishRows()
    {
        TempArchive a;
        AppState::linguaCorrente = AppState::English;
        ScriptedPrompt prompt;
        // Written out in full instead of built with replaceQuestion, which would take a wrong text
        // from the same source as the program and so agree with it. The window title changes with
        // the language too.
        prompt.expectMessage(
            QStringLiteral("Selected database already contains a table  'TipiAssegni' Replace with a new one?"),
            QStringLiteral("Checks management"), MsgIcon::None, MsgButtons::YesNoDefaultNo, MsgAnswer::No);
        ArchiveConnection archive(a.path());
        QVERIFY(CreateLayoutTable(archive));
    }

    // Table names compare exactly: "elenchi" is not Elenchi. SQLite will not
    // keep both, so the creation is refused and reported to the caller; a
    // server keeps both.
    void tableNamesCompareExactly()
    {
        // Made without Elenchi, so the lower-case table created next is the only one that could be
        // mistaken for it.
        TempArchive a({QStringLiteral("TipiAssegni"), QStringLiteral("DettaglioElenco")});
        a.exec(QStringLiteral("CREATE TABLE elenchi (Indice INTEGER)"));
        QStringList names;
        {
            ArchiveConnection archive(a.path());
            QVERIFY(archive.tableNames(names));
            QVERIFY(!archive.hasTable(QStringLiteral("Elenchi")));
        }
        QCOMPARE(Schema::firstMissingTable(names), QStringLiteral("Elenchi"));
        ScriptedPrompt prompt; // no question: the table does not count as existing
        ArchiveConnection archive(a.path());
        // True on a server and false on a file, hence the comparison with onServer(). The last
        // check shows that a refused creation leaves the existing table where it was.
        QCOMPARE(CreateListTable(archive), a.onServer());
        QCOMPARE(archive.hasTable(QStringLiteral("Elenchi")), a.onServer());
        QVERIFY(archive.hasTable(QStringLiteral("elenchi")));
    }

    void firstMissingTableFollowsTheOrder_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("missing");
        // The order looked for is Elenchi, TipiAssegni, DettaglioElenco. This row lists the tables
        // in another order to show that the order of the input does not matter; an empty result
        // means none is missing.
        QTest::newRow("all") << QStringList{QStringLiteral("DettaglioElenco"), QStringLiteral("TipiAssegni"),
                                            QStringLiteral("Elenchi")}
                             << QString();
        QTest::newRow("none") << QStringList{} << QStringLiteral("Elenchi");
        QTest::newRow("only entries") << QStringList{QStringLiteral("DettaglioElenco")} << QStringLiteral("Elenchi");
        // Two tables are missing here and only the earlier one, TipiAssegni, is reported.
        QTest::newRow("no layouts, no entries")
            << QStringList{QStringLiteral("Elenchi")} << QStringLiteral("TipiAssegni");
        QTest::newRow("no entries") << QStringList{QStringLiteral("Elenchi"), QStringLiteral("TipiAssegni")}
                                    << QStringLiteral("DettaglioElenco");
    }
    void firstMissingTableFollowsTheOrder()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, missing);
        QCOMPARE(Schema::firstMissingTable(present), missing);
    }

    // Texts that look like SQL are only values.
    void descriptionsAreStoredAndFoundVerbatim_data()
    {
        QTest::addColumn<QString>("description");
        QTest::newRow("elision") << QStringLiteral("Banca dell'Adriatico");
        QTest::newRow("double quotes") << QStringLiteral("Modulo \"lungo\"");
        // Pasted into a statement, the leading quote would end the text and the rest would run as
        // SQL. The check for Elenchi in the test would then find the table gone.
        QTest::newRow("statement") << QStringLiteral("'; DROP TABLE Elenchi; --");
        QTest::newRow("accents") << QStringLiteral("Città è già");
    }
    void descriptionsAreStoredAndFoundVerbatim()
    {
        QFETCH(QString, description);
        TempArchive a;
        const qint32 layout = a.addLayout(TempArchive::sampleLayout(description));
        const qint32 list = a.addList(description);
        ArchiveConnection archive(a.path());
        const StoreResult<QList<qint32>> keys = LayoutStore::findByDescription(archive, description);
        QVERIFY(keys.isDone());
        QCOMPARE(keys.value(), QList<qint32>{layout});
        QVERIFY(archive.hasTable(QStringLiteral("Elenchi")));
        // The row is read back by its key, not by its description, so a text altered on the way in
        // shows up as a difference between two strings and not merely as a missing row.
        QSqlQuery q = archive.query();
        QVERIFY(archive.exec(
            q, TestServer::forArchive(QStringLiteral("SELECT Descrizione FROM Elenchi WHERE Indice = ?")), {list}));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), description);
    }

    void descriptionsCompareWithoutLetterCase()
    {
        TempArchive a;
        const qint32 key = a.addLayout(TempArchive::sampleLayout(QStringLiteral("Città Èrre")));
        a.addLayout(TempArchive::sampleLayout(QStringLiteral("Altro")));
        ArchiveConnection archive(a.path());
        // The accented letters differ in case as well, À against à and è against È. SQLite's own
        // case folding covers ASCII letters only, so it would not be enough to find this row.
        const StoreResult<QList<qint32>> found = LayoutStore::findByDescription(archive, QStringLiteral("CITTÀ èrre"));
        QVERIFY(found.isDone());
        QCOMPARE(found.value(), QList<qint32>{key});
        // Accents still count: without them nothing matches. Finding nothing is a completed search
        // with an empty list, not a failed one.
        const StoreResult<QList<qint32>> none = LayoutStore::findByDescription(archive, QStringLiteral("Citta Erre"));
        QVERIFY(none.isDone());
        QVERIFY(none.value().isEmpty());
    }

    void keysComeFromTheEngineAndAreNeverReused()
    {
        TempArchive a;
        const qint32 first = a.addList(QStringLiteral("uno"));
        const qint32 second = a.addList(QStringLiteral("due"));
        QCOMPARE(second, first + 1);
        // Deleting the highest key is the telling case. A plain SQLite integer key takes the
        // highest one present plus one, so with keys 1 and 2 it would give 2 again after this.
        a.exec(QStringLiteral("DELETE FROM Elenchi WHERE Indice = ?"), {second});
        const qint32 third = a.addList(QStringLiteral("tre"));
        QVERIFY(third > second);
    }

    // Rows copied in with their keys, as from an archive moved here: the keys
    // made afterwards come after theirs, never one of them.
    void keysComeAfterRowsCopiedWithTheirKeys()
    {
        TempArchive a;
        // Keys written explicitly do not advance a PostgreSQL sequence, which would go on to offer
        // 1 and collide with the row already there.
        a.exec(QStringLiteral("INSERT INTO Elenchi (Indice, Descrizione) VALUES (1, 'uno'), (2, 'due')"));
        ArchiveConnection archive(a.path());
        const StoreResult<qint32> key = EntryStore::insertList(archive, QStringLiteral("tre"));
        QVERIFY(key.isDone());
        QVERIFY(key.value() > 2);
        // And the checks, added one by one, as an import, or as a copy.
        a.exec(QStringLiteral("INSERT INTO DettaglioElenco (Indice, Elenco, Ordinale, Importo, Data, \"Città\", "
                              "Intestazione) VALUES (5, 1, 1, 0, '2026-01-01', '', 'a')"));
        EntryRecord e = TempArchive::entry(1, QDate(2026, 1, 1), QStringLiteral("b"));
        e.elenco = 1;
        // Order number 1 of this list was taken by the row just copied in, and a server refuses a
        // repeated one.
        e.ordinale = 2;
        const StoreResult<qint32> entry = ListStore::insertEntry(archive, e);
        QVERIFY(entry.isDone());
        QCOMPARE(entry.value(), 6);
        a.exec(QStringLiteral("INSERT INTO DettaglioElenco (Indice, Elenco, Ordinale, Importo, Data, \"Città\", "
                              "Intestazione) VALUES (9, 1, 3, 0, '2026-01-01', '', 'c')"));
        QVERIFY(EntryStore::appendEntries(archive, 1, {TempArchive::entry(1, QDate(2026, 1, 1), QStringLiteral("d"))})
                    .isDone());
        a.exec(QStringLiteral("INSERT INTO DettaglioElenco (Indice, Elenco, Ordinale, Importo, Data, \"Città\", "
                              "Intestazione) VALUES (12, 2, 1, 0, '2026-01-01', '', 'e')"));
        QVERIFY(ListStore::copyEntries(archive, 2, key.value()).isDone());
        // Each way of adding entries was tried after a jump in the keys: 5 copied in, then 6 from
        // insertEntry; 9, then 10 from appendEntries; 12, then 13 from copyEntries, which copies
        // list 2 into the new list.
        QCOMPARE(a.column(QStringLiteral("SELECT Indice FROM DettaglioElenco ORDER BY Indice")),
                 (QVariantList{5, 6, 9, 10, 12, 13}));
    }

    // A server's list takes an order number once, whoever writes it; a file
    // keeps the schema other programs know. The renumbering after a delete
    // passes on both.
    void anOrderNumberRepeatedOnlyInAFile()
    {
        TempArchive a;
        const qint32 list =
            a.addList(QStringLiteral("uno"), {TempArchive::entry(1, QDate(2026, 1, 1), QStringLiteral("a")),
                                              TempArchive::entry(2, QDate(2026, 1, 1), QStringLiteral("b")),
                                              TempArchive::entry(3, QDate(2026, 1, 1), QStringLiteral("c"))});
        const QString insert = QStringLiteral("INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, "
                                              "\"Città\", Intestazione) VALUES (?, 3, 0, '2026-01-01', '', 'x')");
        QCOMPARE(a.tryExec(insert, {list}), !a.onServer());
        if (a.onServer()) {
            // Another list may have the same number.
            const qint32 other = a.addList(QStringLiteral("due"));
            // The number has to be unique within its list, not in the whole table, so the same
            // insert passes for another list.
            QVERIFY(a.tryExec(insert, {other}));
            a.exec(QStringLiteral("DELETE FROM DettaglioElenco WHERE Elenco = ? AND Ordinale = 1"), {list});
            ArchiveConnection archive(a.path());
            // Entries 2 and 3 become 1 and 2. Moving 3 first would repeat number 2 for a moment,
            // which the server's rule would refuse, so the renumbering has to avoid that clash.
            QVERIFY(ListStore::closeGapAfter(archive, list, 1).isDone());
            QCOMPARE(a.column(QStringLiteral("SELECT Ordinale FROM DettaglioElenco WHERE Elenco = ? ORDER BY "
                                             "Ordinale"),
                              {list}),
                     (QVariantList{1, 2}));
        }
    }

    void recordExists()
    {
        TempArchive a;
        const qint32 list = a.addList(QStringLiteral("uno"));
        QVERIFY(RecordExists(a.path(), QStringLiteral("Elenchi"), list));
        QVERIFY(!RecordExists(a.path(), QStringLiteral("Elenchi"), list + 1));
        QVERIFY(!RecordExists(a.path(), QStringLiteral("TipiAssegni"), list));
        // A table name cannot be bound as a value in SQL, so a text that is not the name of a
        // table has to give false even though the list key exists. The next line expects the same
        // answer for an archive that is not there.
        QVERIFY(!RecordExists(a.path(), QStringLiteral("Elenchi; DROP TABLE Elenchi"), list));
        QVERIFY(!RecordExists(a.filePath(QStringLiteral("missing.mdb")), QStringLiteral("Elenchi"), list));
    }

    void onlyArchivesOpen()
    {
        TempArchive a;
        QFile text(a.filePath(QStringLiteral("note.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Questo non è un archivio, solo un appunto di testo.\n");
        // Closing writes the text out, so the connection below meets a file with real content.
        // SQLite notices that a file is no database only when it first reads it, so merely opening
        // it would not reveal this.
        text.close();
        {
            ArchiveConnection archive(text.fileName());
            QVERIFY(!archive.isOpen());
        }
        const QString missing = a.filePath(QStringLiteral("assente.mdb"));
        {
            ArchiveConnection archive(missing);
            QVERIFY(!archive.isOpen());
        }
        // SQLite by default creates a file that it is asked to open and does not find.
        QVERIFY2(!QFile::exists(missing), "opening a missing archive must not create it");
        ArchiveConnection archive(a.path());
        QVERIFY(archive.isOpen());
    }

    // Two desks printing their first checks at once both find the register's
    // table missing: the second waits for the first's and finds it made,
    // rather than failing on it.
    void twoDesksMakeAnAddedTableOnce()
    {
        SERVER_ARCHIVE_ONLY("a file archive's write transaction holds the whole file");
        TempArchive a;
        const QString table = QStringLiteral("TabellaAggiunta");
        const QStringList statements{QStringLiteral("CREATE TABLE \"TabellaAggiunta\" (\"Valore\" integer)"),
                                     QStringLiteral("CREATE INDEX \"TabellaAggiuntaValore\" ON "
                                                    "\"TabellaAggiunta\" (\"Valore\")")};
        ArchiveConnection first(a.path());
        // Held by pointer so that the transaction can be ended at a chosen point, before the
        // thread is joined, and not at the end of the test.
        auto transaction = std::make_unique<ArchiveTransaction>(first);
        QVERIFY(transaction->isActive());
        QVERIFY(first.ensureTable(table, statements));
        // Read by this thread while the other may be writing it, so it has to be atomic. The two
        // plain flags below are read only after join(), which makes the other thread's writes
        // visible.
        std::atomic<bool> finished = false;
        bool made = false;
        bool committed = false;
        std::thread desk([&] {
            ArchiveConnection second(a.path());
            ArchiveTransaction own(second);
            made = own.isActive() && second.ensureTable(table, statements);
            QSqlQuery q = second.query();
            made = made && second.exec(q, QStringLiteral("INSERT INTO \"TabellaAggiunta\" VALUES (2)"));
            committed = made && own.commit();
            finished = true;
        });
        // Until the second desk waits on the first, or has finished without waiting.
        ArchiveConnection watcher(a.path());
        // Asks every 5 ms whether a session in this database is waiting for a lock. Checking
        // finished as well keeps the loop from running for ever if the second desk gets through
        // without waiting.
        for (bool waiting = false; !waiting && !finished;) {
            QSqlQuery q = watcher.query();
            QVERIFY(watcher.exec(q, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = "
                                                   "'Lock' AND datname = current_database()")));
            waiting = q.next() && q.value(0).toInt() > 0;
            QThread::msleep(5);
        }
        {
            QSqlQuery q = first.query();
            QVERIFY(first.exec(q, QStringLiteral("INSERT INTO \"TabellaAggiunta\" VALUES (1)")));
        }
        // The commit has to come before join(): the second desk waits for this transaction to end,
        // so joining first would leave both threads waiting for each other.
        QVERIFY(transaction->commit());
        transaction.reset();
        desk.join();
        QVERIFY(made);
        QVERIFY(committed);
        // Both rows in one table show that the second desk used the table it found. Had it made
        // the table anew, the 1 would be lost. ORDER BY 1 sorts by the first column selected.
        QCOMPARE(a.column(QStringLiteral("SELECT \"Valore\" FROM \"TabellaAggiunta\" ORDER BY 1")),
                 (QVariantList{1, 2}));
    }
};

// The .moc file included after this holds the meta-object code for a Q_OBJECT class defined in a
// .cpp file. It has to follow the class, and without it the program would not link.
ASSEGNI_TEST_MAIN(TestSchema)
#include "tst_schema.moc"
