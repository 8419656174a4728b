/*
 * Drives the main window as a user would and checks start-up, languages, lookups, remembered
 * choices, the keyboard path and changes made by another process. Three kinds of state are in
 * play: the stored settings, the static members of AppState, and the temporary archive with its
 * Assegni.ini. init resets the first two before every row, and each test that needs an archive
 * makes its own. Expected messages are queued before the action that raises them, and a
 * pendingCount() of 0 shows that they came. Dialogs are answered by handlers that must be set
 * before the call that opens them.
 */
#include "app/ui/frmAssegni.h"
#include "shell/AppState.h"
#include "shell/LanguageSetting.h"
#include "shell/Texts.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/ElidedLabel.h"
#include "shell/ui/frmSelezionaLingua.h"
#include "support/Controls.h"
#include "support/DialogSteps.h"
#include "support/Keyboard.h"
#include "support/Languages.h"
#include "support/MainWindowOnArchive.h"
#include "support/Messages.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// An invalid QVariant removes the key, which is the state of a first start; an empty string is a
// valid value and is stored as such. The two cases are told apart by isValid(), not by the text.
void storeLanguage(const QVariant &value)
{
    // QSettings objects with the same names see each other's changes at once within a process, so
    // the window under test reads this value without a sync.
    QSettings s(QStringLiteral("Assegni"), QStringLiteral("Assegni"));
    s.beginGroup(QStringLiteral("Parametri"));
    if (value.isValid())
        s.setValue(QStringLiteral("LinguaCorrente"), value);
    else
        s.remove(QStringLiteral("LinguaCorrente"));
}

// The main window's remembered choices, as another program (or an older
// session) may have left them; an invalid QVariant removes the key.
void storeChoice(const char *key, const QVariant &value)
{
    QSettings s(QStringLiteral("Assegni"), QStringLiteral("Assegni"));
    // The slash puts the key in the group Parametri, the same place storeLanguage reaches through
    // beginGroup.
    const QString name = QStringLiteral("Parametri/") + QString::fromLatin1(key);
    if (value.isValid())
        s.setValue(name, value);
    else
        s.remove(name);
}

// Gives the text as stored, leading blank included, so that the tests can compare the exact form "
// 1000". A missing key gives an empty string.
QString storedLanguage()
{
    QSettings s(QStringLiteral("Assegni"), QStringLiteral("Assegni"));
    return s.value(QStringLiteral("Parametri/LinguaCorrente")).toString();
}

// The Yes of a message box as Qt draws it, its mnemonic mark taken out.
QString qtYes()
{
    // The box is built anew at each call and never shown: its captions come from the translation
    // in force at that moment, so calls before and after a language change can be compared.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    return withoutMnemonic(box.button(QMessageBox::Yes)->text());
}

} // namespace

