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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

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

    // The preview's keys turn the sheets wherever the focus is, the sheet's own
    // scroll area included (it would scroll with them); each new sheet comes
    // into sight from its top, and a key that turns nothing moves nothing.
    void previewKeysTurnTheSheets()
    {
        AppState::linguaCorrente = AppState::Italian;
        QList<QImage> sheets;
        for (int i = 0; i < 3; ++i) { // taller than the window, so that it scrolls
            QImage sheet(200, 900, QImage::Format_RGB32);
            sheet.fill(Qt::white);
            sheets.append(sheet);
        }
        frmAnteprimaAssegni preview(sheets);
        preview.show();
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        auto *area = control<QScrollArea>(&preview, "scrFoglio");
        auto *label = control<QLabel>(&preview, "lblFoglio");
        QScrollBar *bar = area->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        const struct {
            QWidget *focus;
            Qt::Key key;
            const char *shown;
            bool turns = true;
        } steps[] = {
            {area, Qt::Key_PageDown, "Foglio 2 di 3"},
            {area, Qt::Key_PageDown, "Foglio 3 di 3"},
            {area, Qt::Key_PageDown, "Foglio 3 di 3", false},
            {area, Qt::Key_PageUp, "Foglio 2 di 3"},
            {area, Qt::Key_Home, "Foglio 1 di 3"},
            {area, Qt::Key_PageUp, "Foglio 1 di 3", false},
            {area, Qt::Key_End, "Foglio 3 di 3"},
            {control<QPushButton>(&preview, "cmdChiudi"), Qt::Key_Home, "Foglio 1 di 3"},
            {control<QPushButton>(&preview, "cmdStampa"), Qt::Key_PageDown, "Foglio 2 di 3"},
        };
        for (const auto &step : steps) {
            step.focus->setFocus();
            const int middle = bar->maximum() / 2;
            bar->setValue(middle);
            QTest::keyClick(step.focus, step.key);
            QCOMPARE(label->text(), QString::fromUtf8(step.shown));
            QCOMPARE(preview.currentSheet() + 1, label->text().section(u' ', 1, 1).toInt());
            QCOMPARE(bar->value(), step.turns ? 0 : middle);
        }
        QVERIFY(preview.isVisible());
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
