#include "archive/ui/frmCollegamentoServer.h"
#include "lists/ui/StmElencoAssegni.h"
#include "lists/ui/frmCompilaElenco.h"
#include "lists/ui/frmCopiaElenco.h"
#include "lists/ui/frmImportaElenco.h"
#include "lists/ui/frmModificaElencoAssegni.h"
#include "lists/ui/frmNuovoElencoAssegni.h"
#include "lookup/ui/frmHelp.h"
#include "printing/ui/frmAnteprimaAssegni.h"
#include "printing/ui/frmRistampaAssegni.h"
#include "shell/AppState.h"
#include "support/Controls.h"
#include "support/Keyboard.h"
#include "support/Languages.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>

// The keyboard and the leaving of the list, lookup, printing and server link windows: Alt and a
// letter reach every button and menu entry, in every language (the main
// window, the layout windows and the shell's dialogs are checked by their own
// tests), and a button that only leaves checks no box on the way.
class TestKeyboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyButtonAndEntryHasAMnemonic_data() { addLanguageRows(); }
    void everyButtonAndEntryHasAMnemonic()
    {
        QFETCH(int, language);
        AppState::linguaCorrente = qint16(language);
        TempArchive a;
        const qint32 code = a.addList(QStringLiteral("Pagamenti di dicembre"));
        ScriptedPrompt prompt;

        frmCompilaElenco compilation;
        QVERIFY(compilation.load(code));
        QCOMPARE(keyboardFaults(&compilation), QStringList());
        frmImportaElenco import;
        QCOMPARE(keyboardFaults(&import).join(u'\n'), QString());
        frmNuovoElencoAssegni created(frmNuovoElencoAssegni::Then::HandBack);
        QCOMPARE(keyboardFaults(&created), QStringList());
        frmModificaElencoAssegni renamed(code, QStringLiteral("Pagamenti di dicembre"));
        QCOMPARE(keyboardFaults(&renamed), QStringList());
        frmCopiaElenco copied(code);
        QCOMPARE(keyboardFaults(&copied), QStringList());
        frmHelp lookup({a.path(),
                        QStringLiteral("Elenchi"),
                        {QStringLiteral("Indice"), QStringLiteral("Descrizione")},
                        {QStringLiteral("Indice"), QStringLiteral("Descrizione")},
                        QString()});
        QCOMPARE(keyboardFaults(&lookup), QStringList());
        StmElencoAssegni report(code);
        QCOMPARE(keyboardFaults(&report), QStringList());
        frmRistampaAssegni reprint(QStringLiteral("3"));
        QCOMPARE(keyboardFaults(&reprint), QStringList());
        QImage sheet(200, 300, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        frmAnteprimaAssegni preview({sheet, sheet});
        QCOMPARE(keyboardFaults(&preview), QStringList());
        frmCollegamentoServer server;
        QCOMPARE(keyboardFaults(&server), QStringList());
    }

    void importAnnullaChecksNoBoxOnTheWay()
    {
        TempArchive a;
        ScriptedPrompt prompt;
        frmImportaElenco import;
        import.show();
        QVERIFY(QTest::qWaitForWindowActive(&import));
        auto *path = control<QLineEdit>(&import, "txtPercorso");
        path->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(path, QStringLiteral("/nessuna/cartella/elenco.txt"));
        QTest::mouseClick(control<QPushButton>(&import, "cmdAnnulla"), Qt::LeftButton);
        QVERIFY(!import.isVisible());
    }
};

ASSEGNI_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
