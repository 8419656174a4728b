#include "app/ui/GuiPrompt.h"
#include "app/ui/frmAssegni.h"
#include "archive/ui/frmCollegamentoServer.h"
#include "layouts/ui/frmImpostazioneModuli.h"
#include "layouts/ui/frmModificaModello.h"
#include "layouts/ui/frmNuovoModello.h"
#include "lists/ui/StmElencoAssegni.h"
#include "lists/ui/frmCompilaElenco.h"
#include "lists/ui/frmCopiaElenco.h"
#include "lists/ui/frmImportaElenco.h"
#include "lists/ui/frmModificaElencoAssegni.h"
#include "lists/ui/frmNuovoElencoAssegni.h"
#include "lookup/ui/frmHelp.h"
#include "printing/ui/frmAllineamentoStampante.h"
#include "printing/ui/frmAnteprimaAssegni.h"
#include "printing/ui/frmRistampaAssegni.h"
#include "shell/AppState.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/frmInformazioniSu.h"
#include "shell/ui/frmSelezionaLingua.h"
#include "support/Controls.h"
#include "support/Languages.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QDialog>
#include <QImage>
#include <QSettings>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// What a screen reader could not name in a window: the window without a
// title, and every control the keyboard reaches whose accessible name is empty.
QStringList unnamed(QWidget *window)
{
    QStringList faults;
    if (window->windowTitle().trimmed().isEmpty())
        faults.append(window->objectName() + u": no title"_s);
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (w->window() != window || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window) || w->focusProxy())
            continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
        if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
            faults.append(window->objectName() + u": "_s + QString::fromLatin1(w->metaObject()->className()) + u' ' +
                          w->objectName());
    }
    return faults;
}

} // namespace

// Every window has a title and every control the keyboard reaches a name,
// from its label or its own caption, in every language.
class TestAccessibility : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyControlHasAName_data() { addLanguageRows(); }
    void everyControlHasAName()
    {
        QFETCH(int, language);
        QSettings(u"Assegni"_s, u"Assegni"_s).setValue(u"Parametri/LinguaCorrente"_s, u" %1"_s.arg(language));
        AppState::linguaCorrente = qint16(language);
        TempArchive a;
        a.writeIni(a.path().toUtf8());
        // Two layouts, so that none is chosen: the selector is named by its label, not its text.
        const qint32 key = a.addLayout(TempArchive::sampleLayout(u"Banca"_s));
        a.addLayout(TempArchive::sampleLayout(u"Posta"_s));
        const qint32 code =
            a.addList(u"Pagamenti di dicembre"_s, {TempArchive::entry(10000, QDate(2026, 3, 5), u"Rossi"_s)});
        ScriptedPrompt prompt;
        QStringList faults;
        frmAssegni w;
        w.load();
        w.show();
        faults += unnamed(&w);
        const auto check = [&faults](QWidget *window) {
            window->show();
            faults += unnamed(window);
            window->hide();
        };
        frmImpostazioneModuli editorNew(0, u"Nuovo"_s, &w);
        check(&editorNew);
        frmImpostazioneModuli editorLoaded(key, u"Banca"_s, &w);
        check(&editorLoaded);
        frmNuovoModello newLayout(&w);
        check(&newLayout);
        frmModificaModello renamedLayout(key, &w);
        check(&renamedLayout);
        frmSelezionaLingua chooser(&w);
        check(&chooser);
        frmInformazioniSu about(&w);
        check(&about);
        frmCollegamentoServer server(&w);
        check(&server);
        frmCompilaElenco compilation(&w);
        QVERIFY(compilation.load(code));
        check(&compilation);
        frmImportaElenco import(&w);
        check(&import);
        frmNuovoElencoAssegni newList(frmNuovoElencoAssegni::Then::HandBack, &w);
        check(&newList);
        frmModificaElencoAssegni renamedList(code, u"Pagamenti di dicembre"_s, &w);
        check(&renamedList);
        frmCopiaElenco copied(code, &w);
        check(&copied);
        frmHelp lookup({a.path(), u"Elenchi"_s, {u"Indice"_s, u"Descrizione"_s}, {u"Indice"_s, u"Descrizione"_s}, {}},
                       &w);
        check(&lookup);
        StmElencoAssegni report(code, &w);
        check(&report);
        frmRistampaAssegni reprint(u"3"_s, &w);
        check(&reprint);
        QImage sheet(200, 300, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        frmAnteprimaAssegni preview({sheet, sheet}, &w);
        check(&preview);
        frmAllineamentoStampante alignment(u"Ufficio"_s, &w);
        check(&alignment);
        HelpWindow help(&w);
        help.showPage(u"marvo_it.hlp"_s, 3, 0);
        faults += unnamed(&help);
        help.hide();

        GuiPrompt gui;
        whenDialogOpens("dlgPassword", [&faults](QWidget *dialog) {
            faults += unnamed(dialog);
            static_cast<QDialog *>(dialog)->reject();
        });
        QCOMPARE(gui.askPassword(u"postgresql://ufficio@db/assegni"_s), std::nullopt);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

ASSEGNI_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
