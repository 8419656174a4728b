#include "archive/ArchiveConnection.h"
#include "layouts/LayoutOperations.h"
#include "lists/ListOperations.h"
#include "shell/Texts.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/TestServer.h"

#include <QThread>
#include <atomic>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

enum class Op { RenameList, CopyList, NewLayout, RenameLayout };

struct Desks {
    TempArchive archive;
    qint32 list = 0;
    qint32 otherList = 0;
    qint32 layout = 0;
    qint32 otherLayout = 0;
    Desks()
    {
        list = archive.addList(u"Stipendi"_s, {TempArchive::entry(10000, QDate(2026, 1, 2), u"A"_s)});
        otherList = archive.addList(u"Fornitori"_s);
        layout = archive.addLayout(TempArchive::sampleLayout(u"Banca uno"_s));
        otherLayout = archive.addLayout(TempArchive::sampleLayout(u"Banca due"_s));
    }
};

// Runs the operation that gives the description "Comune" on this desk.
bool giveComune(Op op, const Desks &d)
{
    switch (op) {
    case Op::RenameList:
        return ListOperations::renameList(d.list, u"Comune"_s).outcome == ListOperations::Outcome::Done;
    case Op::CopyList: return ListOperations::copyList(d.list, u"Comune"_s).outcome == ListOperations::Outcome::Done;
    case Op::NewLayout: {
        LayoutRecord l = TempArchive::sampleLayout(u"Comune"_s);
        l.indice = 0;
        return LayoutOperations::storeLayout(l).outcome == LayoutOperations::Outcome::Done;
    }
    case Op::RenameLayout:
        return LayoutOperations::renameLayout(d.layout, u"Comune"_s).outcome == LayoutOperations::Outcome::Done;
    }
    return false;
}

bool isList(Op op)
{
    return op == Op::RenameList || op == Op::CopyList;
}

} // namespace

// A description names one list, and one layout, whatever several desks do at once.
class TestOneDescription : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedWhenTaken_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<Text>("refusal");
        QTest::newRow("list renamed") << Op::RenameList << Text::StessaDescrizioneElenchi;
        QTest::newRow("list copied") << Op::CopyList << Text::StessaDescrizioneElenchiCopia;
        QTest::newRow("new layout") << Op::NewLayout << Text::StessaDescrizioneModuliNuovo;
        QTest::newRow("layout renamed") << Op::RenameLayout << Text::StessaDescrizioneModuli;
    }

    // Another list or layout has the description in another letter case: refused, nothing written.
    void refusedWhenTaken()
    {
        QFETCH(Op, op);
        QFETCH(Text, refusal);
        Desks d;
        const QString table = isList(op) ? u"Elenchi"_s : u"TipiAssegni"_s;
        d.archive.exec(u"UPDATE %1 SET Descrizione = 'COMUNE' WHERE Indice = ?"_s.arg(table),
                       {isList(op) ? d.otherList : d.otherLayout});
        const QVariantList before = d.archive.column(u"SELECT Descrizione FROM %1 ORDER BY Indice"_s.arg(table));
        ScriptedPrompt prompt;
        prompt.expectMessage(Texts::get(refusal), Texts::get(Text::StampaAssegni), MsgIcon::Exclamation);
        QVERIFY(!giveComune(op, d));
        QCOMPARE(d.archive.column(u"SELECT Descrizione FROM %1 ORDER BY Indice"_s.arg(table)), before);
    }

    void secondDeskWaitsAndIsRefused_data() { refusedWhenTaken_data(); }

    // Another desk has written the description and not yet committed: the
    // operation waits for it, then finds the description taken. Had it looked
    // before holding the table, both desks would have passed.
    void secondDeskWaitsAndIsRefused()
    {
        SERVER_ARCHIVE_ONLY("a file archive's write transaction holds the whole file, readers included");
        QFETCH(Op, op);
        QFETCH(Text, refusal);
        Desks d;
        const QString table = isList(op) ? u"Elenchi"_s : u"TipiAssegni"_s;
        ArchiveConnection other(d.archive.path());
        auto transaction = std::make_unique<ArchiveTransaction>(other);
        QVERIFY(transaction->isActive());
        {
            QSqlQuery q = other.query();
            QVERIFY(other.exec(
                q, u"UPDATE %1 SET \"Descrizione\" = 'Comune' WHERE \"Indice\" = ?"_s.arg(Archive::quoted(table)),
                {isList(op) ? d.otherList : d.otherLayout}));
        }
        ScriptedPrompt prompt;
        prompt.expectMessage(Texts::get(refusal), Texts::get(Text::StampaAssegni), MsgIcon::Exclamation);
        std::atomic<bool> finished = false;
        bool given = false;
        std::thread desk([&] {
            given = giveComune(op, d);
            finished = true;
        });
        // Until the desk waits on the other's lock, or has finished without waiting.
        ArchiveConnection watcher(d.archive.path());
        for (bool waiting = false; !waiting && !finished;) {
            QSqlQuery q = watcher.query();
            QVERIFY(watcher.exec(q, u"SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                    u"AND datname = current_database()"_s));
            waiting = q.next() && q.value(0).toInt() > 0;
            QThread::msleep(5);
        }
        QVERIFY(transaction->commit());
        transaction.reset();
        desk.join();
        QVERIFY(!given);
        QCOMPARE(d.archive.column(u"SELECT count(*) FROM %1 WHERE Descrizione = 'Comune'"_s.arg(table)),
                 QVariantList{1});
    }
};

ASSEGNI_TEST_MAIN(TestOneDescription)
#include "tst_onedescription.moc"
