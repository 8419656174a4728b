/*
 * Opens the program's windows one after another, in every language, and gathers what a screen
 * reader could not name. The windows share one temporary archive with two layouts and a list, and
 * most take the main window as parent, so that one outlives them. Each is shown, searched by
 * unnamed() and hidden again, and its findings join one list that is judged only at the end, so a
 * single run tells the faults of several windows.
 */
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
#include "support/MainWindowOnArchive.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QDialog>
#include <QImage>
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
    // Searches the whole tree, which includes the children of any dialog whose parent is this
    // window; the test on window() below leaves those to their own turn.
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // isVisibleTo() asks whether the control would show with its window, so controls on hidden
        // pages are skipped. A control with a focus proxy hands the keyboard to another widget,
        // and that one is looked at instead.
        if (w->window() != window || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window) || w->focusProxy())
            continue;
        // Qt keeps ownership of the interface, so it is not deleted here. A null one counts as a
        // fault like an empty name.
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
        MainWindowOnArchive c({.language = qint16(language)});
        // Two layouts, so that none is chosen: the selector is named by its label, not its text.
        const qint32 key = c.archive.addLayout(TempArchive::sampleLayout(u"Banca"_s));
        c.archive.addLayout(TempArchive::sampleLayout(u"Posta"_s));
        const qint32 code =
            c.archive.addList(u"Pagamenti di dicembre"_s, {TempArchive::entry(10000, QDate(2026, 3, 5), u"Rossi"_s)});
        QStringList faults;
        c.main.load();
        c.main.show();
        faults += unnamed(&c.main);
        // The window is on screen while it is examined, so what it sets up on showing counts too.
        const auto check = [&faults](QWidget *window) {
            window->show();
            faults += unnamed(window);
            window->hide();
        };
        // The layout editor is examined twice: with key 0, which belongs to no stored layout, and
        // below with the key of "Banca".
        frmImpostazioneModuli editorNew(0, u"Nuovo"_s, &c.main);
        check(&editorNew);
        frmImpostazioneModuli editorLoaded(key, u"Banca"_s, &c.main);
        check(&editorLoaded);
        frmNuovoModello newLayout(&c.main);
        check(&newLayout);
        frmModificaModello renamedLayout(key, &c.main);
        check(&renamedLayout);
        frmSelezionaLingua chooser(&c.main);
        check(&chooser);
        frmInformazioniSu about(&c.main);
        check(&about);
        frmCollegamentoServer server(&c.main);
        check(&server);
        frmCompilaElenco compilation(&c.main);
        // A failed load ends the test function here, before the gathered faults are reported.
        QVERIFY(compilation.load(code));
        check(&compilation);
        frmImportaElenco import(&c.main);
        check(&import);
        frmNuovoElencoAssegni newList(frmNuovoElencoAssegni::Then::HandBack, &c.main);
        check(&newList);
        frmModificaElencoAssegni renamedList(code, u"Pagamenti di dicembre"_s, &c.main);
        check(&renamedList);
        frmCopiaElenco copied(code, &c.main);
        check(&copied);
        frmHelp lookup(
            {c.archive.path(), u"Elenchi"_s, {u"Indice"_s, u"Descrizione"_s}, {u"Indice"_s, u"Descrizione"_s}, {}},
            &c.main);
        check(&lookup);
        StmElencoAssegni report(code, &c.main);
        check(&report);
        frmRistampaAssegni reprint(u"3"_s, &c.main);
        check(&reprint);
        // A QImage made from a size holds undefined pixels until it is filled.
        QImage sheet(200, 300, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        frmAnteprimaAssegni preview({sheet, sheet}, &c.main);
        check(&preview);
        frmAllineamentoStampante alignment(u"Ufficio"_s, &c.main);
        check(&alignment);
        HelpWindow help(&c.main);
        // The help window is opened through showPage, so it is examined with a page in it and
        // hidden by hand rather than by check().
        help.showPage(u"marvo_it.hlp"_s, 3, 0);
        faults += unnamed(&help);
        help.hide();

        GuiPrompt gui;
        // The handler has to be set before askPassword, which returns only once its dialog is
        // closed. Rejecting the dialog is what makes the answer std::nullopt.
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
