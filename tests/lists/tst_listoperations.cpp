#include "archive/ArchiveConnection.h"
#include "lists/EntryStore.h"
#include "lists/ListOperations.h"
#include "shell/Texts.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/Titles.h"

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
        QVERIFY(ListOperations::AddEntry([&] {
            EntryRecord e = TempArchive::entry(3, QDate(2026, 1, 2), u"C"_s);
            e.elenco = list;
            return e;
        }()));
        EntryRecord stale = TempArchive::entry(4, QDate(2026, 1, 3), u"D"_s);
        stale.elenco = list;
        stale.ordinale = 3; // what the window would have given
        const std::optional<EntryRecord> stored = ListOperations::AddEntry(stale);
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
        QVERIFY(ListOperations::DeleteEntry(list, keys[0].toInt()));
        QCOMPARE(a.payees(list), (QStringList{u"B"_s, u"C"_s}));
        QCOMPARE(ordinali(a, list), (QVariantList{1, 2}));
        QVERIFY(ListOperations::DeleteEntry(list, keys[0].toInt()));
        QCOMPARE(ordinali(a, list), (QVariantList{1, 2}));
        // A key of another list deletes nothing in this one.
        const qint32 other = a.addList(u"Altro"_s, {TempArchive::entry(9, QDate(2026, 1, 2), u"X"_s)});
        QVERIFY(ListOperations::DeleteEntry(other, keys[1].toInt()));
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
        prompt.expectMessage(Texts::get(15) + u" 'Elenchi' "_s + Texts::get(23) + u" =  "_s + QString::number(list),
                             Texts::get(39), MsgIcon::Critical);
        EntryRecord e = TempArchive::entry(2, QDate(2026, 1, 2), u"B"_s);
        e.elenco = list;
        QVERIFY(!ListOperations::AddEntry(e));
        {
            ArchiveConnection archive(a.path());
            QCOMPARE(EntryStore::appendEntries(archive, list, {e}).status(), StoreStatus::NotFound);
        }
        QCOMPARE(a.column(u"SELECT count(*) FROM DettaglioElenco"_s), QVariantList{0});
        // Deleting from it is done: there is nothing left to delete. Deleting
        // it tells the caller it was not there, without a message of its own.
        QVERIFY(ListOperations::DeleteEntry(list, 1));
        QCOMPARE(ListOperations::DeleteList(list).outcome, ListOperations::Outcome::NotFound);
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
        prompt.expectMessage(Texts::get(343), TitleMain, MsgIcon::Exclamation);
        EntryRecord e = TempArchive::entry(2, QDate(2026, 1, 2), u"B"_s);
        e.elenco = list;
        QVERIFY(!ListOperations::AddEntry(e));
        QVERIFY(holding.commit());
        QCOMPARE(a.payees(list), QStringList{u"A"_s});
    }

    // A full list refuses one more check, whatever the window counted.
    void aFullListTakesNoMore()
    {
        TempArchive a;
        const qint32 list = a.addList(u"Pieno"_s, {TempArchive::entry(1, QDate(2026, 1, 2), u"A"_s)});
        a.exec(u"UPDATE DettaglioElenco SET Ordinale = 32767"_s);
        ScriptedPrompt prompt;
        prompt.expectMessage(Texts::get(925), Texts::get(39), MsgIcon::Exclamation);
        EntryRecord e = TempArchive::entry(2, QDate(2026, 1, 2), u"B"_s);
        e.elenco = list;
        QVERIFY(!ListOperations::AddEntry(e));
        QCOMPARE(a.payees(list), QStringList{u"A"_s});
    }
};

ASSEGNI_TEST_MAIN(TestListOperations)
#include "tst_listoperations.moc"