// The tests hold no members: windows and archives live inside each test body, and what outlasts a
// test is only what init puts back.
class TestFrmAssegni : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // With a valid language stored, load() does not offer the language dialog. A test that
        // wants the dialog overrides this value in its own body.
        storeLanguage(QStringLiteral(" 0"));
        // Choices made in one test are stored for the next session, so without this a box ticked
        // in one test would come up ticked in another.
        for (const char *key : {"UltimoModello", "StampaData", "Pretestata"})
            storeChoice(key, QVariant());
        // Static members outlive the window. A path left by the test before could otherwise pass
        // for one that load() had set.
        AppState::linguaCorrente = AppState::Italian;
        AppState::databasePath.clear();
    }

    void firstStartOffersTheLanguageDialogInItalian()
    {
        // Undoes the value init stored, so that load() finds no language.
        storeLanguage(QVariant());
        MainWindowOnArchive c({.language = std::nullopt});
        // Set only inside the handler, so the check after load() proves two things: that the
        // dialog opened, and that the main window was not yet visible when it did.
        bool shownBeforeMainWindow = false;
        whenDialogOpens("frmSelezionaLingua", [&](QWidget *d) {
            shownBeforeMainWindow = !c.main.isVisible();
            QCOMPARE(d->windowTitle(), QStringLiteral("Selezione lingua"));
            QVERIFY(control<QRadioButton>(d, "optItaliano")->isChecked());
            auto *french = control<QRadioButton>(d, "optFrancese");
            QVERIFY(french->isVisible());
            // French is shown but cannot be chosen.
            QVERIFY(!french->isEnabled());
            QCOMPARE(keyboardFaults(d), QStringList());
            control<QRadioButton>(d, "optInglese")->click();
            control<QPushButton>(d, "cmdOK")->click();
        });
        c.main.load();
        QVERIFY(shownBeforeMainWindow);
        // Languages are stored as a base number with a leading blank: " 0" for Italian, " 1000"
        // for English, " 4000" for Spanish.
        QCOMPARE(storedLanguage(), QStringLiteral(" 1000"));
        QCOMPARE(AppState::linguaCorrente, AppState::English);
        QCOMPARE(c.main.windowTitle(), QStringLiteral("Checks management"));
    }

    // A stored value that is not one of the three bases counts as absent.
    void storedLanguageIsReadOrOffered_data()
    {
        // The column is a QVariant because that is what storeLanguage takes. The last column is
        // the language after load(); where the dialog is offered it is Italian, since the handler
        // presses OK without choosing and Italian is the one preselected.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<int>("language");
        QTest::newRow("Spanish") << QVariant(QStringLiteral(" 4000")) << false << int(AppState::Spanish);
        // The number is read with its blanks taken off, however many there are.
        QTest::newRow("blanks around") << QVariant(QStringLiteral("  1000  ")) << false << int(AppState::English);
        QTest::newRow("Italian") << QVariant(QStringLiteral(" 0")) << false << int(AppState::Italian);
        QTest::newRow("another number") << QVariant(QStringLiteral(" 2000")) << true << int(AppState::Italian);
        QTest::newRow("not a number") << QVariant(QStringLiteral("MAI")) << true << int(AppState::Italian);
        QTest::newRow("empty") << QVariant(QStringLiteral("")) << true << int(AppState::Italian);
    }
    void storedLanguageIsReadOrOffered()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, offered);
        QFETCH(int, language);
        // Replaces what init stored, before the window is built and loaded.
        storeLanguage(stored);
        MainWindowOnArchive c({.language = std::nullopt});
        bool dialogShown = false;
        // The handler is set only for rows that expect the dialog, and dialogShown tells whether
        // it ran, so a dialog that fails to open is noticed.
        if (offered)
            whenDialogOpens("frmSelezionaLingua", [&](QWidget *d) {
                dialogShown = true;
                control<QPushButton>(d, "cmdOK")->click();
            });
        c.main.load();
        QCOMPARE(dialogShown, offered);
        QCOMPARE(int(AppState::linguaCorrente), language);
        // OK writes the choice, so the unusable value has been replaced by " 0" and the next start
        // has a language to read.
        if (offered)
            QCOMPARE(storedLanguage(), QStringLiteral(" 0"));
    }

    void languageDialogFromTheMenuRelocalisesAtOnce()
    {
        MainWindowOnArchive c({.language = AppState::English});
        auto *mnuFileSelezionaLingua = control<QAction>(&c.main, "mnuFileSelezionaLingua");
        // The window is loaded and shown before the switch, because the point is that a window
        // already in use changes its texts without being built again.
        c.main.load();
        c.main.show();
        QCOMPARE(withoutMnemonic(mnuFileSelezionaLingua->text()), QStringLiteral("Language setup"));
        QCOMPARE(qtYes(), QStringLiteral("Yes"));
        // Set before the trigger below, which comes back only when the dialog has been left.
        whenDialogOpens("frmSelezionaLingua", [&](QWidget *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Choose a language"));
            QVERIFY(control<QRadioButton>(d, "optInglese")->isChecked());
            // Escape does not leave the dialog: only OK does.
            static_cast<QDialog *>(d)->reject();
            // The dialog overrides reject(), so it is still open here and the steps that follow
            // can go on using it.
            QVERIFY(d->isVisible());
            control<QRadioButton>(d, "optSpagnolo")->click();
            control<QPushButton>(d, "cmdOK")->click();
        });
        mnuFileSelezionaLingua->trigger();
        QCOMPARE(storedLanguage(), QStringLiteral(" 4000"));
        // Rows of texts are numbered by language base plus a fixed offset: 4002 is the Spanish
        // base 4000 plus 2, and everyControlHasItsText compares the same button with t(2).
        QCOMPARE(withoutMnemonic(control<QPushButton>(&c.main, "cmdEsci")->text()), Texts::row(4002));
        // This entry keeps its English caption in every language.
        QCOMPARE(withoutMnemonic(mnuFileSelezionaLingua->text()), QStringLiteral("Language setup"));
        QCOMPARE(control<QLabel>(&c.main, "lblModuloAssegno")->text(), Texts::row(4032));
        // Qt's own buttons follow at once.
        QCOMPARE(qtYes(), QStringLiteral("Sí"));
    }

    void everyControlHasItsText_data() { addLanguageRows(); }
    void everyControlHasItsText()
    {
        QFETCH(int, language);
        MainWindowOnArchive c({.language = qint16(language)});
        c.main.load();
        // Turns an offset into the row of the language under test: t(31) is row 31 in Italian,
        // 1031 in English and 4031 in Spanish. A new caption therefore needs a row at the same
        // offset under each base.
        const auto t = [&](int n) { return Texts::row(language + n); };
        QCOMPARE(c.main.windowTitle(), t(31));
        QCOMPARE(control<QLabel>(&c.main, "lblModuloAssegno")->text(), t(32));
        QCOMPARE(control<QLabel>(&c.main, "lblElencoAssegni")->text(), t(33));
        QCOMPARE(control<QLabel>(&c.main, "lblPrimoFoglio")->text(), t(34));
        QCOMPARE(withoutMnemonic(control<QCheckBox>(&c.main, "chkPretestata")->text()), t(35));
        QCOMPARE(withoutMnemonic(control<QCheckBox>(&c.main, "chkStampaData")->text()), t(36));
        QCOMPARE(withoutMnemonic(control<QCheckBox>(&c.main, "chkMascheraTutti")->text()), t(501));
        QCOMPARE(control<QGroupBox>(&c.main, "fraModello")->title(), t(37));
        QCOMPARE(control<QGroupBox>(&c.main, "fraElenco")->title(), t(38));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&c.main, "cmdNuovoModello")->text()), t(43));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&c.main, "cmdModificaModello")->text()), t(44));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&c.main, "cmdCancellaModello")->text()), t(45));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&c.main, "cmdNuovoElenco")->text()), t(46));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&c.main, "cmdModificaElenco")->text()), t(47));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&c.main, "cmdImportaElenco")->text()), t(48));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&c.main, "cmdCancellaElenco")->text()), t(49));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&c.main, "cmdCopiaElenco")->text()), t(50));
        // The blanks are part of the caption, 19 here and 11 on the next two buttons, and are
        // compared exactly. A change of their number in the window has to be made here too.
        QCOMPARE(withoutMnemonic(control<QPushButton>(&c.main, "cmdStampaMaschera")->text()),
                 QString(19, u' ') + t(40));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&c.main, "cmdStampaElenco")->text()), QString(11, u' ') + t(42));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&c.main, "cmdStampa")->text()), QString(11, u' ') + t(41));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&c.main, "cmdEsci")->text()), t(2));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&c.main, "cmdHelp")->text()), QStringLiteral("?"));
        QCOMPARE(withoutMnemonic(control<QAction>(&c.main, "mnuFileCompilaElenco")->text()), t(500));
        QCOMPARE(withoutMnemonic(control<QAction>(&c.main, "mnuFileCrea")->text()), t(7));
        QCOMPARE(withoutMnemonic(control<QAction>(&c.main, "mnuFileCollega")->text()), t(8));
        // Compared with a literal, since this caption does not follow the language.
        QCOMPARE(withoutMnemonic(control<QAction>(&c.main, "mnuFileSelezionaLingua")->text()),
                 QStringLiteral("Language setup"));
        QCOMPARE(withoutMnemonic(control<QAction>(&c.main, "mnuFileImpostaStampante")->text()), t(11));
        QCOMPARE(withoutMnemonic(control<QAction>(&c.main, "mnuFileFine")->text()), t(12));
        QCOMPARE(withoutMnemonic(control<QAction>(&c.main, "mnuAbout")->text()), t(867));
        QCOMPARE(withoutMnemonic(control<QAction>(&c.main, "mnuManuale")->text()), QStringLiteral("?"));
        // The two menu titles are compared with their ampersands, so their letters, F and S, are
        // fixed in every language.
        QCOMPARE(control<QAction>(&c.main, "mnuFile")->text(), QStringLiteral("&File"));
        QCOMPARE(control<QAction>(&c.main, "mnuFileSetup")->text(), QStringLiteral("&Setup"));
        // Alt and a letter reach every button and entry in every language;
        // the "?" entry, which has no letter, is F1.
        QCOMPARE(keyboardFaults(&c.main).join(u'\n'), QString());
        QCOMPARE(control<QAction>(&c.main, "mnuManuale")->shortcut(), QKeySequence(Qt::Key_F1));
        // The last four have no text of their own to compare; they are only looked up by name.
        layoutSelector(c.main);
        control<QLineEdit>(&c.main, "txtElencoAssegni");
        control<QLineEdit>(&c.main, "txtPrimoFoglio");
        control<QLabel>(&c.main, "lblDecodElenco");
    }

    // What a user meets at start-up, by the content of Assegni.ini and the archive.
    void startUpMessages_data()
    {
        // situation is a keyword the test body acts on, not a text shown to the user. An empty
        // message stands for the failure to open, whose text contains the path and can be put
        // together only once the path is known.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("pathKept");
        QTest::newRow("no Assegni.ini") << "no ini" << Expected::DatabaseNonImpostato << TitleProgram << false;
        QTest::newRow("blank first line") << "blank" << Expected::DatabaseNonImpostato << TitleProgram << false;
        QTest::newRow("only blanks") << "blanks" << Expected::DatabaseNonImpostato << TitleProgram << false;
        QTest::newRow("file that is no archive") << "not archive" << QString() << TitleMain << false;
        QTest::newRow("missing archive") << "missing" << QString() << TitleMain << false;
        QTest::newRow("file of zero bytes") << "empty file" << QString() << TitleMain << false;
        // The archive opens but a table is missing, so its path stays in AppState::databasePath.
        // In the rows above, where no archive could be opened, the path ends up empty.
        QTest::newRow("lacking DettaglioElenco") << "no entries" << Expected::ArchiviMancanti << TitleProgram << true;
        // Letter case counts in the table names: a table called elenchi does not stand for
        // Elenchi.
        QTest::newRow("elenchi in small letters")
            << "small elenchi" << Expected::ArchiviMancanti << TitleProgram << true;
    }
    void startUpMessages()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(bool, pathKept);
        // Starts from the complete set, from which two situations take one table away: the last,
        // DettaglioElenco, or the one at index 1, Elenchi.
        QStringList tables{QStringLiteral("TipiAssegni"), QStringLiteral("Elenchi"), QStringLiteral("DettaglioElenco")};
        if (situation == u"no entries")
            tables.removeLast();
        if (situation == u"small elenchi")
            tables.removeAt(1);
        // Not linked, so that each situation decides for itself what Assegni.ini contains, or that
        // there is none.
        MainWindowOnArchive c({.linked = false, .tables = tables});
        // With a layout in the archive, the empty selector checked at the end shows that the
        // archive was not read, not that it had nothing to offer.
        c.archive.addLayout(TempArchive::sampleLayout(QStringLiteral("Banca")));
        QString path = c.archive.path();
        if (situation == u"small elenchi")
            c.archive.exec(QStringLiteral("CREATE TABLE elenchi (Indice INTEGER, Descrizione TEXT)"));
        if (situation == u"not archive") {
            path = c.archive.filePath(QStringLiteral("appunti.mdb"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Non sono un archivio, ma un testo lungo abbastanza da non sembrare vuoto.\n");
        }
        if (situation == u"missing")
            path = c.archive.filePath(QStringLiteral("sparito.mdb"));
        // Opening for writing creates the file; nothing is written, and it is closed at the end of
        // the block with zero bytes.
        if (situation == u"empty file") {
            path = c.archive.filePath(QStringLiteral("vuoto.mdb"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The second line holds a good path, yet the message says that no archive is set: only the
        // first line of Assegni.ini counts.
        if (situation == u"blank")
            c.archive.writeIni("\r\n" + c.archive.path().toUtf8() + "\r\n");
        else if (situation == u"blanks")
            c.archive.writeIni("   \r\n");
        else if (situation != u"no ini")
            c.archive.writeIni(path.toUtf8() + "\r\n");
        // The text is built as the opening error, then the path between angle brackets, then the
        // advice on the lock, for the path this situation wrote into Assegni.ini.
        if (message.isEmpty())
            message = Expected::ErroreAperturaDatabase + u" <"_s + path + u"> "_s + Expected::ControllareBlocco;
        c.prompt.expectMessage(message, title, MsgIcon::Exclamation);
        c.main.load();
        QCOMPARE(layoutSelector(c.main)->count(), 0);
        // pathKept separates an archive that opened but lacks a table from one that did not open
        // at all.
        QCOMPARE(AppState::databasePath, pathKept ? path : QString());
        QCOMPARE(c.main.selectedLayoutKey(), 0);
    }

    void startUpFillsTheSelectorInArchiveOrder()
    {
        MainWindowOnArchive c({.linked = false});
        // The blanks around the path are to be dropped and the second line passed over; the
        // comparison with databasePath below proves both.
        c.archive.writeIni("  " + c.archive.path().toUtf8() + "  \r\nsecond line ignored\r\n");
        c.archive.addLayout(TempArchive::sampleLayout(QStringLiteral("Zeta")));
        c.archive.addLayout(TempArchive::sampleLayout(QStringLiteral("Alfa")));
        c.archive.addLayout(TempArchive::sampleLayout(QStringLiteral("Banca dell'Adriatico")));
        c.main.load();
        QCOMPARE(AppState::databasePath, c.archive.path());
        QCOMPARE(AppState::startDirectory, QDir::currentPath());
        // The order is that of insertion: Zeta comes before Alfa, so a selector that sorted its
        // entries would fail here.
        QCOMPARE(selectorItems(c.main),
                 (QStringList{QStringLiteral("Zeta"), QStringLiteral("Alfa"), QStringLiteral("Banca dell'Adriatico")}));
        // With three layouts and none remembered there is nothing to preselect, so the text is
        // empty and the key is 0.
        QCOMPARE(layoutSelector(c.main)->currentText(), QString());
        QCOMPARE(c.main.selectedLayoutKey(), 0);
    }

    void unreadableLayoutTableAtStartUp()
    {
        MainWindowOnArchive c({.tables = {QStringLiteral("Elenchi"), QStringLiteral("DettaglioElenco")}});
        // The table has the right name but only its Indice column. The check for missing tables
        // therefore passes, and the failure comes later, when the layouts themselves are read.
        c.archive.exec(QStringLiteral("CREATE TABLE TipiAssegni (Indice INTEGER)"));
        c.prompt.expectMessage(Expected::RicercaImpossibile, QString(), MsgIcon::Critical);
        c.main.load();
        QCOMPARE(layoutSelector(c.main)->count(), 0);
    }

    // A damaged page of the layouts: the walk that stops on it is no end of
    // the rows. The selector gives Text::RicercaImpossibile at start-up; a lookup that cannot
    // read past it gives 834, not "no such layout".
    void aDamagedLayoutPageIsReported()
    {
        FILE_ARCHIVE_ONLY("a damaged page of the file");
        MainWindowOnArchive c;
        // Taken before the layouts are added, so the pages they occupy can be worked out. If the
        // archive had 10 pages before and 40 after, the damaged one is 10 + 30 * 2 / 3 = page 30,
        // well inside the added ones.
        const int before = c.archive.pageCount();
        for (int i = 1; i <= 300; ++i)
            c.archive.addLayout(TempArchive::sampleLayout(QStringLiteral("Modulo %1").arg(i)));
        // Every page added holds layouts; one in their second half is lost.
        c.archive.damagePage(before + (c.archive.pageCount() - before) * 2 / 3);
        // Queued before load(), which is where the selector is filled and the damage met.
        c.prompt.expectMessage(Expected::RicercaImpossibile, QString(), MsgIcon::Critical);
        auto *cmbModuloAssegno = layoutSelector(c.main);
        auto *txtPrimoFoglio = control<QLineEdit>(&c.main, "txtPrimoFoglio");
        c.main.load();
        // The layouts read before the damage are not offered either: the selector is filled
        // completely or left empty.
        QCOMPARE(cmbModuloAssegno->count(), 0);
        c.showActive();

        c.prompt.expectMessage(QStringLiteral("Attenzione - impossibile effettuare la ricerca - archivio dati "
                                              "inaccessibile"),
                               TitleMain, MsgIcon::Critical);
        // The layout added last lies beyond the damaged page, so the lookup has to get past the
        // damage to find it. It exists, and saying that there is no such layout would be untrue.
        cmbModuloAssegno->setEditText(QStringLiteral("Modulo 300"));
        leave(cmbModuloAssegno, txtPrimoFoglio);
        QCOMPARE(c.main.selectedLayoutKey(), 0);
        QCOMPARE(c.prompt.pendingCount(), 0);
    }

    // After Text::DatabaseSenzaArchivi the archive is not read: its layouts and lists, though
    // there, are not found, and the lookups say the archive cannot be searched.
    void anArchiveLackingATableIsNotRead()
    {
        // DettaglioElenco is left out. The layout and the list put in below are real, so the
        // lookups that follow fail because the archive is not read and not because the rows are
        // absent.
        MainWindowOnArchive c({.tables = {QStringLiteral("TipiAssegni"), QStringLiteral("Elenchi")}});
        c.archive.addLayout(TempArchive::sampleLayout(QStringLiteral("Banca")));
        c.archive.exec(QStringLiteral("INSERT INTO Elenchi (Descrizione) VALUES ('Stipendi')"));
        c.prompt.expectMessage(Expected::ArchiviMancanti, TitleProgram, MsgIcon::Exclamation);
        auto *cmbModuloAssegno = layoutSelector(c.main);
        auto *txtPrimoFoglio = control<QLineEdit>(&c.main, "txtPrimoFoglio");
        auto *txtElencoAssegni = control<QLineEdit>(&c.main, "txtElencoAssegni");
        c.start();
        // The path is kept even though the archive is not used.
        QCOMPARE(AppState::databasePath, c.archive.path());

        c.prompt.expectMessage(Expected::RicercaImpossibile, TitleMain, MsgIcon::Critical);
        // setEditText only changes the text. The lookup comes when the focus leaves the selector,
        // which is what leave() brings about.
        cmbModuloAssegno->setEditText(QStringLiteral("Banca"));
        leave(cmbModuloAssegno, txtPrimoFoglio);
        QCOMPARE(c.main.selectedLayoutKey(), 0);

        // The message is queued a second time: each lookup gives its own.
        c.prompt.expectMessage(Expected::RicercaImpossibile, TitleMain, MsgIcon::Critical);
        txtElencoAssegni->setText(QStringLiteral("1"));
        leave(txtElencoAssegni, txtPrimoFoglio);
        QCOMPARE(control<QLabel>(&c.main, "lblDecodElenco")->text(), QString());
        QCOMPARE(c.prompt.pendingCount(), 0);
    }

    // An empty table is a valid state. No message is queued, and the path is kept as for any
    // archive in use.
    void emptyLayoutTableGivesNoMessage()
    {
        MainWindowOnArchive c;
        c.main.load();
        QCOMPARE(layoutSelector(c.main)->count(), 0);
        QCOMPARE(AppState::databasePath, c.archive.path());
    }

    void layoutLookupOnLeavingTheSelector()
    {
        MainWindowOnArchive c;
        c.archive.addLayout(TempArchive::sampleLayout(QStringLiteral("Primo")));
        // Keys are handed out in sequence, so "Primo" has key - 1, which the last step relies on.
        const qint32 key = c.archive.addLayout(TempArchive::sampleLayout(QStringLiteral("Banca dell'Adriatico")));
        auto *cmbModuloAssegno = layoutSelector(c.main);
        auto *txtPrimoFoglio = control<QLineEdit>(&c.main, "txtPrimoFoglio");
        c.start();

        // The description is found with its outer blanks dropped, and the apostrophe has to reach
        // the archive as part of the text rather than end a quoted string.
        cmbModuloAssegno->setEditText(QStringLiteral("  Banca dell'Adriatico "));
        leave(cmbModuloAssegno, txtPrimoFoglio);
        QCOMPARE(c.main.selectedLayoutKey(), key);

        // A description no layout has leaves the earlier key in force and brings the focus back to
        // the selector, so the user can correct it. The list code box behaves otherwise: there the
        // focus moves on.
        c.prompt.expectMessage(Expected::ModelloInesistente, TitleProgram, MsgIcon::Exclamation);
        cmbModuloAssegno->setEditText(QStringLiteral("Nessuno"));
        leave(cmbModuloAssegno, txtPrimoFoglio);
        QCOMPARE(c.main.selectedLayoutKey(), key);
        QVERIFY(cmbModuloAssegno->hasFocus());

        // An empty text leaves the key as it was.
        cmbModuloAssegno->setEditText(QStringLiteral(" "));
        leave(cmbModuloAssegno, txtPrimoFoglio);
        QCOMPARE(c.main.selectedLayoutKey(), key);

        // Setting the text through the window does the lookup at once, without any change of
        // focus.
        c.main.setLayoutSelectorText(QStringLiteral("Primo"));
        QCOMPARE(c.main.selectedLayoutKey(), key - 1);
        QCOMPARE(cmbModuloAssegno->currentText(), QStringLiteral("Primo"));
    }

    // Tab goes as the window reads: the choices on the left, the layout frame
    // and the option below it, the list frame, then the large buttons from
    // left to right (the preview before the run it shows), and round again.
    void tabFollowsTheWindow()
    {
        MainWindowOnArchive c;
        c.start();
        auto *first = layoutSelector(c.main);
        // The walk starts at the selector, so the first name recorded is the control after it.
        first->setFocus(Qt::TabFocusReason);
        QStringList order;
        // There are 21 stops. The 21st Tab comes back to the selector and the 22nd reaches
        // txtElencoAssegni again, which shows that the round closes and repeats. A new control in
        // the window changes both this count and the list below.
        for (int i = 0; i < 22; ++i) {
            // The key goes to whichever widget has the focus at that moment, so each step starts
            // from where the last one really ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            // The selector's edit box stands for the selector.
            order.append(focus == first->lineEdit() ? first->objectName() : focus->objectName());
        }
        QCOMPARE(order,
                 (QStringList{
                     u"txtElencoAssegni"_s, u"cmdHelp"_s,           u"txtPrimoFoglio"_s,     u"chkPretestata"_s,
                     u"chkMascheraTutti"_s, u"cmdNuovoModello"_s,   u"cmdModificaModello"_s, u"cmdCancellaModello"_s,
                     u"chkStampaData"_s,    u"cmdNuovoElenco"_s,    u"cmdModificaElenco"_s,  u"cmdImportaElenco"_s,
                     u"cmdCopiaElenco"_s,   u"cmdCancellaElenco"_s, u"cmdStampaMaschera"_s,  u"cmdStampaElenco"_s,
                     u"cmdAnteprima"_s,     u"cmdRistampa"_s,       u"cmdStampa"_s,          u"cmdEsci"_s,
                     u"cmbModuloAssegno"_s, u"txtElencoAssegni"_s}));
    }

    // At start the layout chosen last is selected while the archive still has
    // it (in any letter case); else the only layout there is; else none. The
    // two print options come back as left; a value not of their kind is off.
    void rememberedChoicesAtStart_data()
    {
        QTest::addColumn<QStringList>("layouts");
        QTest::addColumn<QVariant>("last");
        QTest::addColumn<QVariant>("printDate");
        QTest::addColumn<QVariant>("noHeader");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("dateTicked");
        QTest::addColumn<bool>("noHeaderTicked");
        const QStringList two{QStringLiteral("Alfa"), QStringLiteral("Banca")};
        const QStringList one{QStringLiteral("Alfa")};
        // An invalid QVariant makes storeChoice remove the key, so the row starts with nothing
        // remembered.
        const QVariant none;
        QTest::newRow("the last one") << two << QVariant(QStringLiteral("Banca")) << QVariant(QStringLiteral("1"))
                                      << QVariant(QStringLiteral("0")) << QStringLiteral("Banca") << true << false;
        // The stored text is matched without its blanks and without regard to case, and the
        // selector then shows the archive's own spelling, "Banca".
        QTest::newRow("other letter case") << two << QVariant(QStringLiteral(" banca ")) << none
                                           << QVariant(QStringLiteral("1")) << QStringLiteral("Banca") << false << true;
        QTest::newRow("gone, two left") << two << QVariant(QStringLiteral("Zeta")) << none << none << QString() << false
                                        << false;
        // A remembered layout that is gone counts as none remembered, so the rule of the only
        // layout applies: with "Alfa" alone in the archive, "Alfa" is selected.
        QTest::newRow("gone, one left") << one << QVariant(QStringLiteral("Zeta")) << none << none
                                        << QStringLiteral("Alfa") << false << false;
        QTest::newRow("nothing kept, one layout")
            << one << none << none << none << QStringLiteral("Alfa") << false << false;
        QTest::newRow("nothing kept, two layouts") << two << none << none << none << QString() << false << false;
        QTest::newRow("no layout at all")
            << QStringList() << QVariant(QStringLiteral("Banca")) << none << none << QString() << false << false;
        // A list where one text is expected gives no selection, and "sì" and "2" do not tick a
        // box: of the values tried here only "1" does.
        QTest::newRow("values of another kind")
            << two << QVariant(QStringList{QStringLiteral("Banca"), QStringLiteral("Alfa")})
            << QVariant(QStringLiteral("sì")) << QVariant(QStringLiteral("2")) << QString() << false << false;
    }
    void rememberedChoicesAtStart()
    {
        QFETCH(QStringList, layouts);
        QFETCH(QVariant, last);
        QFETCH(QVariant, printDate);
        QFETCH(QVariant, noHeader);
        QFETCH(QString, selected);
        QFETCH(bool, dateTicked);
        QFETCH(bool, noHeaderTicked);
        MainWindowOnArchive c;
        // Maps each description to its key. An empty selected text is not in the map, so value()
        // falls back to 0, the key of no layout.
        QHash<QString, qint32> keys;
        for (const QString &d : layouts)
            keys.insert(d, c.archive.addLayout(TempArchive::sampleLayout(d)));
        // Written after the window is built but before load(), which is the step that reads them.
        storeChoice("UltimoModello", last);
        storeChoice("StampaData", printDate);
        storeChoice("Pretestata", noHeader);
        c.main.load();
        QCOMPARE(layoutSelector(c.main)->currentText(), selected);
        QCOMPARE(c.main.selectedLayoutKey(), keys.value(selected, 0));
        QCOMPARE(control<QCheckBox>(&c.main, "chkStampaData")->isChecked(), dateTicked);
        QCOMPARE(control<QCheckBox>(&c.main, "chkPretestata")->isChecked(), noHeaderTicked);
    }

    // What the user chooses in one session is what the next one starts with:
    // the layout once it is found (not a description no layout has), the tick
    // boxes as they are left.
    void choicesAreKeptForTheNextSession()
    {
        MainWindowOnArchive c;
        c.archive.addLayout(TempArchive::sampleLayout(QStringLiteral("Alfa")));
        const qint32 banca = c.archive.addLayout(TempArchive::sampleLayout(QStringLiteral("Banca")));
        // Stored before the start, so that this session begins with the box ticked and can show
        // that clearing it is kept as well.
        storeChoice("Pretestata", QStringLiteral("1"));
        c.start();
        auto *selector = layoutSelector(c.main);
        auto *firstSheet = control<QLineEdit>(&c.main, "txtPrimoFoglio");
        // Only this lookup succeeds, so "Banca" is the layout that must be remembered.
        selector->setEditText(QStringLiteral("Banca"));
        leave(selector, firstSheet);
        // Neither a description that is not found nor the empty text set after it may replace the
        // remembered "Banca".
        c.prompt.expectMessage(Expected::ModelloInesistente, TitleProgram, MsgIcon::Exclamation);
        selector->setEditText(QStringLiteral("Nessuno"));
        leave(selector, firstSheet);
        selector->setEditText(QString());
        // One box ticked, the other, ticked when the session began, cleared.
        QVERIFY(control<QCheckBox>(&c.main, "chkPretestata")->isChecked());
        for (const char *name : {"chkStampaData", "chkPretestata"}) {
            auto *box = control<QCheckBox>(&c.main, name);
            // The boxes are changed with the space bar, as a user would do it, which toggles them:
            // the first goes on, the second off.
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_Space);
        }
        c.main.close(); // the session ends
        // A second window on the same archive and settings plays the next session; load() on the
        // first one would not show what a new start reads.
        const std::unique_ptr<frmAssegni> next = c.anotherWindow();
        QCOMPARE(layoutSelector(*next)->currentText(), QStringLiteral("Banca"));
        QCOMPARE(next->selectedLayoutKey(), banca);
        QVERIFY(control<QCheckBox>(next.get(), "chkStampaData")->isChecked());
        QVERIFY(!control<QCheckBox>(next.get(), "chkPretestata")->isChecked());
    }

    // What the user types into the selector is what is looked up: no completion
    // turns "Banca" into the longer description that begins with it.
    void typedLayoutTextIsNeverCompleted_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("leaveBy");
        QTest::addColumn<QString>("found"); // empty: no layout, Text::ModelloInesistente
        // Held as int because the column is one; the value is turned back into a Qt::Key where it
        // is pressed.
        const int tab = Qt::Key_Tab, enter = Qt::Key_Return;
        QTest::newRow("shorter description") << "Banca" << tab << "Banca";
        QTest::newRow("other letter case") << "banca" << tab << "Banca";
        // "Banc" begins both descriptions and equals neither, so a lookup by prefix would find
        // something here, while a lookup of the whole text finds nothing.
        QTest::newRow("prefix of both") << "Banc" << tab << "";
        QTest::newRow("prefix of the longer") << "Banca dell" << tab << "";
        QTest::newRow("shorter, with Enter") << "Banca" << enter << "Banca";
        QTest::newRow("prefix, with Enter") << "banc" << enter << "";
    }
    void typedLayoutTextIsNeverCompleted()
    {
        QFETCH(QString, typed);
        QFETCH(int, leaveBy);
        QFETCH(QString, found);
        MainWindowOnArchive c;
        QMap<QString, qint32> keys;
        // The longer description is added first, so a completion that took the first match would
        // turn "Banca" into it.
        for (const QString &d : {QStringLiteral("Banca dell'Adriatico"), QStringLiteral("Banca")})
            keys.insert(d, c.archive.addLayout(TempArchive::sampleLayout(d)));
        c.start();
        auto *cmbModuloAssegno = layoutSelector(c.main);
        QLineEdit *edit = cmbModuloAssegno->lineEdit();
        cmbModuloAssegno->setFocus(Qt::TabFocusReason);
        // The keys go where a keyboard sends them: to the widget with the focus.
        QTest::keyClicks(QApplication::focusWidget(), typed);
        // Compared before the box is left: a completion while typing would already show here.
        QCOMPARE(edit->text(), typed);
        if (found.isEmpty())
            c.prompt.expectMessage(Expected::ModelloInesistente, TitleProgram, MsgIcon::Exclamation);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(leaveBy));
        // Lets events still in the queue run, such as a focus change put off until later, before
        // the outcome is judged.
        QCoreApplication::processEvents();
        QCOMPARE(c.prompt.pendingCount(), 0);
        // The text stays as typed even when the layout is found: "banca" finds "Banca" and is not
        // rewritten.
        QCOMPARE(cmbModuloAssegno->currentText(), typed);
        QCOMPARE(c.main.selectedLayoutKey(), found.isEmpty() ? 0 : keys.value(found));
        if (found.isEmpty())
            QVERIFY(cmbModuloAssegno->hasFocus());
    }

    // Esci only leaves: a layout or list code that names nothing is not looked
    // up on the way, so no message stands between the user and the exit.
    void esciLooksNothingUp_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("unknown layout") << QStringLiteral("cmbModuloAssegno") << QStringLiteral("Nessuno");
        QTest::newRow("unknown list") << QStringLiteral("txtElencoAssegni") << QStringLiteral("99");
        QTest::newRow("list code with letters") << QStringLiteral("txtElencoAssegni") << QStringLiteral("7a");
    }
    void esciLooksNothingUp()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        MainWindowOnArchive c;
        c.start();
        // Looked up as a plain QWidget because the rows name both a combo box and a line edit.
        auto *typedInto = c.main.findChild<QWidget *>(box);
        QVERIFY(typedInto);
        typedInto->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        // A mouse click rather than click(), so that the button gets real press and release events
        // while the typed box holds the focus. No message is queued for what was typed.
        QTest::mouseClick(control<QPushButton>(&c.main, "cmdEsci"), Qt::LeftButton);
        QVERIFY(!c.main.isVisible());
    }

    void listLookupOnLeavingTheCodeBox()
    {
        MainWindowOnArchive c;
        // Six lists take the codes 1 to 6, so the next two get 7 and 8, the codes typed below.
        for (int i = 1; i < 7; ++i)
            c.archive.addList(QStringLiteral("Lista %1").arg(i));
        // The text is 59 characters long, beyond the 40 the label shows: it is cut after "Stipendi
        // di dicembre dell'ufficio di Bol".
        const QString description = QStringLiteral("Stipendi di dicembre dell'ufficio di Bologna, sede centrale");
        QCOMPARE(c.archive.addList(description), 7);
        const QString markup = QStringLiteral("<b>Fornitori</b> di marzo");
        QCOMPARE(c.archive.addList(markup), 8);
        auto *txtElencoAssegni = control<QLineEdit>(&c.main, "txtElencoAssegni");
        auto *txtPrimoFoglio = control<QLineEdit>(&c.main, "txtPrimoFoglio");
        auto *lblDecodElenco = control<QLabel>(&c.main, "lblDecodElenco");
        c.start();

        txtElencoAssegni->setText(QStringLiteral(" 7 "));
        leave(txtElencoAssegni, txtPrimoFoglio);
        QCOMPARE(lblDecodElenco->text(), description.left(40));
        // The whole description is its tooltip, and the label is seen whole.
        QCOMPARE(lblDecodElenco->toolTip(), description);
        // The label is at least as wide as it asks to be, so the 40 characters are not clipped.
        QVERIFY(lblDecodElenco->width() >= lblDecodElenco->sizeHint().width());

        // Any change of the code empties the description at once, tooltip and all.
        txtElencoAssegni->setText(QStringLiteral("7"));
        leave(txtElencoAssegni, txtPrimoFoglio);
        QCOMPARE(lblDecodElenco->text(), description.left(40));
        txtElencoAssegni->setFocus();
        // End puts the cursor after the 7, so the next key makes the code 71. The label is checked
        // before the focus moves, which shows that the keystroke alone empties it.
        QTest::keyClick(txtElencoAssegni, Qt::Key_End);
        QTest::keyClick(txtElencoAssegni, Qt::Key_1);
        QCOMPARE(lblDecodElenco->text(), QString());
        QCOMPARE(lblDecodElenco->toolTip(), QString());

        // No list has the code 71. The message comes on leaving, and the focus stays on the next
        // box.
        c.prompt.expectMessage(Expected::CodiceInesistente, TitleProgram, MsgIcon::Critical);
        leave(txtElencoAssegni, txtPrimoFoglio);
        QCOMPARE(lblDecodElenco->text(), QString());
        QVERIFY(txtPrimoFoglio->hasFocus());

        // A code that is no whole number names no list, as one that is not there.
        for (const QString &code :
             {QStringLiteral("abc"), QStringLiteral("7a"), QStringLiteral("0 OR 1=1"), QStringLiteral("-7"),
              QStringLiteral("+7"), QStringLiteral("7,0"), QString(40, u'9'), QStringLiteral("2147483648")}) {
            // Several of these contain the existing code 7, so a reading that stopped at the first
            // character that is no digit, or accepted a sign, would find a list. 2147483648 is one
            // more than a signed 32-bit number can hold, and forty nines fit no integer type.
            c.prompt.expectMessage(Expected::CodiceInesistente, TitleProgram, MsgIcon::Critical);
            txtElencoAssegni->setText(code);
            leave(txtElencoAssegni, txtPrimoFoglio);
            QCOMPARE(lblDecodElenco->text(), QString());
        }
        QCOMPARE(c.prompt.pendingCount(), 0);

        // A description that looks like markup is shown as it was typed.
        txtElencoAssegni->setText(QStringLiteral("8"));
        leave(txtElencoAssegni, txtPrimoFoglio);
        QCOMPARE(lblDecodElenco->text(), markup);
        // Plain text format keeps the angle brackets visible; a label left to guess the format
        // would show the word in bold.
        QCOMPARE(lblDecodElenco->textFormat(), Qt::PlainText);

        // Leaving the same code again after its list is gone empties the label.
        c.archive.exec(QStringLiteral("DELETE FROM Elenchi WHERE Indice = ?"), {8});
        c.prompt.expectMessage(Expected::CodiceInesistente, TitleProgram, MsgIcon::Critical);
        // The text is still 8, so no change of the code empties the label here: the lookup made on
        // leaving has to do it.
        txtElencoAssegni->setFocus();
        leave(txtElencoAssegni, txtPrimoFoglio);
        QCOMPARE(lblDecodElenco->text(), QString());
    }

    void enterInTheCodeBoxLooksTheListUp()
    {
        MainWindowOnArchive c;
        const int code = c.archive.addList(QStringLiteral("Fornitori di marzo"));
        auto *txtElencoAssegni = control<QLineEdit>(&c.main, "txtElencoAssegni");
        auto *lblDecodElenco = control<QLabel>(&c.main, "lblDecodElenco");
        c.start();
        txtElencoAssegni->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(txtElencoAssegni, QString::number(code));
        // Return looks the code up while the focus stays in the box, as checked below.
        QTest::keyClick(txtElencoAssegni, Qt::Key_Return);
        QCOMPARE(lblDecodElenco->text(), QStringLiteral("Fornitori di marzo"));
        QVERIFY(txtElencoAssegni->hasFocus());
        c.prompt.expectMessage(Expected::CodiceInesistente, TitleProgram, MsgIcon::Critical);
        // Typed after the code already there, so code 1 becomes 19, which names no list. Key_Enter
        // in the next line is the key of the number pad, which has to work like Return.
        QTest::keyClick(txtElencoAssegni, Qt::Key_9);
        QTest::keyClick(txtElencoAssegni, Qt::Key_Enter);
        QCOMPARE(c.prompt.pendingCount(), 0);
        QCOMPARE(lblDecodElenco->text(), QString());
    }

    void listCommandsNeedACode_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("copy") << QStringLiteral("cmdCopiaElenco");
        QTest::newRow("modify") << QStringLiteral("cmdModificaElenco");
        QTest::newRow("report") << QStringLiteral("cmdStampaElenco");
        QTest::newRow("delete") << QStringLiteral("cmdCancellaElenco");
    }
    void listCommandsNeedACode()
    {
        QFETCH(QString, button);
        MainWindowOnArchive c;
        auto *txtElencoAssegni = control<QLineEdit>(&c.main, "txtElencoAssegni");
        c.start();
        // Blanks alone count as no code.
        txtElencoAssegni->setText(QStringLiteral("   "));
        // The focus is put elsewhere first, so that finding it in the code box afterwards proves
        // that the command moved it there.
        control<QLineEdit>(&c.main, "txtPrimoFoglio")->setFocus();
        c.prompt.expectMessage(Expected::IndicareElenco, TitleProgram, MsgIcon::Exclamation);
        c.main.findChild<QPushButton *>(button)->click();
        QVERIFY(txtElencoAssegni->hasFocus());
    }

    // The status bar names the archive in use, in the window's language; a
    // long path is cut in its middle rather than widening the window.
    void statusBarNamesTheArchiveInUse()
    {
        FILE_ARCHIVE_ONLY("a long path of an archive file");
        // Without a linked archive the first window shows the short text, whose width is the
        // measure for the long path later on.
        MainWindowOnArchive c({.linked = false});
        c.prompt.expectMessage(Texts::get(Text::DatabaseNonImpostato), TitleProgram, MsgIcon::Exclamation);
        c.main.load();
        auto *shown = control<ElidedLabel>(&c.main, "lblArchivio");
        QCOMPARE(shown->text(), Expected::ArchivioInUso + u" nessuno"_s);
        const int width = c.main.sizeHint().width();

        // The folder name alone has 200 characters. The archive is copied there, so the second
        // window opens a real archive at the end of the long path.
        const QString deep = c.archive.filePath(QStringLiteral("%1/Conti.mdb").arg(QString(200, u'c')));
        QVERIFY(QDir().mkpath(QFileInfo(deep).path()));
        QFile::copy(c.archive.path(), deep);
        // Written without a line end: a single unfinished line is read as the path all the same.
        c.archive.writeIni(deep.toUtf8());
        const std::unique_ptr<frmAssegni> other = c.anotherWindow();
        shown = control<ElidedLabel>(other.get(), "lblArchivio");
        QCOMPARE(shown->text(), Expected::ArchivioInUso + u" "_s + deep);
        // text() holds the whole path, yet the width the window asks for is the same as with the
        // short text.
        QCOMPARE(other->sizeHint().width(), width);
        // The window is shown so that the label has its real width; shownText() is then the cut
        // text, which keeps the beginning and the file name.
        other->show();
        QVERIFY(shown->shownText().endsWith(QStringLiteral("Conti.mdb")));
        QVERIFY(shown->shownText().startsWith(Expected::ArchivioInUso + u" "_s));

        // The language is changed directly, without the dialog, so localise() alone has to renew
        // the words before the path and leave the path as it is.
        AppState::linguaCorrente = AppState::English;
        other->localise();
        QCOMPARE(shown->text(), QStringLiteral("Archive in use: ") + deep);
    }

    void windowIsCentredOnItsScreen()
    {
        MainWindowOnArchive c;
        c.main.load();
        // The available area leaves out task bars, and frameGeometry includes the title bar and
        // borders, so it is the whole visible window that is centred.
        const QRect screen = c.main.screen()->availableGeometry();
        const QRect frame = c.main.frameGeometry();
        // One pixel is allowed because centres are whole numbers: a window 641 wide on a screen
        // 1920 wide has its centre at 959 when it starts at 639, and at 960 when it starts at 640.
        QVERIFY(qAbs(frame.center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(frame.center().y() - screen.center().y()) <= 1);
    }

    // A window that sized itself before centring keeps its size.
    void centringKeepsAWindowsOwnSize()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Griglia"), &window));
        // Far larger than the one label needs, so a centring that first shrank the window to its
        // contents would change the size and fail.
        window.resize(640, 420);
        CentreWindow(&window);
        QCOMPARE(window.size(), QSize(640, 420));
        const QRect screen = window.screen()->availableGeometry();
        // The window is never shown and has no frame yet, so its own geometry is compared.
        QVERIFY(qAbs(window.geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(window.geometry().center().y() - screen.center().y()) <= 1);
    }

    void exitAndFineCloseTheWindow()
    {
        MainWindowOnArchive c;
        c.main.load();
        c.main.show();
        control<QPushButton>(&c.main, "cmdEsci")->click();
        QVERIFY(!c.main.isVisible());
        // Closing only hides the window and the object stays, so it can be shown again for the
        // menu entry.
        c.main.show();
        choose(c.main, "mnuFileFine");
        QVERIFY(!c.main.isVisible());
    }

    // Another program at work on the same archive: the list's description and
    // the layouts offered follow, and what the user typed stays.
    void theWindowFollowsAnotherDesk()
    {
        MainWindowOnArchive c;
        c.archive.addLayout(TempArchive::sampleLayout(u"Banca"_s));
        const qint32 list = c.archive.addList(u"Fornitori"_s);
        c.main.load(frmAssegni::LanguageChoice::KeepStored);
        c.showActive();
        auto *txtElencoAssegni = control<QLineEdit>(&c.main, "txtElencoAssegni");
        auto *cmbModuloAssegno = layoutSelector(c.main);
        txtElencoAssegni->setText(QString::number(list));
        leave(txtElencoAssegni, control<QLineEdit>(&c.main, "txtPrimoFoglio"));
        // Half a description, left in the box without moving the focus, so no lookup is made. It
        // has to survive the refill of the selector below.
        cmbModuloAssegno->setEditText(u"Ban"_s);

        // Runs the command line program as a separate process on the same archive. It counts as
        // done only if it ends within a minute, by itself and with exit code 0; a step that failed
        // would otherwise look like a window that does not follow.
        const auto otherDesk = [&c](const QStringList &args) {
            QProcess cli;
            cli.start(QStringLiteral(ASSEGNI_CLI), args + QStringList{u"--archive"_s, c.archive.path()});
            return cli.waitForFinished(60000) && cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0;
        };
        // In milliseconds, and an upper limit only: the waiting ends as soon as the value is
        // right.
        constexpr int SeenWithin = 20000; // a file is looked at every few seconds
        QVERIFY(otherDesk(
            {u"list"_s, u"rename"_s, u"--list"_s, QString::number(list), u"--description"_s, u"Fornitori 2027"_s}));
        // The waiting comparison keeps the event loop running, which the window needs to notice
        // the change; a plain comparison straight after the command would still see "Fornitori".
        QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(&c.main, "lblDecodElenco")->text(), u"Fornitori 2027"_s, SeenWithin);

        const QString file = c.archive.filePath(u"banca.json"_s);
        // A second layout is made by exporting "Banca" to a file and importing it under a new
        // description, so the selector gains an entry while the first one stays.
        QVERIFY(otherDesk({u"layout"_s, u"export"_s, u"--layout"_s, u"Banca"_s, u"--file"_s, file}));
        QVERIFY(otherDesk({u"layout"_s, u"import"_s, u"--file"_s, file, u"--description"_s, u"Banca Nuova"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(selectorItems(c.main), (QStringList{u"Banca"_s, u"Banca Nuova"_s}), SeenWithin);
        QCOMPARE(cmbModuloAssegno->currentText(), u"Ban"_s);

        // With the list gone its description disappears, but the code stays in the box and no
        // message comes, since the user did nothing to ask for one.
        QVERIFY(otherDesk({u"list"_s, u"delete"_s, u"--list"_s, QString::number(list)}));
        QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(&c.main, "lblDecodElenco")->text(), QString(), SeenWithin);
        QCOMPARE(txtElencoAssegni->text(), QString::number(list));
        QCOMPARE(c.prompt.pendingCount(), 0);
    }
};

// The .moc file included after this holds the meta-object code of the class above, needed because
// a class with Q_OBJECT is defined in a source file and not in a header.
ASSEGNI_TEST_MAIN(TestFrmAssegni)
#include "tst_frmassegni.moc"
