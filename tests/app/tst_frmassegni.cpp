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
#include "support/Messages.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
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

void storeLanguage(const QVariant &value)
{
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
    const QString name = QStringLiteral("Parametri/") + QString::fromLatin1(key);
    if (value.isValid())
        s.setValue(name, value);
    else
        s.remove(name);
}

QString storedLanguage()
{
    QSettings s(QStringLiteral("Assegni"), QStringLiteral("Assegni"));
    return s.value(QStringLiteral("Parametri/LinguaCorrente")).toString();
}

QStringList selectorItems(const frmAssegni &w)
{
    return itemTexts(control<QComboBox>(&w, "cmbModuloAssegno"));
}

// The Yes of a message box as Qt draws it, its mnemonic mark taken out.
QString qtYes()
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    return withoutMnemonic(box.button(QMessageBox::Yes)->text());
}

} // namespace

class TestFrmAssegni : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        storeLanguage(QStringLiteral(" 0"));
        for (const char *key : {"UltimoModello", "StampaData", "Pretestata"})
            storeChoice(key, QVariant());
        AppState::linguaCorrente = AppState::Italian;
        AppState::databasePath.clear();
    }

    void firstStartOffersTheLanguageDialogInItalian()
    {
        storeLanguage(QVariant());
        TempArchive a;
        a.writeIni(a.path().toUtf8() + "\r\n");
        ScriptedPrompt prompt;
        frmAssegni w;
        bool shownBeforeMainWindow = false;
        whenDialogOpens("frmSelezionaLingua", [&](QWidget *d) {
            shownBeforeMainWindow = !w.isVisible();
            QCOMPARE(d->windowTitle(), QStringLiteral("Selezione lingua"));
            QVERIFY(control<QRadioButton>(d, "optItaliano")->isChecked());
            auto *french = control<QRadioButton>(d, "optFrancese");
            QVERIFY(french->isVisible());
            QVERIFY(!french->isEnabled());
            QCOMPARE(keyboardFaults(d), QStringList());
            control<QRadioButton>(d, "optInglese")->click();
            control<QPushButton>(d, "cmdOK")->click();
        });
        w.load();
        QVERIFY(shownBeforeMainWindow);
        QCOMPARE(storedLanguage(), QStringLiteral(" 1000"));
        QCOMPARE(AppState::linguaCorrente, AppState::English);
        QCOMPARE(w.windowTitle(), QStringLiteral("Checks management"));
    }

    // A stored value that is not one of the three bases counts as absent.
    void storedLanguageIsReadOrOffered_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<int>("language");
        QTest::newRow("Spanish") << QVariant(QStringLiteral(" 4000")) << false << int(AppState::Spanish);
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
        storeLanguage(stored);
        TempArchive a;
        a.writeIni(a.path().toUtf8() + "\r\n");
        ScriptedPrompt prompt;
        frmAssegni w;
        bool dialogShown = false;
        if (offered)
            whenDialogOpens("frmSelezionaLingua", [&](QWidget *d) {
                dialogShown = true;
                control<QPushButton>(d, "cmdOK")->click();
            });
        w.load();
        QCOMPARE(dialogShown, offered);
        QCOMPARE(int(AppState::linguaCorrente), language);
        if (offered)
            QCOMPARE(storedLanguage(), QStringLiteral(" 0"));
    }

    void languageDialogFromTheMenuRelocalisesAtOnce()
    {
        storeLanguage(QStringLiteral(" 1000"));
        TempArchive a;
        a.writeIni(a.path().toUtf8() + "\r\n");
        ScriptedPrompt prompt;
        frmAssegni w;
        auto *mnuFileSelezionaLingua = control<QAction>(&w, "mnuFileSelezionaLingua");
        w.load();
        w.show();
        QCOMPARE(withoutMnemonic(mnuFileSelezionaLingua->text()), QStringLiteral("Language setup"));
        QCOMPARE(qtYes(), QStringLiteral("Yes"));
        whenDialogOpens("frmSelezionaLingua", [&](QWidget *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Choose a language"));
            QVERIFY(control<QRadioButton>(d, "optInglese")->isChecked());
            // Escape does not leave the dialog: only OK does.
            static_cast<QDialog *>(d)->reject();
            QVERIFY(d->isVisible());
            control<QRadioButton>(d, "optSpagnolo")->click();
            control<QPushButton>(d, "cmdOK")->click();
        });
        mnuFileSelezionaLingua->trigger();
        QCOMPARE(storedLanguage(), QStringLiteral(" 4000"));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdEsci")->text()),
                 Texts::row(AppState::Spanish + static_cast<int>(Text::Esci)));
        QCOMPARE(withoutMnemonic(mnuFileSelezionaLingua->text()), QStringLiteral("Language setup"));
        QCOMPARE(control<QLabel>(&w, "lblModuloAssegno")->text(),
                 Texts::row(AppState::Spanish + static_cast<int>(Text::ModuloAssegno)));
        // Qt's own buttons follow at once.
        QCOMPARE(qtYes(), QStringLiteral("Sí"));
    }

    void everyControlHasItsText_data() { addLanguageRows(); }
    void everyControlHasItsText()
    {
        QFETCH(int, language);
        storeLanguage(QStringLiteral(" %1").arg(language));
        TempArchive a;
        a.writeIni(a.path().toUtf8() + "\r\n");
        ScriptedPrompt prompt;
        frmAssegni w;
        w.load();
        const auto t = [&](Text text) { return Texts::row(language + static_cast<int>(text)); };
        QCOMPARE(w.windowTitle(), t(Text::MarvoltStampaAssegni));
        QCOMPARE(control<QLabel>(&w, "lblModuloAssegno")->text(), t(Text::ModuloAssegno));
        QCOMPARE(control<QLabel>(&w, "lblElencoAssegni")->text(), t(Text::ElencoAssegni));
        QCOMPARE(control<QLabel>(&w, "lblPrimoFoglio")->text(), t(Text::NumeroAssegniPrimoModulo));
        QCOMPARE(withoutMnemonic(control<QCheckBox>(&w, "chkPretestata")->text()), t(Text::NonConsideroPretestata));
        QCOMPARE(withoutMnemonic(control<QCheckBox>(&w, "chkStampaData")->text()), t(Text::StampaDataAssegni));
        QCOMPARE(withoutMnemonic(control<QCheckBox>(&w, "chkMascheraTutti")->text()), t(Text::TuttiAssegniFoglio));
        QCOMPARE(control<QGroupBox>(&w, "fraModello")->title(), t(Text::FunzioniModulo));
        QCOMPARE(control<QGroupBox>(&w, "fraElenco")->title(), t(Text::FunzioniElenco));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdNuovoModello")->text()), t(Text::NuovoModulo));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdModificaModello")->text()), t(Text::ModificaModulo));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdCancellaModello")->text()), t(Text::CancellaModulo));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdNuovoElenco")->text()), t(Text::NuovoElenco));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdModificaElenco")->text()), t(Text::ModificaElenco));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdImportaElenco")->text()), t(Text::ImportaElenco));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdCancellaElenco")->text()), t(Text::CancellaElenco));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdCopiaElenco")->text()), t(Text::CopiaElenco));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdStampaMaschera")->text()),
                 QString(19, u' ') + t(Text::StampaMaschera));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdStampaElenco")->text()),
                 QString(11, u' ') + t(Text::StampaElenco));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdStampa")->text()),
                 QString(11, u' ') + t(Text::PulsanteStampaAssegni));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdEsci")->text()), t(Text::Esci));
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdHelp")->text()), QStringLiteral("?"));
        QCOMPARE(withoutMnemonic(control<QAction>(&w, "mnuFileCompilaElenco")->text()), t(Text::CompilaElenco));
        QCOMPARE(withoutMnemonic(control<QAction>(&w, "mnuFileCrea")->text()), t(Text::CreazioneNuoviArchivi));
        QCOMPARE(withoutMnemonic(control<QAction>(&w, "mnuFileCollega")->text()),
                 t(Text::CollegamentoArchiviEsistenti));
        QCOMPARE(withoutMnemonic(control<QAction>(&w, "mnuFileSelezionaLingua")->text()),
                 QStringLiteral("Language setup"));
        QCOMPARE(withoutMnemonic(control<QAction>(&w, "mnuFileImpostaStampante")->text()), t(Text::ImpostaStampante));
        QCOMPARE(withoutMnemonic(control<QAction>(&w, "mnuFileFine")->text()), t(Text::Fine));
        QCOMPARE(withoutMnemonic(control<QAction>(&w, "mnuAbout")->text()), t(Text::InformazioniSu));
        QCOMPARE(withoutMnemonic(control<QAction>(&w, "mnuManuale")->text()), QStringLiteral("?"));
        QCOMPARE(control<QAction>(&w, "mnuFile")->text(), QStringLiteral("&File"));
        QCOMPARE(control<QAction>(&w, "mnuFileSetup")->text(), QStringLiteral("&Setup"));
        // Alt and a letter reach every button and entry in every language;
        // the "?" entry, which has no letter, is F1.
        QCOMPARE(keyboardFaults(&w).join(u'\n'), QString());
        QCOMPARE(control<QAction>(&w, "mnuManuale")->shortcut(), QKeySequence(Qt::Key_F1));
        control<QComboBox>(&w, "cmbModuloAssegno");
        control<QLineEdit>(&w, "txtElencoAssegni");
        control<QLineEdit>(&w, "txtPrimoFoglio");
        control<QLabel>(&w, "lblDecodElenco");
    }

    // What a user meets at start-up, by the content of Assegni.ini and the archive.
    void startUpMessages_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("pathKept");
        const QString text17 = QStringLiteral("Attenzione, non è impostato il database. Eseguire il Collegamento ad un "
                                              "archivio esistente o creare un archivio nuovo.");
        const QString text51 =
            QStringLiteral("Attenzione! Il database impostato non contiene gli archivi per la stampa "
                           "degli assegni. Eseguire la creazione nuovi archivi!");
        QTest::newRow("no Assegni.ini") << "no ini" << text17 << TitleProgram << false;
        QTest::newRow("blank first line") << "blank" << text17 << TitleProgram << false;
        QTest::newRow("only blanks") << "blanks" << text17 << TitleProgram << false;
        QTest::newRow("file that is no archive") << "not archive" << QString() << TitleMain << false;
        QTest::newRow("missing archive") << "missing" << QString() << TitleMain << false;
        QTest::newRow("file of zero bytes") << "empty file" << QString() << TitleMain << false;
        QTest::newRow("lacking DettaglioElenco") << "no entries" << text51 << TitleProgram << true;
        QTest::newRow("elenchi in small letters") << "small elenchi" << text51 << TitleProgram << true;
    }
    void startUpMessages()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(bool, pathKept);
        QStringList tables{QStringLiteral("TipiAssegni"), QStringLiteral("Elenchi"), QStringLiteral("DettaglioElenco")};
        if (situation == u"no entries")
            tables.removeLast();
        if (situation == u"small elenchi")
            tables.removeAt(1);
        TempArchive a(tables);
        a.addLayout(TempArchive::sampleLayout(QStringLiteral("Banca")));
        QString path = a.path();
        if (situation == u"small elenchi")
            a.exec(QStringLiteral("CREATE TABLE elenchi (Indice INTEGER, Descrizione TEXT)"));
        if (situation == u"not archive") {
            path = a.filePath(QStringLiteral("appunti.mdb"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Non sono un archivio, ma un testo lungo abbastanza da non sembrare vuoto.\n");
        }
        if (situation == u"missing")
            path = a.filePath(QStringLiteral("sparito.mdb"));
        if (situation == u"empty file") {
            path = a.filePath(QStringLiteral("vuoto.mdb"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (situation == u"blank")
            a.writeIni("\r\n" + a.path().toUtf8() + "\r\n");
        else if (situation == u"blanks")
            a.writeIni("   \r\n");
        else if (situation != u"no ini")
            a.writeIni(path.toUtf8() + "\r\n");
        if (message.isEmpty())
            message = QStringLiteral("Errore in fase di apertura del database  <") + path +
                      QStringLiteral("> . Controllare che non sia bloccato da altre applicazioni prima di procedere.");
        ScriptedPrompt prompt;
        prompt.expectMessage(message, title, MsgIcon::Exclamation);
        frmAssegni w;
        w.load();
        QCOMPARE(control<QComboBox>(&w, "cmbModuloAssegno")->count(), 0);
        QCOMPARE(AppState::databasePath, pathKept ? path : QString());
        QCOMPARE(w.selectedLayoutKey(), 0);
    }

    void startUpFillsTheSelectorInArchiveOrder()
    {
        TempArchive a;
        a.writeIni("  " + a.path().toUtf8() + "  \r\nsecond line ignored\r\n");
        a.addLayout(TempArchive::sampleLayout(QStringLiteral("Zeta")));
        a.addLayout(TempArchive::sampleLayout(QStringLiteral("Alfa")));
        a.addLayout(TempArchive::sampleLayout(QStringLiteral("Banca dell'Adriatico")));
        ScriptedPrompt prompt;
        frmAssegni w;
        w.load();
        QCOMPARE(AppState::databasePath, a.path());
        QCOMPARE(AppState::startDirectory, QDir::currentPath());
        QCOMPARE(selectorItems(w),
                 (QStringList{QStringLiteral("Zeta"), QStringLiteral("Alfa"), QStringLiteral("Banca dell'Adriatico")}));
        QCOMPARE(control<QComboBox>(&w, "cmbModuloAssegno")->currentText(), QString());
        QCOMPARE(w.selectedLayoutKey(), 0);
    }

    void unreadableLayoutTableAtStartUp()
    {
        TempArchive a({QStringLiteral("Elenchi"), QStringLiteral("DettaglioElenco")});
        a.exec(QStringLiteral("CREATE TABLE TipiAssegni (Indice INTEGER)"));
        a.writeIni(a.path().toUtf8());
        ScriptedPrompt prompt;
        prompt.expectMessage(Expected::RicercaImpossibile, QString(), MsgIcon::Critical);
        frmAssegni w;
        w.load();
        QCOMPARE(control<QComboBox>(&w, "cmbModuloAssegno")->count(), 0);
    }

    // A damaged page of the layouts: the walk that stops on it is no end of
    // the rows. The selector gives Text::RicercaImpossibile at start-up; a lookup that cannot
    // read past it gives 834, not "no such layout".
    void aDamagedLayoutPageIsReported()
    {
        FILE_ARCHIVE_ONLY("a damaged page of the file");
        TempArchive a;
        a.writeIni(a.path().toUtf8());
        const int before = a.pageCount();
        for (int i = 1; i <= 300; ++i)
            a.addLayout(TempArchive::sampleLayout(QStringLiteral("Modulo %1").arg(i)));
        // Every page added holds layouts; one in their second half is lost.
        a.damagePage(before + (a.pageCount() - before) * 2 / 3);
        ScriptedPrompt prompt;
        prompt.expectMessage(Expected::RicercaImpossibile, QString(), MsgIcon::Critical);
        frmAssegni w;
        auto *cmbModuloAssegno = control<QComboBox>(&w, "cmbModuloAssegno");
        auto *txtPrimoFoglio = control<QLineEdit>(&w, "txtPrimoFoglio");
        w.load();
        QCOMPARE(cmbModuloAssegno->count(), 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        prompt.expectMessage(QStringLiteral("Attenzione - impossibile effettuare la ricerca - archivio dati "
                                            "inaccessibile"),
                             TitleMain, MsgIcon::Critical);
        cmbModuloAssegno->setEditText(QStringLiteral("Modulo 300"));
        leave(cmbModuloAssegno, txtPrimoFoglio);
        QCOMPARE(w.selectedLayoutKey(), 0);
        QCOMPARE(prompt.pendingCount(), 0);
    }

    // After Text::DatabaseSenzaArchivi the archive is not read: its layouts and lists, though
    // there, are not found, and the lookups say the archive cannot be searched.
    void anArchiveLackingATableIsNotRead()
    {
        TempArchive a({QStringLiteral("TipiAssegni"), QStringLiteral("Elenchi")});
        a.writeIni(a.path().toUtf8());
        a.addLayout(TempArchive::sampleLayout(QStringLiteral("Banca")));
        a.exec(QStringLiteral("INSERT INTO Elenchi (Descrizione) VALUES ('Stipendi')"));
        ScriptedPrompt prompt;
        prompt.expectMessage(QStringLiteral("Attenzione! Il database impostato non contiene gli archivi per la "
                                            "stampa degli assegni. Eseguire la creazione nuovi archivi!"),
                             TitleProgram, MsgIcon::Exclamation);
        frmAssegni w;
        auto *cmbModuloAssegno = control<QComboBox>(&w, "cmbModuloAssegno");
        auto *txtPrimoFoglio = control<QLineEdit>(&w, "txtPrimoFoglio");
        auto *txtElencoAssegni = control<QLineEdit>(&w, "txtElencoAssegni");
        w.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(AppState::databasePath, a.path());

        prompt.expectMessage(Expected::RicercaImpossibile, TitleMain, MsgIcon::Critical);
        cmbModuloAssegno->setEditText(QStringLiteral("Banca"));
        leave(cmbModuloAssegno, txtPrimoFoglio);
        QCOMPARE(w.selectedLayoutKey(), 0);

        prompt.expectMessage(Expected::RicercaImpossibile, TitleMain, MsgIcon::Critical);
        txtElencoAssegni->setText(QStringLiteral("1"));
        leave(txtElencoAssegni, txtPrimoFoglio);
        QCOMPARE(control<QLabel>(&w, "lblDecodElenco")->text(), QString());
        QCOMPARE(prompt.pendingCount(), 0);
    }

    void emptyLayoutTableGivesNoMessage()
    {
        TempArchive a;
        a.writeIni(a.path().toUtf8());
        ScriptedPrompt prompt;
        frmAssegni w;
        w.load();
        QCOMPARE(control<QComboBox>(&w, "cmbModuloAssegno")->count(), 0);
        QCOMPARE(AppState::databasePath, a.path());
    }

    void layoutLookupOnLeavingTheSelector()
    {
        TempArchive a;
        a.writeIni(a.path().toUtf8());
        a.addLayout(TempArchive::sampleLayout(QStringLiteral("Primo")));
        const qint32 key = a.addLayout(TempArchive::sampleLayout(QStringLiteral("Banca dell'Adriatico")));
        ScriptedPrompt prompt;
        frmAssegni w;
        auto *cmbModuloAssegno = control<QComboBox>(&w, "cmbModuloAssegno");
        auto *txtPrimoFoglio = control<QLineEdit>(&w, "txtPrimoFoglio");
        w.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        cmbModuloAssegno->setEditText(QStringLiteral("  Banca dell'Adriatico "));
        leave(cmbModuloAssegno, txtPrimoFoglio);
        QCOMPARE(w.selectedLayoutKey(), key);

        prompt.expectMessage(QStringLiteral("Il modello indicato è inesistente!"), TitleProgram, MsgIcon::Exclamation);
        cmbModuloAssegno->setEditText(QStringLiteral("Nessuno"));
        leave(cmbModuloAssegno, txtPrimoFoglio);
        QCOMPARE(w.selectedLayoutKey(), key);
        QVERIFY(cmbModuloAssegno->hasFocus());

        // An empty text leaves the key as it was.
        cmbModuloAssegno->setEditText(QStringLiteral(" "));
        leave(cmbModuloAssegno, txtPrimoFoglio);
        QCOMPARE(w.selectedLayoutKey(), key);

        w.setLayoutSelectorText(QStringLiteral("Primo"));
        QCOMPARE(w.selectedLayoutKey(), key - 1);
        QCOMPARE(cmbModuloAssegno->currentText(), QStringLiteral("Primo"));
    }

    // Tab goes as the window reads: the choices on the left, the layout frame
    // and the option below it, the list frame, then the large buttons from
    // left to right (the preview before the run it shows), and round again.
    void tabFollowsTheWindow()
    {
        TempArchive a;
        a.writeIni(a.path().toUtf8());
        ScriptedPrompt prompt;
        frmAssegni w;
        w.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *first = control<QComboBox>(&w, "cmbModuloAssegno");
        first->setFocus(Qt::TabFocusReason);
        QStringList order;
        for (int i = 0; i < 22; ++i) {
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
        const QVariant none;
        QTest::newRow("the last one") << two << QVariant(QStringLiteral("Banca")) << QVariant(QStringLiteral("1"))
                                      << QVariant(QStringLiteral("0")) << QStringLiteral("Banca") << true << false;
        QTest::newRow("other letter case") << two << QVariant(QStringLiteral(" banca ")) << none
                                           << QVariant(QStringLiteral("1")) << QStringLiteral("Banca") << false << true;
        QTest::newRow("gone, two left") << two << QVariant(QStringLiteral("Zeta")) << none << none << QString() << false
                                        << false;
        QTest::newRow("gone, one left") << one << QVariant(QStringLiteral("Zeta")) << none << none
                                        << QStringLiteral("Alfa") << false << false;
        QTest::newRow("nothing kept, one layout")
            << one << none << none << none << QStringLiteral("Alfa") << false << false;
        QTest::newRow("nothing kept, two layouts") << two << none << none << none << QString() << false << false;
        QTest::newRow("no layout at all")
            << QStringList() << QVariant(QStringLiteral("Banca")) << none << none << QString() << false << false;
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
        TempArchive a;
        a.writeIni(a.path().toUtf8());
        QHash<QString, qint32> keys;
        for (const QString &d : layouts)
            keys.insert(d, a.addLayout(TempArchive::sampleLayout(d)));
        storeChoice("UltimoModello", last);
        storeChoice("StampaData", printDate);
        storeChoice("Pretestata", noHeader);
        ScriptedPrompt prompt;
        frmAssegni w;
        w.load();
        QCOMPARE(control<QComboBox>(&w, "cmbModuloAssegno")->currentText(), selected);
        QCOMPARE(w.selectedLayoutKey(), keys.value(selected, 0));
        QCOMPARE(control<QCheckBox>(&w, "chkStampaData")->isChecked(), dateTicked);
        QCOMPARE(control<QCheckBox>(&w, "chkPretestata")->isChecked(), noHeaderTicked);
    }

    // What the user chooses in one session is what the next one starts with:
    // the layout once it is found (not a description no layout has), the tick
    // boxes as they are left.
    void choicesAreKeptForTheNextSession()
    {
        TempArchive a;
        a.writeIni(a.path().toUtf8());
        a.addLayout(TempArchive::sampleLayout(QStringLiteral("Alfa")));
        const qint32 banca = a.addLayout(TempArchive::sampleLayout(QStringLiteral("Banca")));
        storeChoice("Pretestata", QStringLiteral("1"));
        ScriptedPrompt prompt;
        {
            frmAssegni w;
            w.load();
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            auto *selector = control<QComboBox>(&w, "cmbModuloAssegno");
            auto *firstSheet = control<QLineEdit>(&w, "txtPrimoFoglio");
            selector->setEditText(QStringLiteral("Banca"));
            leave(selector, firstSheet);
            prompt.expectMessage(QStringLiteral("Il modello indicato è inesistente!"), TitleProgram,
                                 MsgIcon::Exclamation);
            selector->setEditText(QStringLiteral("Nessuno"));
            leave(selector, firstSheet);
            selector->setEditText(QString());
            // One box ticked, the other, ticked when the session began, cleared.
            QVERIFY(control<QCheckBox>(&w, "chkPretestata")->isChecked());
            for (const char *name : {"chkStampaData", "chkPretestata"}) {
                auto *box = control<QCheckBox>(&w, name);
                box->setFocus(Qt::TabFocusReason);
                QTest::keyClick(box, Qt::Key_Space);
            }
        }
        frmAssegni next;
        next.load();
        QCOMPARE(control<QComboBox>(&next, "cmbModuloAssegno")->currentText(), QStringLiteral("Banca"));
        QCOMPARE(next.selectedLayoutKey(), banca);
        QVERIFY(control<QCheckBox>(&next, "chkStampaData")->isChecked());
        QVERIFY(!control<QCheckBox>(&next, "chkPretestata")->isChecked());
    }

    // What the user types into the selector is what is looked up: no completion
    // turns "Banca" into the longer description that begins with it.
    void typedLayoutTextIsNeverCompleted_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("leaveBy");
        QTest::addColumn<QString>("found"); // empty: no layout, Text::ModelloInesistente
        const int tab = Qt::Key_Tab, enter = Qt::Key_Return;
        QTest::newRow("shorter description") << "Banca" << tab << "Banca";
        QTest::newRow("other letter case") << "banca" << tab << "Banca";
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
        TempArchive a;
        a.writeIni(a.path().toUtf8());
        QMap<QString, qint32> keys;
        for (const QString &d : {QStringLiteral("Banca dell'Adriatico"), QStringLiteral("Banca")})
            keys.insert(d, a.addLayout(TempArchive::sampleLayout(d)));
        ScriptedPrompt prompt;
        frmAssegni w;
        w.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *cmbModuloAssegno = control<QComboBox>(&w, "cmbModuloAssegno");
        QLineEdit *edit = cmbModuloAssegno->lineEdit();
        cmbModuloAssegno->setFocus(Qt::TabFocusReason);
        // The keys go where a keyboard sends them: to the widget with the focus.
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QCOMPARE(edit->text(), typed);
        if (found.isEmpty())
            prompt.expectMessage(QStringLiteral("Il modello indicato è inesistente!"), TitleProgram,
                                 MsgIcon::Exclamation);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(leaveBy));
        QCoreApplication::processEvents();
        QCOMPARE(prompt.pendingCount(), 0);
        QCOMPARE(cmbModuloAssegno->currentText(), typed);
        QCOMPARE(w.selectedLayoutKey(), found.isEmpty() ? 0 : keys.value(found));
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
        TempArchive a;
        a.writeIni(a.path().toUtf8());
        ScriptedPrompt prompt;
        frmAssegni w;
        w.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *typedInto = w.findChild<QWidget *>(box);
        QVERIFY(typedInto);
        typedInto->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::mouseClick(control<QPushButton>(&w, "cmdEsci"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }

    void listLookupOnLeavingTheCodeBox()
    {
        TempArchive a;
        a.writeIni(a.path().toUtf8());
        for (int i = 1; i < 7; ++i)
            a.addList(QStringLiteral("Lista %1").arg(i));
        const QString description = QStringLiteral("Stipendi di dicembre dell'ufficio di Bologna, sede centrale");
        QCOMPARE(a.addList(description), 7);
        const QString markup = QStringLiteral("<b>Fornitori</b> di marzo");
        QCOMPARE(a.addList(markup), 8);
        ScriptedPrompt prompt;
        frmAssegni w;
        auto *txtElencoAssegni = control<QLineEdit>(&w, "txtElencoAssegni");
        auto *txtPrimoFoglio = control<QLineEdit>(&w, "txtPrimoFoglio");
        auto *lblDecodElenco = control<QLabel>(&w, "lblDecodElenco");
        w.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        txtElencoAssegni->setText(QStringLiteral(" 7 "));
        leave(txtElencoAssegni, txtPrimoFoglio);
        QCOMPARE(lblDecodElenco->text(), description.left(40));
        // The whole description is its tooltip, and the label is seen whole.
        QCOMPARE(lblDecodElenco->toolTip(), description);
        QVERIFY(lblDecodElenco->width() >= lblDecodElenco->sizeHint().width());

        // Any change of the code empties the description at once, tooltip and all.
        txtElencoAssegni->setText(QStringLiteral("7"));
        leave(txtElencoAssegni, txtPrimoFoglio);
        QCOMPARE(lblDecodElenco->text(), description.left(40));
        txtElencoAssegni->setFocus();
        QTest::keyClick(txtElencoAssegni, Qt::Key_End);
        QTest::keyClick(txtElencoAssegni, Qt::Key_1);
        QCOMPARE(lblDecodElenco->text(), QString());
        QCOMPARE(lblDecodElenco->toolTip(), QString());

        prompt.expectMessage(QStringLiteral("Codice inesistente!"), TitleProgram, MsgIcon::Critical);
        leave(txtElencoAssegni, txtPrimoFoglio);
        QCOMPARE(lblDecodElenco->text(), QString());
        QVERIFY(txtPrimoFoglio->hasFocus());

        // A code that is no whole number names no list, as one that is not there.
        for (const QString &code :
             {QStringLiteral("abc"), QStringLiteral("7a"), QStringLiteral("0 OR 1=1"), QStringLiteral("-7"),
              QStringLiteral("+7"), QStringLiteral("7,0"), QString(40, u'9'), QStringLiteral("2147483648")}) {
            prompt.expectMessage(QStringLiteral("Codice inesistente!"), TitleProgram, MsgIcon::Critical);
            txtElencoAssegni->setText(code);
            leave(txtElencoAssegni, txtPrimoFoglio);
            QCOMPARE(lblDecodElenco->text(), QString());
        }
        QCOMPARE(prompt.pendingCount(), 0);

        // A description that looks like markup is shown as it was typed.
        txtElencoAssegni->setText(QStringLiteral("8"));
        leave(txtElencoAssegni, txtPrimoFoglio);
        QCOMPARE(lblDecodElenco->text(), markup);
        QCOMPARE(lblDecodElenco->textFormat(), Qt::PlainText);

        // Leaving the same code again after its list is gone empties the label.
        a.exec(QStringLiteral("DELETE FROM Elenchi WHERE Indice = ?"), {8});
        prompt.expectMessage(QStringLiteral("Codice inesistente!"), TitleProgram, MsgIcon::Critical);
        txtElencoAssegni->setFocus();
        leave(txtElencoAssegni, txtPrimoFoglio);
        QCOMPARE(lblDecodElenco->text(), QString());
    }

    void enterInTheCodeBoxLooksTheListUp()
    {
        TempArchive a;
        a.writeIni(a.path().toUtf8());
        const int code = a.addList(QStringLiteral("Fornitori di marzo"));
        ScriptedPrompt prompt;
        frmAssegni w;
        auto *txtElencoAssegni = control<QLineEdit>(&w, "txtElencoAssegni");
        auto *lblDecodElenco = control<QLabel>(&w, "lblDecodElenco");
        w.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        txtElencoAssegni->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(txtElencoAssegni, QString::number(code));
        QTest::keyClick(txtElencoAssegni, Qt::Key_Return);
        QCOMPARE(lblDecodElenco->text(), QStringLiteral("Fornitori di marzo"));
        QVERIFY(txtElencoAssegni->hasFocus());
        prompt.expectMessage(QStringLiteral("Codice inesistente!"), TitleProgram, MsgIcon::Critical);
        QTest::keyClick(txtElencoAssegni, Qt::Key_9);
        QTest::keyClick(txtElencoAssegni, Qt::Key_Enter);
        QCOMPARE(prompt.pendingCount(), 0);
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
        TempArchive a;
        a.writeIni(a.path().toUtf8());
        ScriptedPrompt prompt;
        frmAssegni w;
        auto *txtElencoAssegni = control<QLineEdit>(&w, "txtElencoAssegni");
        w.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        txtElencoAssegni->setText(QStringLiteral("   "));
        control<QLineEdit>(&w, "txtPrimoFoglio")->setFocus();
        prompt.expectMessage(QStringLiteral("Indicare un elenco!"), TitleProgram, MsgIcon::Exclamation);
        w.findChild<QPushButton *>(button)->click();
        QVERIFY(txtElencoAssegni->hasFocus());
    }

    // The status bar names the archive in use, in the window's language; a
    // long path is cut in its middle rather than widening the window.
    void statusBarNamesTheArchiveInUse()
    {
        FILE_ARCHIVE_ONLY("a long path of an archive file");
        TempArchive a;
        ScriptedPrompt prompt;
        prompt.expectMessage(Texts::get(Text::DatabaseNonImpostato), TitleProgram, MsgIcon::Exclamation);
        frmAssegni w;
        w.load();
        auto *shown = control<ElidedLabel>(&w, "lblArchivio");
        QCOMPARE(shown->text(), QStringLiteral("Archivio in uso: nessuno"));
        const int width = w.sizeHint().width();

        const QString deep = a.filePath(QStringLiteral("%1/Conti.mdb").arg(QString(200, u'c')));
        QVERIFY(QDir().mkpath(QFileInfo(deep).path()));
        QFile::copy(a.path(), deep);
        a.writeIni(deep.toUtf8());
        frmAssegni other;
        other.load();
        shown = control<ElidedLabel>(&other, "lblArchivio");
        QCOMPARE(shown->text(), QStringLiteral("Archivio in uso: ") + deep);
        QCOMPARE(other.sizeHint().width(), width);
        other.show();
        QVERIFY(shown->shownText().endsWith(QStringLiteral("Conti.mdb")));
        QVERIFY(shown->shownText().startsWith(QStringLiteral("Archivio in uso: ")));

        AppState::linguaCorrente = AppState::English;
        other.localise();
        QCOMPARE(shown->text(), QStringLiteral("Archive in use: ") + deep);
    }

    void windowIsCentredOnItsScreen()
    {
        TempArchive a;
        a.writeIni(a.path().toUtf8());
        ScriptedPrompt prompt;
        frmAssegni w;
        w.load();
        const QRect screen = w.screen()->availableGeometry();
        const QRect frame = w.frameGeometry();
        QVERIFY(qAbs(frame.center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(frame.center().y() - screen.center().y()) <= 1);
    }

    // A window that sized itself before centring keeps its size.
    void centringKeepsAWindowsOwnSize()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Griglia"), &window));
        window.resize(640, 420);
        CentreWindow(&window);
        QCOMPARE(window.size(), QSize(640, 420));
        const QRect screen = window.screen()->availableGeometry();
        QVERIFY(qAbs(window.geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(window.geometry().center().y() - screen.center().y()) <= 1);
    }

    void exitAndFineCloseTheWindow()
    {
        TempArchive a;
        a.writeIni(a.path().toUtf8());
        ScriptedPrompt prompt;
        frmAssegni w;
        w.load();
        w.show();
        control<QPushButton>(&w, "cmdEsci")->click();
        QVERIFY(!w.isVisible());
        w.show();
        control<QAction>(&w, "mnuFileFine")->trigger();
        QVERIFY(!w.isVisible());
    }

    // Another program at work on the same archive: the list's description and
    // the layouts offered follow, and what the user typed stays.
    void theWindowFollowsAnotherDesk()
    {
        TempArchive a;
        a.writeIni(a.path().toUtf8());
        a.addLayout(TempArchive::sampleLayout(u"Banca"_s));
        const qint32 list = a.addList(u"Fornitori"_s);
        ScriptedPrompt prompt;
        frmAssegni w;
        w.load(frmAssegni::LanguageChoice::KeepStored);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *txtElencoAssegni = control<QLineEdit>(&w, "txtElencoAssegni");
        auto *cmbModuloAssegno = control<QComboBox>(&w, "cmbModuloAssegno");
        txtElencoAssegni->setText(QString::number(list));
        leave(txtElencoAssegni, control<QLineEdit>(&w, "txtPrimoFoglio"));
        cmbModuloAssegno->setEditText(u"Ban"_s);

        const auto otherDesk = [&a](const QStringList &args) {
            QProcess cli;
            cli.start(QStringLiteral(ASSEGNI_CLI), args + QStringList{u"--archive"_s, a.path()});
            return cli.waitForFinished(60000) && cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0;
        };
        constexpr int SeenWithin = 20000; // a file is looked at every few seconds
        QVERIFY(otherDesk(
            {u"list"_s, u"rename"_s, u"--list"_s, QString::number(list), u"--description"_s, u"Fornitori 2027"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(&w, "lblDecodElenco")->text(), u"Fornitori 2027"_s, SeenWithin);

        const QString file = a.filePath(u"banca.json"_s);
        QVERIFY(otherDesk({u"layout"_s, u"export"_s, u"--layout"_s, u"Banca"_s, u"--file"_s, file}));
        QVERIFY(otherDesk({u"layout"_s, u"import"_s, u"--file"_s, file, u"--description"_s, u"Banca Nuova"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(selectorItems(w), (QStringList{u"Banca"_s, u"Banca Nuova"_s}), SeenWithin);
        QCOMPARE(cmbModuloAssegno->currentText(), u"Ban"_s);

        QVERIFY(otherDesk({u"list"_s, u"delete"_s, u"--list"_s, QString::number(list)}));
        QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(&w, "lblDecodElenco")->text(), QString(), SeenWithin);
        QCOMPARE(txtElencoAssegni->text(), QString::number(list));
        QCOMPARE(prompt.pendingCount(), 0);
    }
};

ASSEGNI_TEST_MAIN(TestFrmAssegni)
#include "tst_frmassegni.moc"
