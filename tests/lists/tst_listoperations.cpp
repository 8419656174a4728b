#include "archive/ArchiveConnection.h"
#include "lists/EntryStore.h"
#include "lists/ListOperations.h"
#include "shell/Texts.h"
#include "support/Messages.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

QVariantList ordinali(const TempArchive &a, qint32 list)
{
    return a.column(u"SELECT Ordinale FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale"_s, {list});
}

} // namespace

// Two workstations may change one list at once: the order numbers are the
// archive's to give, never the window's.
class TestListOperations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The window still shows two checks, but another workstation added a third:
    // the new check is the fourth.
    void anAddedCheckFollowsWhatTheArchiveHolds()
    {
        TempArchive a;
        const qint32 list = a.addList(u"Stipendi"_s, {TempArchive::entry(1, QDate(2026, 1, 2), u"A"_s),
                                                      TempArchive::entry(2, QDate(2026, 1, 2), u"B"_s)});
        const qint32 other = a.addList(u"Altro"_s, {TempArchive::entry(9, QDate(2026, 1, 2), u"X"_s)});
        a.addList(u"Vuoto"_s);
        ScriptedPrompt prompt;
        QVERIFY(ListOperations::addEntry([&] {
            EntryRecord e = TempArchive::entry(3, QDate(2026, 1, 2), u"C"_s);
            e.elenco = list;
            return e;
        }()));
        EntryRecord stale = TempArchive::entry(4, QDate(2026, 1, 3), u"D"_s);
        stale.elenco = list;
        stale.ordinale = 3; // what the window would have given
        const std::optional<EntryRecord> stored = ListOperations::addEntry(stale);
        QVERIFY(stored);
        QCOMPARE(stored->ordinale, qint16(4));
        QCOMPARE(a.column(u"SELECT Indice FROM DettaglioElenco WHERE Ordinale = 4"_s), QVariantList{stored->indice});
        QCOMPARE(a.payees(list), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
        QCOMPARE(ordinali(a, other), QVariantList{1});
    }

    // A check another workstation deleted first is gone: deleting it again
    // moves none of the others down.
    void deletingACheckAlreadyGoneMovesNoOther()
    {
        TempArchive a;
        const qint32 list = a.addList(u"Stipendi"_s, {TempArchive::entry(1, QDate(2026, 1, 2), u"A"_s),
                                                      TempArchive::entry(2, QDate(2026, 1, 2), u"B"_s),
                                                      TempArchive::entry(3, QDate(2026, 1, 2), u"C"_s)});
        const QVariantList keys = a.column(u"SELECT Indice FROM DettaglioElenco ORDER BY Ordinale"_s);
        ScriptedPrompt prompt;
        QVERIFY(ListOperations::deleteEntry(list, keys[0].toInt()));
        QCOMPARE(a.payees(list), (QStringList{u"B"_s, u"C"_s}));
        QCOMPARE(ordinali(a, list), (QVariantList{1, 2}));
        QVERIFY(ListOperations::deleteEntry(list, keys[0].toInt()));
        QCOMPARE(ordinali(a, list), (QVariantList{1, 2}));
        // A key of another list deletes nothing in this one.
        const qint32 other = a.addList(u"Altro"_s, {TempArchive::entry(9, QDate(2026, 1, 2), u"X"_s)});
        QVERIFY(ListOperations::deleteEntry(other, keys[1].toInt()));
        QCOMPARE(a.payees(list), (QStringList{u"B"_s, u"C"_s}));
        QCOMPARE(a.payees(other), QStringList{u"X"_s});
    }

    // A list another workstation deleted while this one still shows it takes
    // no check: none is left without its list, by a check added or imported.
    void aListDeletedMeanwhileTakesNoCheck()
    {
        TempArchive a;
        const qint32 list = a.addList(u"Stipendi"_s, {TempArchive::entry(1, QDate(2026, 1, 2), u"A"_s)});
        a.exec(u"DELETE FROM DettaglioElenco"_s);
        a.exec(u"DELETE FROM Elenchi"_s);
        ScriptedPrompt prompt;
        prompt.expectMessage(Texts::get(Text::ErroreLetturaTabella) + u" 'Elenchi' "_s + Texts::get(Text::Codice) +
                                 u" =  "_s + QString::number(list),
                             Texts::get(Text::StampaAssegni), MsgIcon::Critical);
        EntryRecord e = TempArchive::entry(2, QDate(2026, 1, 2), u"B"_s);
        e.elenco = list;
        QVERIFY(!ListOperations::addEntry(e));
        {
            ArchiveConnection archive(a.path());
            QCOMPARE(EntryStore::appendEntries(archive, list, {e}).status(), StoreStatus::NotFound);
        }
        QCOMPARE(a.column(u"SELECT count(*) FROM DettaglioElenco"_s), QVariantList{0});
        // Deleting from it is done: there is nothing left to delete. Deleting
        // it tells the caller it was not there, without a message of its own.
        QVERIFY(ListOperations::deleteEntry(list, 1));
        QCOMPARE(ListOperations::deleteList(list).outcome, ListOperations::Outcome::NotFound);
    }

    // A check added while another program holds the list (a transaction of
    // its own, as sqlite3 or psql would) waits for it, then gives up saying
    // that the archive is in use, and writes nothing.
    void aLockHeldElsewhereSaysTheArchiveIsInUse()
    {
        TempArchive a;
        const qint32 list = a.addList(u"Stipendi"_s, {TempArchive::entry(1, QDate(2026, 1, 2), u"A"_s)});
        ArchiveConnection other(a.path());
        ArchiveTransaction holding(other);
        QVERIFY(holding.isActive());
        QVERIFY(other.lockRow(Archive::ListTable, list).isDone());
        ScriptedPrompt prompt;
        prompt.expectMessage(Texts::get(Text::ArchivioBloccato), TitleMain, MsgIcon::Exclamation);
        EntryRecord e = TempArchive::entry(2, QDate(2026, 1, 2), u"B"_s);
        e.elenco = list;
        QVERIFY(!ListOperations::addEntry(e));
        QVERIFY(holding.commit());
        QCOMPARE(a.payees(list), QStringList{u"A"_s});
    }

    // A row of a list that cannot be read (values another program wrote)
    // keeps no operation from the list's other checks: the list opens with the
    // row set apart; a check is added after the others (unless the row's own
    // order number is what cannot be read: then it is named, for no number
    // follows it); the list is copied whole and deleted whole; the row is
    // deleted by its key, the later checks moving down when its number can be
    // read, none when it cannot.
    void aRowThatCannotBeReadLeavesTheListInReach_data()
    {
        QTest::addColumn<QString>("assignment");
        QTest::addColumn<bool>("numbered"); // whether its order number can be read
        QTest::newRow("payee too long") << u"\"Intestazione\" = '"_s + QString(51, u'x') + u'\'' << true;
        QTest::newRow("date of no day") << u"\"Data\" = '2025-02-29'"_s << true;
        QTest::newRow("order number beyond 16 bits") << u"\"Ordinale\" = 40000"_s << false;
    }
    void aRowThatCannotBeReadLeavesTheListInReach()
    {
        QFETCH(QString, assignment);
        QFETCH(bool, numbered);
        TempArchive a;
        const qint32 list = a.addList(u"Stipendi"_s, TempArchive::numberedEntries(3));
        const qint32 other = a.addList(u"Altro"_s, TempArchive::numberedEntries(1));
        const QVariantList keys =
            a.column(u"SELECT Indice FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale"_s, {list});
        a.loosenTable(u"DettaglioElenco"_s);
        a.exec(u"UPDATE \"DettaglioElenco\" SET "_s + assignment + u" WHERE \"Indice\" = ?"_s, {keys[1]});
        ScriptedPrompt prompt; // no message but where said: each caller names the row as it needs

        const std::optional<ListOperations::Contents> opened = ListOperations::readList(list);
        QVERIFY(opened);
        QCOMPARE(opened->entries.size(), 2);
        QCOMPARE(opened->entries[1].intestazione, u"Payee3"_s);
        QCOMPARE(opened->unreadable.size(), 1);
        QCOMPARE(opened->unreadable[0].readable.indice, keys[1].toInt());

        EntryRecord added = TempArchive::entry(40000, QDate(2026, 1, 2), u"Payee4"_s);
        added.elenco = list;
        if (!numbered)
            prompt.expectMessage(
                Expected::AssegnoIllegibile.arg(QString::number(list), u"Indice %1"_s.arg(keys[1].toInt()),
                                                u"Ordinale"_s) +
                    u"\nNon si possono aggiungere assegni all'elenco finché questo non viene eliminato."_s,
                TitleProgram, MsgIcon::Exclamation);
        const std::optional<EntryRecord> stored = ListOperations::addEntry(added);
        QCOMPARE(stored.has_value(), numbered);
        if (stored)
            QCOMPARE(stored->ordinale, qint16(4));
        const QStringList payees = a.payees(list);

        const ListOperations::Result copied = ListOperations::copyList(list, u"Copia"_s);
        QCOMPARE(copied.outcome, ListOperations::Outcome::Done);
        QCOMPARE(a.payees(copied.code), payees);

        QVERIFY(ListOperations::deleteEntry(list, keys[1].toInt()));
        QCOMPARE(a.payees(list), numbered ? (QStringList{u"Payee1"_s, u"Payee3"_s, u"Payee4"_s})
                                          : (QStringList{u"Payee1"_s, u"Payee3"_s}));
        QCOMPARE(ordinali(a, list), numbered ? (QVariantList{1, 2, 3}) : (QVariantList{1, 3}));
        QVERIFY(ListOperations::readList(list)->unreadable.isEmpty());

        QCOMPARE(ListOperations::deleteList(copied.code).outcome, ListOperations::Outcome::Done);
        QCOMPARE(a.column(u"SELECT count(*) FROM DettaglioElenco WHERE Elenco = ?"_s, {copied.code}), QVariantList{0});
        QCOMPARE(a.payees(other), QStringList{u"Payee1"_s});
    }

    // A value another program stored past the archive's own checks is not
    // taken again by a copy: the copy is refused naming the row, and nothing
    // of it is left.
    void aCopyRefusedForARowThatCannotBeReadNamesIt_data()
    {
        // Whether the writer set the file's own checks aside; else the value
        // went in through a looser table, and a rule refuses it again.
        QTest::addColumn<bool>("checksSetAside");
        QTest::newRow("the file's own checks set aside") << true;
        QTest::newRow("a rule that refuses it again") << false;
    }
    void aCopyRefusedForARowThatCannotBeReadNamesIt()
    {
        QFETCH(bool, checksSetAside);
        if (checksSetAside)
            FILE_ARCHIVE_ONLY("only a file's connection can set the table's checks aside");
        TempArchive a;
        const qint32 list = a.addList(u"Stipendi"_s, TempArchive::numberedEntries(3));
        const qint32 key = a.column(u"SELECT Indice FROM DettaglioElenco WHERE Ordinale = 2"_s)[0].toInt();
        const QString update = u"UPDATE \"DettaglioElenco\" SET \"Intestazione\" = ? WHERE \"Indice\" = ?"_s;
        if (checksSetAside) {
            ArchiveConnection writer(a.path());
            QSqlQuery q = writer.query();
            QVERIFY(writer.exec(q, u"PRAGMA ignore_check_constraints = ON"_s));
            QVERIFY(writer.exec(q, update, {QString(51, u'x'), key}));
        } else {
            a.loosenTable(u"DettaglioElenco"_s);
            a.exec(update, {QString(51, u'x'), key});
            a.refuseRows(u"again"_s, u"BEFORE INSERT"_s, u"DettaglioElenco"_s, u"length(NEW.Intestazione) > 50"_s);
        }
        ScriptedPrompt prompt;
        prompt.expectMessage(
            Expected::AssegnoIllegibile.arg(QString::number(list), u"Indice %1, Ordinale 2"_s.arg(key),
                                            u"Intestazione"_s) +
                u"\nL'elenco non viene copiato: l'archivio non accetta di nuovo un valore dell'assegno, "
                u"che si può eliminare in Compilazione elenco assegni e inserire di nuovo."_s,
            TitleProgram, MsgIcon::Exclamation);
        QCOMPARE(ListOperations::copyList(list, u"Copia"_s).outcome, ListOperations::Outcome::Failed);
        QCOMPARE(a.column(u"SELECT count(*) FROM Elenchi"_s), QVariantList{1});
        QCOMPARE(a.column(u"SELECT count(*) FROM DettaglioElenco"_s), QVariantList{3});
    }

    // A full list refuses one more check, whatever the window counted.
    void aFullListTakesNoMore()
    {
        TempArchive a;
        const qint32 list = a.addList(u"Pieno"_s, {TempArchive::entry(1, QDate(2026, 1, 2), u"A"_s)});
        a.exec(u"UPDATE DettaglioElenco SET Ordinale = 32767"_s);
        ScriptedPrompt prompt;
        prompt.expectMessage(Texts::get(Text::ElencoPieno), Texts::get(Text::StampaAssegni), MsgIcon::Exclamation);
        EntryRecord e = TempArchive::entry(2, QDate(2026, 1, 2), u"B"_s);
        e.elenco = list;
        QVERIFY(!ListOperations::addEntry(e));
        QCOMPARE(a.payees(list), QStringList{u"A"_s});
    }
};

ASSEGNI_TEST_MAIN(TestListOperations)
#include "tst_listoperations.moc"
