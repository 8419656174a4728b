#include "app/ui/frmAssegni.h"
#include "archive/ArchiveConnection.h"
#include "archive/Schema.h"
#include "archive/ui/frmCollegamentoServer.h"
#include "layouts/LayoutStore.h"
#include "shell/AppState.h"
#include "shell/HelpFiles.h"
#include "shell/Texts.h"
#include "support/Controls.h"
#include "support/MainWindowOnArchive.h"
#include "support/Messages.h"
#include "support/TestMain.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QString openFailure(const QString &shown)
{
    return Texts::get(Text::ErroreAperturaDatabase) + u'<' + shown + u'>' + Texts::get(Text::ControllareBlocco);
}

// The URI of `database` on the tests' server for the role no password file knows.
QString askUserUri(const QString &database, bool withPassword = false)
{
    QUrl uri(TestServer::uriOf(database));
    uri.setUserName(TestServer::askUser());
    if (withPassword)
        uri.setPassword(TestServer::askPassword());
    return uri.toString();
}

// Types the text into the address box, as a user would, and presses Enter.
void typeAndPressEnter(frmCollegamentoServer &dialog, const QString &text)
{
    auto *box = control<QLineEdit>(&dialog, "txtIndirizzo");
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

// File > Setup > link to a server: the dialog, the link, the password asked
// when libpq finds none, and that no password is ever stored or shown.
class TestFrmCollegamentoServer : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowOnArchive> c;
    QStringList databases; // made by a test on the server, dropped after it

    QByteArray ini() const
    {
        QFile f(c->archive.filePath(u"Assegni.ini"_s));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }

    // A database of its own on the server with the three tables and these layouts.
    QString serverArchive(const QStringList &layouts)
    {
        const QString database = TestServer::createDatabase();
        databases.append(database);
        const QString uri = TestServer::uriOf(database);
        ArchiveConnection archive(uri);
        for (const QString &t : {Archive::LayoutTable, Archive::ListTable, Archive::EntryTable}) {
            QSqlQuery q = archive.query();
            if (!archive.exec(q, Schema::createStatement(t, archive.kind())))
                qFatal("cannot create %s", qPrintable(t));
        }
        for (const QString &d : layouts)
            if (!LayoutStore::insert(archive, TempArchive::sampleLayout(d)).isDone())
                qFatal("cannot add layout");
        return database;
    }

    // Nothing of the archive in use changed.
    void verifyUnchanged(const QByteArray &iniBefore)
    {
        QCOMPARE(AppState::databasePath, c->archive.path());
        QCOMPARE(ini(), iniBefore);
        QVERIFY(!c->prompt.isBusy());
    }

    // No text the prompt received holds the password.
    void verifyNoPasswordShown(const QString &password)
    {
        for (const ScriptedPrompt::Call &call : c->prompt.calls())
            QVERIFY2(!call.text.contains(password) && !call.title.contains(password), qPrintable(call.text));
    }

private Q_SLOTS:
    void init()
    {
        Archive::forgetPasswords();
        c = std::make_unique<MainWindowOnArchive>();
        c->archive.addLayout(TempArchive::sampleLayout(u"Banca A"_s));
    }
    void cleanup()
    {
        c.reset();
        for (const QString &d : std::as_const(databases))
            TestServer::dropDatabase(d);
        databases.clear();
        Archive::forgetPasswords();
    }

    // The entry follows the link command in File > Setup and opens the
    // dialog, its box holding the archive in use when that is a server's;
    // Escape leaves it with nothing changed.
    void menuEntryOpensTheDialog()
    {
        c->main.load();
        c->main.show();
        auto *entry = control<QAction>(&c->main, "mnuFileCollegaServer");
        QCOMPARE(entry->text().remove(u'&'), u"Collegamento a un server"_s);
        const QList<QAction *> setup = control<QAction>(&c->main, "mnuFileSetup")->menu()->actions();
        QCOMPARE(setup.indexOf(entry), setup.indexOf(control<QAction>(&c->main, "mnuFileCollega")) + 1);

        const QByteArray before = ini();
        bool opened = false;
        whenDialogOpens("frmCollegamentoServer", [&](QWidget *d) {
            opened = true;
            auto *box = control<QLineEdit>(d, "txtIndirizzo");
            QCOMPARE(d->windowTitle(), u"Collegamento a un server"_s);
            QCOMPARE(box->text(), c->archive.onServer() ? c->archive.path() : QString());
            QCOMPARE(box->placeholderText(), u"postgresql://utente@server:5432/assegni"_s);
            QVERIFY(focusIn(box));
            QTest::keyClicks(box, u"postgresql://altro@server/altro"_s);
            QTest::keyClick(box, Qt::Key_Escape);
            QVERIFY(!d->isVisible());
        });
        entry->trigger();
        QVERIFY(opened);
        verifyUnchanged(before);
        QCOMPARE(archiveShown(c->main), Expected::ArchivioInUso + u" "_s + c->archive.path());
    }

    void annullaChangesNothing()
    {
        const QByteArray before = ini();
        frmCollegamentoServer dialog;
        QSignalSpy linked(&dialog, &frmCollegamentoServer::archiveLinked);
        dialog.show();
        QTest::keyClicks(control<QLineEdit>(&dialog, "txtIndirizzo"), u"postgresql://altro@server/altro"_s);
        QTest::mouseClick(control<QPushButton>(&dialog, "cmdAnnulla"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(linked.count(), 0);
        verifyUnchanged(before);
    }

    void helpIsF1()
    {
        frmCollegamentoServer dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        c->prompt.expectHelp(HelpFiles::forCurrentLanguage(), HelpFiles::Context, frmCollegamentoServer::HelpContext);
        QTest::keyClick(control<QLineEdit>(&dialog, "txtIndirizzo"), Qt::Key_F1);
        QCOMPARE(c->prompt.pendingCount(), 0);
    }

    // Keyboard only: Tab goes from the address to Collega, then to Annulla;
    // Alt and Annulla's letter leaves.
    void keyboardOnly()
    {
        frmCollegamentoServer dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *box = control<QLineEdit>(&dialog, "txtIndirizzo");
        auto *collega = control<QPushButton>(&dialog, "cmdCollega");
        auto *annulla = control<QPushButton>(&dialog, "cmdAnnulla");
        QVERIFY(focusIn(box));
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(focusIn(collega));
        QTest::keyClick(collega, Qt::Key_Tab);
        QVERIFY(focusIn(annulla));
        QTest::keyClick(annulla, Qt::Key_Tab);
        QVERIFY(focusIn(box));
        const qsizetype amp = annulla->text().indexOf(u'&');
        QVERIFY(amp >= 0 && amp + 1 < annulla->text().size());
        QTest::keyClick(box, annulla->text().at(amp + 1).toLower().toLatin1(), Qt::AltModifier);
        QTRY_VERIFY(!dialog.isVisible()); // a mnemonic presses its button a moment later
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // What names no server is refused with a message of the dialog's own; the
    // text stays as typed, the focus in it, to be put right.
    void refusesWhatIsNoServerAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("nothing") << QString();
        QTest::newRow("blanks") << u"   "_s;
        QTest::newRow("a file") << u"/dati/assegni.mdb"_s;
        QTest::newRow("a Windows file") << u"C:\\archivi\\assegni.mdb"_s;
        QTest::newRow("another scheme") << u"http://server/assegni"_s;
        QTest::newRow("one slash") << u"postgresql:/server/assegni"_s;
    }
    void refusesWhatIsNoServerAddress()
    {
        QFETCH(QString, typed);
        const QByteArray before = ini();
        frmCollegamentoServer dialog;
        QSignalSpy linked(&dialog, &frmCollegamentoServer::archiveLinked);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        c->prompt.expectMessage(u"Scrivere l'indirizzo del database sul server, nella forma "
                                u"postgresql://utente@server:5432/database"_s,
                                u"Stampa assegni"_s, MsgIcon::Exclamation);
        typeAndPressEnter(dialog, typed);
        QCOMPARE(c->prompt.pendingCount(), 0);
        QVERIFY(dialog.isVisible());
        QCOMPARE(linked.count(), 0);
        auto *box = control<QLineEdit>(&dialog, "txtIndirizzo");
        QCOMPARE(box->text(), typed);
        QVERIFY(focusIn(box));
        verifyUnchanged(before);
    }

    // A server that cannot be reached: the link command's message names the
    // URI without its password, and the dialog stays as it was.
    void anUnreachableServerKeepsTheDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no password") << u"postgresql://nessuno@127.0.0.1:1/assegni"_s
                                     << u"postgresql://nessuno@127.0.0.1:1/assegni"_s;
        QTest::newRow("a password in the user part")
            << u"postgresql://nessuno:segreta@127.0.0.1:1/assegni"_s << u"postgresql://nessuno@127.0.0.1:1/assegni"_s;
        QTest::newRow("a password parameter")
            << u"postgres://nessuno@127.0.0.1:1/assegni?password=segreta&connect_timeout=5"_s
            << u"postgres://nessuno@127.0.0.1:1/assegni?connect_timeout=5"_s;
    }
    void anUnreachableServerKeepsTheDialog()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const QByteArray before = ini();
        frmCollegamentoServer dialog;
        QSignalSpy linked(&dialog, &frmCollegamentoServer::archiveLinked);
        dialog.show();
        c->prompt.expectMessage(openFailure(shown), u"Marvolt - Stampa assegni"_s, MsgIcon::Critical);
        typeAndPressEnter(dialog, typed);
        QCOMPARE(c->prompt.pendingCount(), 0);
        QVERIFY(c->prompt.pointerNormalAtEveryPrompt());
        QVERIFY(dialog.isVisible());
        QCOMPARE(linked.count(), 0);
        QCOMPARE(control<QLineEdit>(&dialog, "txtIndirizzo")->text(), typed);
        QVERIFY(focusIn(control<QLineEdit>(&dialog, "txtIndirizzo")));
        verifyUnchanged(before);
        verifyNoPasswordShown(u"segreta"_s);
    }

    // Through the main window: the server's database becomes the archive in
    // use, Assegni.ini names it, the status bar shows it and the layout
    // selector lists its layouts.
    void linksAServerDatabase()
    {
        if (!TestServer::active())
            QSKIP("needs the tests' server");
        const QString uri = TestServer::uriOf(serverArchive({u"Banca B"_s, u"Cassa C"_s}));
        c->main.load();
        c->main.show();
        whenDialogOpens("frmCollegamentoServer",
                        [&](QWidget *d) { typeAndPressEnter(*static_cast<frmCollegamentoServer *>(d), uri); });
        choose(c->main, "mnuFileCollegaServer");
        QCOMPARE(AppState::databasePath, uri);
        QCOMPARE(ini(), uri.toUtf8() + "\r\n");
        QCOMPARE(archiveShown(c->main), Expected::ArchivioInUso + u" "_s + uri);
        QCOMPARE(selectorItems(c->main), (QStringList{u"Banca B"_s, u"Cassa C"_s}));
        QVERIFY(!openDialog("frmCollegamentoServer"));
        QVERIFY(!c->prompt.isBusy());
    }

    // A database without the tables is offered them; a No leaves all as it was.
    void anEmptyDatabaseIsOfferedTheTables_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("made") << true;
        QTest::newRow("refused") << false;
    }
    void anEmptyDatabaseIsOfferedTheTables()
    {
        if (!TestServer::active())
            QSKIP("needs the tests' server");
        QFETCH(bool, agree);
        const QString database = TestServer::createDatabase();
        databases.append(database);
        const QString uri = TestServer::uriOf(database);
        const QByteArray before = ini();
        frmCollegamentoServer dialog;
        QSignalSpy linked(&dialog, &frmCollegamentoServer::archiveLinked);
        dialog.show();
        c->prompt.expectMessage(Texts::get(Text::TabelleServerMancanti) + u" ("_s + uri + u')', u"Stampa assegni"_s,
                                MsgIcon::Exclamation, MsgButtons::YesNo, agree ? MsgAnswer::Yes : MsgAnswer::No);
        typeAndPressEnter(dialog, uri);
        QCOMPARE(c->prompt.pendingCount(), 0);
        QCOMPARE(linked.count(), agree ? 1 : 0);
        QCOMPARE(dialog.isVisible(), !agree);
        if (!agree) {
            verifyUnchanged(before);
            return;
        }
        QCOMPARE(AppState::databasePath, uri);
        ArchiveConnection archive(uri);
        for (const QString &t : {Archive::LayoutTable, Archive::ListTable, Archive::EntryTable})
            QVERIFY(archive.hasTable(t));
    }

    // A role no password file knows: the password dialog asks, once; what it
    // answered serves the rest of the session and is stored nowhere.
    void asksThePasswordOnceASession()
    {
        if (!TestServer::active())
            QSKIP("needs the tests' server");
        const QString uri = askUserUri(serverArchive({u"Banca B"_s}));
        c->main.load();
        c->main.show();
        c->prompt.expectPassword(uri, TestServer::askPassword());
        whenDialogOpens("frmCollegamentoServer",
                        [&](QWidget *d) { typeAndPressEnter(*static_cast<frmCollegamentoServer *>(d), uri); });
        choose(c->main, "mnuFileCollegaServer");
        QCOMPARE(c->prompt.pendingCount(), 0);
        QCOMPARE(AppState::databasePath, uri);
        QCOMPARE(ini(), uri.toUtf8() + "\r\n");
        QCOMPARE(archiveShown(c->main), Expected::ArchivioInUso + u" "_s + uri);
        QCOMPARE(selectorItems(c->main), QStringList{u"Banca B"_s});

        // Another operation on the archive asks nothing (the prompt fails any call).
        QVERIFY(c->main.refillLayoutSelector());
        QCOMPARE(selectorItems(c->main), QStringList{u"Banca B"_s});
        QVERIFY(!ini().contains(TestServer::askPassword().toUtf8()));
        verifyNoPasswordShown(TestServer::askPassword());
    }

    // Cancel in the password dialog, or a wrong password: the link command's
    // message, nothing changed, and the next try asks again.
    void noPasswordOrAWrongOneChangesNothing_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::newRow("cancel") << std::optional<QString>();
        QTest::newRow("wrong") << std::optional<QString>(u"sbagliata"_s);
    }
    void noPasswordOrAWrongOneChangesNothing()
    {
        if (!TestServer::active())
            QSKIP("needs the tests' server");
        QFETCH(std::optional<QString>, answer);
        const QString uri = askUserUri(serverArchive({}));
        const QByteArray before = ini();
        frmCollegamentoServer dialog;
        QSignalSpy linked(&dialog, &frmCollegamentoServer::archiveLinked);
        dialog.show();
        c->prompt.expectPassword(uri, answer);
        c->prompt.expectMessage(openFailure(uri), u"Marvolt - Stampa assegni"_s, MsgIcon::Critical);
        typeAndPressEnter(dialog, uri);
        QCOMPARE(c->prompt.pendingCount(), 0);
        QVERIFY(dialog.isVisible());
        QCOMPARE(linked.count(), 0);
        QCOMPARE(control<QLineEdit>(&dialog, "txtIndirizzo")->text(), uri);
        verifyUnchanged(before);

        c->prompt.expectPassword(uri, TestServer::askPassword());
        QTest::keyClick(control<QLineEdit>(&dialog, "txtIndirizzo"), Qt::Key_Return);
        QCOMPARE(c->prompt.pendingCount(), 0);
        QCOMPARE(linked.count(), 1);
        QCOMPARE(AppState::databasePath, uri);
    }

    // A password typed into the URI serves the session: no dialog asks, and
    // neither Assegni.ini, the archive in use, the status bar nor any message
    // holds it.
    void aPasswordInTheUriIsNeverStored()
    {
        if (!TestServer::active())
            QSKIP("needs the tests' server");
        const QString database = serverArchive({u"Banca B"_s});
        const QString typed = askUserUri(database, true);
        const QString shown = askUserUri(database);
        const QString password = TestServer::askPassword();
        QVERIFY(typed.contains(password));
        c->main.load();
        c->main.show();
        whenDialogOpens("frmCollegamentoServer",
                        [&](QWidget *d) { typeAndPressEnter(*static_cast<frmCollegamentoServer *>(d), typed); });
        choose(c->main, "mnuFileCollegaServer");
        QCOMPARE(AppState::databasePath, shown);
        QCOMPARE(ini(), shown.toUtf8() + "\r\n");
        QCOMPARE(archiveShown(c->main), Expected::ArchivioInUso + u" "_s + shown);
        QVERIFY(c->main.refillLayoutSelector());
        QCOMPARE(selectorItems(c->main), QStringList{u"Banca B"_s});

        // The dialog opened again shows the archive in use, without password.
        whenDialogOpens("frmCollegamentoServer", [&](QWidget *d) {
            QCOMPARE(control<QLineEdit>(d, "txtIndirizzo")->text(), shown);
            static_cast<QDialog *>(d)->reject();
        });
        choose(c->main, "mnuFileCollegaServer");
        QVERIFY(!ini().contains(password.toUtf8()));
        verifyNoPasswordShown(password);
    }
};

ASSEGNI_TEST_MAIN(TestFrmCollegamentoServer)
#include "tst_frmcollegamentoserver.moc"
