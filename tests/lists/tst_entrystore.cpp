/*
 * Checks how the checks of a list are written to an archive and read back from it. Each test
 * builds its own temporary archive, fills it through addList() or appendEntries(), and then looks
 * at it from two sides: SQL shows the stored form of the columns, and entriesOfList() shows the
 * records a caller gets. A wrong stored form that reading happens to undo is seen only from the
 * first side. Reading sorts the rows of a list into entries and unreadable ones, so the tests on
 * spoiled rows look at both.
 */
#include "archive/ArchiveConnection.h"
#include "lists/EntryStore.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

using namespace Qt::StringLiterals;

// Qt Test runs each private slot as a test and takes the rows of a slot from the one with the same
// name plus _data, so both have to be renamed together. The class has no members, so no test
// depends on another having run.
class TestEntryStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Empty texts are stored as texts; a missing signature or cause as missing.
    void emptyAndMissingTexts()
    {
        TempArchive a;
        EntryRecord blank = TempArchive::entry(0, QDate(2024, 2, 29), QString(), QString());
        // Assigning a null QString still gives the optional a value: the signature counts as given
        // and empty. Only an optional without a value is stored as NULL.
        blank.firma = QString();
        // Three blanks are expected back as '': the text is trimmed, and what is left is still a
        // text and not a missing cause.
        blank.causa = QStringLiteral("   ");
        EntryRecord missing = TempArchive::entry(10000, QDate(2024, 3, 1), QStringLiteral(" Rossi "));
        const qint32 list = a.addList(QStringLiteral("Prova"), {blank, missing});
        // quote() keeps NULL visible, where a plain || with NULL would make the whole result NULL.
        // The four empty texts of the first row give eight apostrophes; the second row shows its
        // payee trimmed to 'Rossi' and two NULLs.
        QCOMPARE(a.column(QStringLiteral("SELECT quote(\"Città\") || quote(Intestazione) || quote(Firma) || "
                                         "quote(Causa) FROM DettaglioElenco ORDER BY Ordinale")),
                 (QVariantList{QStringLiteral("''''''''"), QStringLiteral("'Bologna''Rossi'NULLNULL")}));

        ArchiveConnection archive(a.path());
        const StoreResult<EntryStore::ListEntries> result = EntryStore::entriesOfList(archive, list);
        QVERIFY(result.isDone());
        // The list is a reference into result, which has to live as long as the list is used.
        const QList<EntryRecord> &read = result.value().entries;
        QCOMPARE(read.size(), 2);
        // QString compares null and empty as equal, so this line accepts either. For the signature
        // below, has_value() makes the distinction.
        QCOMPARE(read[0].citta, QString());
        QVERIFY(read[0].firma.has_value() && read[0].firma->isEmpty());
        QVERIFY(!read[1].firma.has_value());
        QCOMPARE(read[1].data, QDate(2024, 3, 1));
    }

    // A date is written as its ISO text, a year before 1000 with its zeros,
    // and reads back as the same day.
    void datesAreWrittenAsTheirText_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("the zero date") << QDate(1899, 12, 30) << QStringLiteral("1899-12-30");
        // The first and the last day are the ends of what a year of four digits can write. The
        // zeros in front also make the order of the texts the order of the dates.
        QTest::newRow("the first day") << QDate(1, 1, 1) << QStringLiteral("0001-01-01");
        QTest::newRow("before 1000") << QDate(999, 12, 31) << QStringLiteral("0999-12-31");
        QTest::newRow("a leap day") << QDate(2024, 2, 29) << QStringLiteral("2024-02-29");
        QTest::newRow("the last day") << QDate(9999, 12, 31) << QStringLiteral("9999-12-31");
    }
    void datesAreWrittenAsTheirText()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        TempArchive a;
        const qint32 list = a.addList(QStringLiteral("Prova"), {TempArchive::entry(1, date, QStringLiteral("A"))});
        // The cast makes the query return text whatever type the column has, so the written form
        // is compared and not a converted date.
        QCOMPARE(a.column(QStringLiteral("SELECT CAST(Data AS TEXT) FROM DettaglioElenco")), QVariantList{text});
        ArchiveConnection archive(a.path());
        const StoreResult<EntryStore::ListEntries> read = EntryStore::entriesOfList(archive, list);
        QVERIFY(read.isDone());
        // value(0) gives a default record when nothing was read, so a missing row fails the
        // comparison instead of indexing an empty list.
        QCOMPARE(read.value().entries.value(0).data, date);
    }

    // Appended checks go on from the list's last number; reading follows Ordinale.
    void appendingNumbersOnAndReadsInOrder()
    {
        TempArchive a;
        // A second list with a check of its own: a reading that ignored the list's number would
        // bring X in among the payees below.
        const qint32 other =
            a.addList(QStringLiteral("Altro"), {TempArchive::entry(1, QDate(2024, 1, 1), QStringLiteral("X"))});
        const qint32 list =
            a.addList(QStringLiteral("Prova"), {TempArchive::entry(1, QDate(2024, 1, 1), QStringLiteral("A")),
                                                TempArchive::entry(2, QDate(2024, 1, 1), QStringLiteral("B"))});
        ArchiveConnection archive(a.path());
        QVERIFY(
            EntryStore::appendEntries(archive, list, {TempArchive::entry(3, QDate(2024, 1, 1), QStringLiteral("C"))})
                .isDone());
        // Renumbered by hand as a delete would leave it: the order read is Ordinale's, not the keys'.
        a.exec(QStringLiteral("UPDATE DettaglioElenco SET Ordinale = 4 - Ordinale WHERE Elenco = ?"), {list});
        // 4 - Ordinale turns 1, 2, 3 into 3, 2, 1: A gets 3, B keeps 2 and C, appended last as
        // number 3, gets 1. The reading must therefore return them in the reverse of the order
        // they were stored in.
        const StoreResult<EntryStore::ListEntries> read = EntryStore::entriesOfList(archive, list);
        QVERIFY(read.isDone());
        QStringList payees;
        for (const EntryRecord &e : read.value().entries)
            payees.append(e.intestazione);
        QCOMPARE(payees, (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
        const StoreResult<EntryStore::ListEntries> others = EntryStore::entriesOfList(archive, other);
        QVERIFY(others.isDone());
        QCOMPARE(others.value().entries.size(), 1);
    }

    // Every text at its limit counted in characters, as the archive's CHECK
    // counts them: astral characters (two UTF-16 units each) read back as
    // they were stored, on both kinds of archive, and one past is refused.
    void textsAtTheirLimitInAstralCharacters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("limit");
        // Thirty emoji are 60 UTF-16 units, so a limit compared with QString::size() would already
        // refuse 16 of them.
        QTest::newRow("city") << QStringLiteral("city") << 30;
        QTest::newRow("payee") << QStringLiteral("payee") << 50;
        QTest::newRow("signature") << QStringLiteral("signature") << 30;
        QTest::newRow("cause") << QStringLiteral("cause") << 20;
    }
    void textsAtTheirLimitInAstralCharacters()
    {
        QFETCH(QString, field);
        QFETCH(int, limit);
        // Builds a check that differs from an ordinary one in the tested field alone, so a refusal
        // can come only from that field. A name other than the first three falls through to the
        // cause.
        const auto checkWith = [&field](const QString &text) {
            EntryRecord e = TempArchive::entry(10000, QDate(2026, 1, 1), QStringLiteral("Rossi"));
            if (field == u"city")
                e.citta = text;
            else if (field == u"payee")
                e.intestazione = text;
            else if (field == u"signature")
                e.firma = text;
            else
                e.causa = text;
            return e;
        };
        // Emoji, then an ideograph of the second plane.
        const QString text = QStringLiteral("\U0001F600").repeated(limit - 1) + QStringLiteral("\U00020000");
        TempArchive a;
        // With a limit of 30 the text is 29 emoji and one ideograph: 30 characters in 60 units,
        // which the archive must take.
        const qint32 list = a.addList(QStringLiteral("Prova"), {checkWith(text)});
        ArchiveConnection archive(a.path());
        const StoreResult<EntryStore::ListEntries> read = EntryStore::entriesOfList(archive, list);
        QVERIFY(read.isDone());
        QCOMPARE(read.value().entries.size(), 1);
        const EntryRecord &back = read.value().entries[0];
        const QString stored = field == u"city"        ? back.citta
                               : field == u"payee"     ? back.intestazione
                               : field == u"signature" ? back.firma.value_or(QString())
                                                       : back.causa.value_or(QString());
        QCOMPARE(stored, text);
        // One plain letter makes it 31 characters for a limit of 30. The text without the letter
        // was stored above, so the length is what is refused.
        QVERIFY(EntryStore::appendEntries(archive, list, {checkWith(text + u'a')}).isFailed());
    }

    // A row another program wrote with values their columns cannot hold is
    // set apart, naming those columns and keeping what can be read of it; the
    // list's other checks are read as ever, in their order.
    void aRowThatCannotBeReadIsSetApart_data()
    {
        QTest::addColumn<QString>("assignments"); // to the second check, as SQL
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<int>("before"); // readable checks ahead of it
        // Whether a server's loosened columns can hold the values too (its key stays 32-bit).
        QTest::addColumn<bool>("onServer");
        // The apostrophes belong to the value, which is joined into the statement as an SQL
        // literal: 51 letters, one more than a payee may have.
        const QString tooLong = u'\'' + QString(51, u'x') + u'\'';
        QTest::newRow("payee too long") << u"\"Intestazione\" = "_s + tooLong << QStringList{u"Intestazione"_s} << 1
                                        << true;
        QTest::newRow("payee of 51 emoji")
            << u"\"Intestazione\" = '"_s + QStringLiteral("\U0001F600").repeated(51) + u'\''
            << QStringList{u"Intestazione"_s} << 1 << true;
        // The text has the shape of an ISO date, but February 2024 ends on the 29th, so the shape
        // is not enough to make it readable.
        QTest::newRow("date of no day") << u"\"Data\" = '2024-02-30'"_s << QStringList{u"Data"_s} << 1 << true;
        // NULL is a fault in the city, while in the signature and the cause it is an ordinary
        // missing value.
        QTest::newRow("city missing") << u"\"Città\" = NULL"_s << QStringList{u"Città"_s} << 1 << true;
        // 40000 is above 32767, the largest 16-bit number, and sorts after 1 and 3. Both readable
        // checks therefore come before the row, and its count is 2 instead of 1.
        QTest::newRow("order number beyond 16 bits")
            << u"\"Ordinale\" = 40000"_s << QStringList{u"Ordinale"_s} << 2 << true;
        QTest::newRow("key beyond 32 bits") << u"\"Indice\" = 3000000000"_s << QStringList{u"Indice"_s} << 1 << false;
        // Two faults in one row: a cause of 21 characters, one over its limit, and a date not in
        // ISO form. Data is expected before Causa although the statement sets them the other way
        // round.
        QTest::newRow("date and cause at once")
            << u"\"Causa\" = '"_s + QString(21, u'c') + u"', \"Data\" = '05/03/1997'"_s
            << QStringList{u"Data"_s, u"Causa"_s} << 1 << true;
        QTest::newRow("amount in letters") << u"\"Importo\" = 'dieci'"_s << QStringList{u"Importo"_s} << 1 << false;
        // The number is written without apostrophes: its kind, not its length, makes the signature
        // unreadable.
        QTest::newRow("signature as a number") << u"\"Firma\" = 7"_s << QStringList{u"Firma"_s} << 1 << false;
    }
    void aRowThatCannotBeReadIsSetApart()
    {
        QFETCH(QString, assignments);
        QFETCH(QStringList, columns);
        QFETCH(int, before);
        QFETCH(bool, onServer);
        if (!onServer)
            FILE_ARCHIVE_ONLY("only a file's loosened column holds a value of another kind");
        TempArchive a;
        const qint32 list = a.addList(QStringLiteral("Prova"), TempArchive::numberedEntries(3));
        const qint32 other = a.addList(QStringLiteral("Altro"), TempArchive::numberedEntries(1));
        // The keys are read before the row is spoiled, because one of the data rows overwrites the
        // key itself.
        const QVariantList keys =
            a.column(QStringLiteral("SELECT Indice FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale"), {list});
        // This has to come before the update: with its checks in place the table would itself
        // refuse values such as a payee of 51 characters.
        a.loosenTable(QStringLiteral("DettaglioElenco"));
        // The assignments are pieces of SQL and have to be joined into the statement; only the key
        // can be bound.
        a.exec(u"UPDATE \"DettaglioElenco\" SET "_s + assignments + u" WHERE \"Indice\" = ?"_s, {keys[1]});

        ArchiveConnection archive(a.path());
        const StoreResult<EntryStore::ListEntries> read = EntryStore::entriesOfList(archive, list);
        QVERIFY(read.isDone());
        QStringList payees;
        for (const EntryRecord &e : read.value().entries)
            payees.append(e.intestazione);
        QCOMPARE(payees, (QStringList{u"Payee1"_s, u"Payee3"_s}));
        QCOMPARE(read.value().unreadable.size(), 1);
        const UnreadableEntry &row = read.value().unreadable[0];
        QCOMPARE(row.columns, columns);
        // The place is counted in readable checks: 1 puts the row between Payee1 and Payee3, 2
        // puts it after both.
        QCOMPARE(row.before, qsizetype(before));
        // What can be read of it names it and tells it from the others.
        if (row.canRead(u"Indice"_s))
            QCOMPARE(row.readable.indice, keys[1].toInt());
        // A column named as unreadable has no value to compare, so canRead() is asked first. A row
        // with a bad order number skips this comparison and still goes through the other three.
        if (row.canRead(u"Ordinale"_s))
            QCOMPARE(row.readable.ordinale, qint16(2));
        if (row.canRead(u"Intestazione"_s))
            QCOMPARE(row.readable.intestazione, u"Payee2"_s);
        if (row.canRead(u"Importo"_s))
            QCOMPARE(row.readable.importo, qint64(2000000));
        const StoreResult<EntryStore::ListEntries> others = EntryStore::entriesOfList(archive, other);
        QVERIFY(others.isDone());
        QCOMPARE(others.value().entries.size(), 1);
        QVERIFY(others.value().unreadable.isEmpty());
    }

    // A refused check leaves none of the batch behind.
    void aRefusedCheckLeavesNothing()
    {
        TempArchive a;
        const qint32 list = a.addList(QStringLiteral("Prova"));
        ArchiveConnection archive(a.path());
        // The good check comes first, so it would be left in the table if the batch were not
        // undone as a whole when the 51-character payee is refused.
        QVERIFY(EntryStore::appendEntries(archive, list,
                                          {TempArchive::entry(1, QDate(2024, 1, 1), QStringLiteral("A")),
                                           TempArchive::entry(1, QDate(2024, 1, 1), QString(51, u'p'))})
                    .isFailed());
        QCOMPARE(a.column(QStringLiteral("SELECT count(*) FROM DettaglioElenco")), QVariantList{0});
    }

    // Values bound for one check stay for the next unless they differ: values
    // that come back after a change, or go missing, are each stored as given.
    void valuesThatChangeBackAndForthAreStoredAsGiven()
    {
        TempArchive a;
        QList<EntryRecord> checks;
        for (int i = 0; i < 5; ++i) {
            // Even turns give 7, 1 January, Bologna and a signature; odd turns give 5, 2 January,
            // Modena and none. Each of these values therefore changes at every check and comes
            // back two checks later.
            EntryRecord e = TempArchive::entry(i % 2 ? 5 : 7, QDate(2026, 1, 1 + i % 2), QStringLiteral("Rossi"),
                                               i % 2 ? QStringLiteral("Modena") : QStringLiteral("Bologna"));
            if (i % 2 == 0)
                e.firma = QStringLiteral("Firma");
            // The cause stays the same for two checks, is missing in the third and then returns,
            // so a value that repeats, goes and comes back is covered in one run.
            e.causa = i == 2 ? std::optional<QString>() : std::optional<QString>(QStringLiteral("Causa"));
            checks.append(e);
        }
        a.addList(QStringLiteral("Alterno"), checks);
        // A value left over from the check before would show here, for instance 'Firma' in place
        // of NULL in the second row.
        QCOMPARE(a.column(QStringLiteral("SELECT Importo || ' ' || Data || ' ' || \"Città\" || ' ' || quote(Firma) "
                                         "|| ' ' || quote(Causa) FROM DettaglioElenco ORDER BY Ordinale")),
                 (QVariantList{QStringLiteral("7 2026-01-01 Bologna 'Firma' 'Causa'"),
                               QStringLiteral("5 2026-01-02 Modena NULL 'Causa'"),
                               QStringLiteral("7 2026-01-01 Bologna 'Firma' NULL"),
                               QStringLiteral("5 2026-01-02 Modena NULL 'Causa'"),
                               QStringLiteral("7 2026-01-01 Bologna 'Firma' 'Causa'")}));
    }
};

// A Q_OBJECT class declared in a .cpp file needs its moc output included in that file under the
// file's base name, so renaming the file means changing the include too.
ASSEGNI_TEST_MAIN(TestEntryStore)
#include "tst_entrystore.moc"
