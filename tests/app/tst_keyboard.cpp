#include "lists/ui/frmCompilaElenco.h"
#include "lists/ui/frmCopiaElenco.h"
#include "lists/ui/frmImportaElenco.h"
#include "lists/ui/frmModificaElencoAssegni.h"
#include "lists/ui/frmNuovoElencoAssegni.h"
#include "lookup/ui/frmHelp.h"
#include "shell/AppState.h"
#include "support/Keyboard.h"
#include "support/Languages.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

// Alt and a letter reach every button and menu entry of the list and lookup
// windows, in every language (the main window, the layout windows and the
// shell's dialogs are checked by their own tests).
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
    }
};

ASSEGNI_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
