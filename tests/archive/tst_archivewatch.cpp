/*
 * Checks how changes to an archive are told to other programs: how a payload of the form table:key
 * is read, and which payloads the writes send on a server archive. The two server tests open a
 * second connection that collects what it hears, make the writes under test, and then rename
 * another list as an end mark. Once the mark has arrived, everything sent before it must be there
 * too, so the exact sequence can be compared, with nothing missing and nothing told twice.
 */
#include "archive/ArchiveConnection.h"
#include "archive/ArchiveWatch.h"
#include "layouts/LayoutOperations.h"
#include "lists/EntryStore.h"
#include "lists/ListOperations.h"
#include "lists/ListStore.h"
#include "printing/CheckRegister.h"
#include "shell/AppState.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

#include <QSqlDriver>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A second connection to the server archive, listening on its channel as
// another program would: the payloads heard, in order.
struct Listener {
    // Member order matters: the connection is opened before the body uses its driver, and it is
    // destroyed last, after the context object that the signal is tied to.
    explicit Listener(const QString &location)
        : connection(location, ArchiveConnection::Mode::Watching)
    {
        // qFatal() ends the whole run. Without a subscription nothing would be heard, and each
        // wait in the tests would run until its time is up.
        if (!connection.isOpen() || !connection.db().driver()->subscribeToNotification(u"assegni"_s))
            qFatal("cannot listen on the archive");
        // The source is ignored, so writes made by this same process are collected too. The list
        // grows while events are processed, which the QTRY macros do as they wait.
        QObject::connect(connection.db().driver(), &QSqlDriver::notification, &context,
                         [this](const QString &, QSqlDriver::NotificationSource, const QVariant &payload) {
                             heard.append(payload.toString());
                         });
    }
    // Runs before the members are destroyed, so the connection is still open when the subscription
    // is given up.
    ~Listener() { connection.db().driver()->unsubscribeFromNotification(u"assegni"_s); }

    ArchiveConnection connection;
    QObject context;
    QStringList heard;
};

// A check that belongs to the given list. The ordinal is not set here: callers that insert through
// ListStore number the checks themselves.
EntryRecord checkOf(qint32 list, qint64 amount = 10000)
{
    EntryRecord e = TempArchive::entry(amount, QDate(2026, 1, 2), u"X"_s);
    e.elenco = list;
    return e;
}

using Write = std::function<void(const TempArchive &, qint32 list, qint32 check)>;

} // namespace

class TestArchiveWatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { AppState::linguaCorrente = AppState::Italian; }

    void aPayloadIsReadAsOutsideInput_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("table"); // empty: anything may have changed
        QTest::addColumn<qint32>("key");
        QTest::newRow("a check's list") << u"DettaglioElenco:7"_s << u"DettaglioElenco"_s << 7;
        // The largest value a qint32 can hold. One more, 2147483648, is out of range and is
        // treated like a payload without a key.
        QTest::newRow("the largest key") << u"Elenchi:2147483647"_s << u"Elenchi"_s << 2147483647;
        // The split is at the last colon: "a:b:12" gives table "a:b" and key 12.
        QTest::newRow("a colon in the name") << u"a:b:12"_s << u"a:b"_s << 12;
        // From here on nothing usable can be read. The result is an empty table with key 0, never
        // a table name with a made-up key.
        QTest::newRow("beyond a key") << u"Elenchi:2147483648"_s << QString() << 0;
        QTest::newRow("no key") << u"Elenchi:"_s << QString() << 0;
        QTest::newRow("no table") << u":7"_s << QString() << 0;
        QTest::newRow("letters in the key") << u"Elenchi:7a"_s << QString() << 0;
        QTest::newRow("a blank in the key") << u"Elenchi: 7"_s << QString() << 0;
        QTest::newRow("another program's words") << u"refresh"_s << QString() << 0;
        QTest::newRow("empty") << QString() << QString() << 0;
    }
    void aPayloadIsReadAsOutsideInput()
    {
        QFETCH(QString, payload);
        QFETCH(QString, table);
        QFETCH(qint32, key);
        const ArchiveChange change = ArchiveChange::fromPayload(payload);
        QCOMPARE(change.table, table);
        QCOMPARE(change.key, key);
    }

    void everyWriteIsToldWithItsTableAndKey_data()
    {
        // Each row brings its own write as a function. A check that fails inside one returns from
        // that function only; the test marks the failure and continues.
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("told"); // %1 the list, %2 the layout
        QTest::newRow("a check added") << Write([](const TempArchive &, qint32 list, qint32) {
            QVERIFY(ListOperations::addEntry(checkOf(list)));
        }) << u"DettaglioElenco:%1"_s;
        QTest::newRow("a check changed") << Write([](const TempArchive &, qint32 list, qint32 check) {
            EntryRecord e = checkOf(list, 20000);
            e.indice = check;
            QVERIFY(ListOperations::changeEntry(e));
        }) << u"DettaglioElenco:%1"_s;
        QTest::newRow("a check deleted") << Write([](const TempArchive &, qint32 list, qint32 check) {
            QVERIFY(ListOperations::deleteEntry(list, check));
        }) << u"DettaglioElenco:%1"_s;
        // Three checks go into one list, yet only one payload is expected, because all of them
        // share the same table and key.
        QTest::newRow("checks imported") << Write([](const TempArchive &a, qint32 list, qint32) {
            ArchiveConnection archive(a.path());
            QVERIFY(EntryStore::appendEntries(archive, list, TempArchive::numberedEntries(3)).isDone());
        }) << u"DettaglioElenco:%1"_s;
        QTest::newRow("a list renamed") << Write([](const TempArchive &, qint32 list, qint32) {
            QCOMPARE(ListOperations::renameList(list, u"Altro nome"_s).outcome, ListOperations::Outcome::Done);
        }) << u"Elenchi:%1"_s;
        // Two payloads, separated by a blank: the checks of the list are told first, then the list
        // itself. The two checks deleted with it count as one.
        QTest::newRow("a list deleted") << Write([](const TempArchive &, qint32 list, qint32) {
            QCOMPARE(ListOperations::deleteList(list).outcome, ListOperations::Outcome::Done);
        }) << u"DettaglioElenco:%1 Elenchi:%1"_s;
        QTest::newRow("a layout renamed") << Write([](const TempArchive &a, qint32, qint32) {
            const qint32 layout = a.column(u"SELECT Indice FROM TipiAssegni"_s).first().toInt();
            QCOMPARE(LayoutOperations::renameLayout(layout, u"Banca nuova"_s).outcome, LayoutOperations::Outcome::Done);
        }) << u"TipiAssegni:%2"_s;
        QTest::newRow("a layout deleted") << Write([](const TempArchive &, qint32, qint32) {
            QCOMPARE(LayoutOperations::removeLayout(u"Banca"_s).outcome, LayoutOperations::Outcome::Done);
        }) << u"TipiAssegni:%2"_s;
        // The key told is that of the list, not of the check or the layout, although the register
        // row names all three.
        QTest::newRow("a check recorded as printed") << Write([](const TempArchive &a, qint32 list, qint32 check) {
            RegisterRow r;
            r.elenco = list;
            r.assegno = check;
            r.ordinale = 1;
            r.intestazione = u"Beneficiario 1"_s;
            r.importo = 10000;
            r.citta = u"Bologna"_s;
            r.modulo = a.column(u"SELECT Indice FROM TipiAssegni"_s).first().toInt();
            r.destinazione = u"out.pdf"_s;
            r.foglio = 1;
            r.posizione = 1;
            r.stampatoIl = QDateTime(QDate(2026, 12, 20), QTime(10, 0), Qt::UTC);
            r.stampa = u"run"_s;
            r.postazione = u"UFFICIO-2"_s;
            r.utente = u"mario"_s;
            ArchiveConnection archive(a.path());
            QVERIFY(CheckRegister::record(archive, {r}, {}, QString()).isDone());
        }) << u"RegistroAssegni:%1"_s;
    }
    void everyWriteIsToldWithItsTableAndKey()
    {
        SERVER_ARCHIVE_ONLY("a file archive is followed by its data version");
        QFETCH(Write, write);
        QFETCH(QString, told);
        TempArchive archive;
        ScriptedPrompt prompt;
        const qint32 layout = archive.addLayout(TempArchive::sampleLayout(u"Banca"_s));
        const qint32 list = archive.addList(u"Fornitori"_s, TempArchive::numberedEntries(2));
        // Read while the list just made is the only one with checks, so the smallest Indice is its
        // first check.
        const qint32 check = archive.column(u"SELECT min(Indice) FROM DettaglioElenco"_s).first().toInt();
        const qint32 other = archive.addList(u"Altri"_s);
        // Created after the setup writes, so that the lists and the layout added above are not
        // among the payloads heard.
        Listener listener(archive.path());
        write(archive, list, check);
        // A write of another list after it: heard last, so that nothing more
        // of the first write comes after the wait.
        QVERIFY(ListOperations::renameList(other, u"Altri 2"_s).outcome == ListOperations::Outcome::Done);
        const QString last = u"Elenchi:%1"_s.arg(other);
        QTRY_VERIFY(listener.heard.contains(last));
        // replace() and not arg(), because arg() fills the lowest marker present: in
        // "TipiAssegni:%2" the number of the list would land where that of the layout belongs. For
        // list 4, "DettaglioElenco:%1 Elenchi:%1" becomes "DettaglioElenco:4 Elenchi:4".
        const QString expected =
            QString(told).replace(u"%1"_s, QString::number(list)).replace(u"%2"_s, QString::number(layout));
        QCOMPARE(listener.heard.join(u' '), expected + u' ' + last);
        QCOMPARE(prompt.pendingCount(), 0);
    }

    void onlyCommittedWorkIsToldOnceATableAndKey()
    {
        SERVER_ARCHIVE_ONLY("a file archive is followed by its data version");
        TempArchive archive;
        const qint32 list = archive.addList(u"Fornitori"_s);
        const qint32 other = archive.addList(u"Altri"_s);
        Listener listener(archive.path());
        {
            ArchiveConnection connection(archive.path());
            // Never committed: it is destroyed at the end of the block, ahead of the connection it
            // works on, and takes the insert back.
            ArchiveTransaction undone(connection);
            EntryRecord e = checkOf(list);
            e.ordinale = 1;
            QVERIFY(ListStore::insertEntry(connection, e).isDone());
        } // rolled back
        {
            ArchiveConnection connection(archive.path());
            ArchiveTransaction kept(connection);
            for (qint16 i = 1; i <= 3; ++i) { // three checks of one list: told once
                EntryRecord e = checkOf(other);
                e.ordinale = i;
                QVERIFY(ListStore::insertEntry(connection, e).isDone());
            }
            QVERIFY(kept.commit());
        }
        // Waits for the committed checks to be told before the rename is made, which serves as the
        // end mark.
        QTRY_VERIFY(!listener.heard.isEmpty());
        QVERIFY(ListOperations::renameList(list, u"Ultimo"_s).outcome == ListOperations::Outcome::Done);
        QTRY_COMPARE(listener.heard.size(), 2);
        // If the undone insert had been told, or each of the three checks on its own, there would
        // be further entries here, ahead of the mark.
        QCOMPARE(listener.heard, (QStringList{u"DettaglioElenco:%1"_s.arg(other), u"Elenchi:%1"_s.arg(list)}));
        // The rollback undid the row as well as its notice: the first list has no payee.
        QCOMPARE(archive.payees(list), QStringList());
    }
};

ASSEGNI_TEST_MAIN(TestArchiveWatch)
#include "tst_archivewatch.moc"
