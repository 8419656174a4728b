/*
 * Drives the main window's commands for lists of checks: new, rename, copy, delete and compile. A
 * test opens the main window on a temporary archive, puts a list code in the box and clicks a
 * button. What happens inside a dialog is handed to actInDialog before the click that opens it,
 * and steps for a second dialog are nested in those of the first. Messages go to a scripted
 * prompt, which must be told of one before the action that raises it. Afterwards the test reads
 * the archive's tables and the main window's code box and label.
 */
#include "app/ui/frmAssegni.h"
#include "lists/ui/DescriptionBox.h"
#include "lists/ui/frmNuovoElencoAssegni.h"
#include "shell/AppState.h"
#include "support/DialogSteps.h"
#include "support/Keyboard.h"
#include "support/MainWindowOnArchive.h"
#include "support/Messages.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

const QString EmptyDescription = Expected::InserireDescrizione;

// The new and copy dialogs use the default name; the rename dialog names its box txtElenco and has
// to pass it.
DescriptionBox *box(QWidget *dialog, const char *name = "txtDescri")
{
    return control<DescriptionBox>(dialog, name);
}

QString subtitle(QWidget *compilation)
{
    return control<QLabel>(compilation, "lblSottotitolo")->text();
}

// The row count alone does not tell an empty list, so an empty first cell is taken as no checks
// whatever the model's count is.
int gridChecks(QWidget *compilation)
{
    QAbstractItemModel *m = control<QTableView>(compilation, "Grid1")->model();
    return m->index(0, 0).data().toString().isEmpty() ? 0 : m->rowCount();
}

// The three differ in what they leave out: one has a cause, one a signature and a city, and the
// last a negative amount with neither payee nor city. A copy that dropped or swapped a column
// would show in checksOf.
QList<EntryRecord> threeChecks()
{
    EntryRecord a = TempArchive::entry(1500000, QDate(2026, 3, 1), u"Rossi"_s);
    a.causa = u"Fattura 1"_s;
    EntryRecord b = TempArchive::entry(22500, QDate(2026, 3, 2), u"Bianchi"_s, u"Imola"_s);
    b.firma = u"Marvolt"_s;
    return {a, b, TempArchive::entry(-10000, QDate(2026, 3, 3), QString(), QString())};
}

// The descriptions of the archive's lists, in key order.
QVariantList listDescriptions(const TempArchive &archive)
{
    return archive.column(u"SELECT Descrizione FROM Elenchi ORDER BY Indice"_s);
}

// One line of text per check, so two lists can be compared as two strings; a list with no checks
// gives an empty one. The list's own code is left out, since it differs between a copy and its
// source. Joining with || gives NULL as soon as one part is NULL, so the signature and cause pass
// through quote(), which writes the word NULL instead.
QString checksOf(const TempArchive &a, qint32 list)
{
    QStringList rows;
    const QVariantList all =
        a.column(u"SELECT Ordinale || '|' || Importo || '|' || Data || '|' || \"Città\" || '|' || Intestazione || "
                 "'|' || quote(Firma) || '|' || quote(Causa) FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale"_s,
                 {list});
    for (const QVariant &v : all) // a few rows
        rows.append(v.toString());
    return rows.join(u'\n');
}

} // namespace

class TestListCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The titles, labels and messages compared here are Italian, so the language is set before
    // each test.
    void init() { AppState::linguaCorrente = AppState::Italian; }

    // A new list may repeat a description; the compilation window opens on it,
    // and the dialog closes once that window has.
    void newListOpensTheCompilationWindow()
    {
        MainWindowOnArchive c;
        c.showActive();
        c.archive.addList(u"Fornitori d'Italia"_s);
        c.setListCode(u"1"_s);
        // Set inside the nested steps and checked at the end. Without it a compilation window that
        // did not open would go unnoticed, together with the comparisons meant for it.
        bool compiled = false;
        actInDialog("frmNuovoElencoAssegni", [&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), u"Creazione nuovo elenco"_s);
            QCOMPARE(control<QLabel>(dialog, "lblTitolo")->text(), u"Creazione nuovo elenco"_s);
            QCOMPARE(control<QLabel>(dialog, "lblDescri")->text(), EmptyDescription);
            QCOMPARE(withoutMnemonic(control<QPushButton>(dialog, "cmdConferma")->text()), u"Conferma"_s);
            QCOMPARE(withoutMnemonic(control<QPushButton>(dialog, "cmdAnnulla")->text()), u"Annulla"_s);
            // Key presses and the focus check need the dialog to be the active window.
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QVERIFY(focusIn(box(dialog)));
            // Blanks alone count as no description: the message appears, the focus returns to the
            // box and the archive still has its one list.
            QTest::keyClicks(box(dialog), u"   "_s);
            c.prompt.expectMessage(EmptyDescription, TitleProgram, MsgIcon::Exclamation);
            QTest::keyClick(box(dialog), Qt::Key_Return); // Enter is Conferma
            QVERIFY(focusIn(box(dialog)));
            QCOMPARE(listDescriptions(c.archive).size(), 1);

            // This is the existing description in other letter case, with blanks around it. A new
            // list accepts it, unlike a rename or a copy, and it is stored without the blanks.
            box(dialog)->setText(u" fornitori D'ITALIA "_s);
            actInDialog("frmCompilaElenco", [&](QWidget *compilation) {
                compiled = true;
                QCOMPARE(subtitle(compilation), u"fornitori D'ITALIA"_s);
                QCOMPARE(gridChecks(compilation), 0);
                QVERIFY(dialog->isVisible()); // behind the compilation window
                click(compilation, "cmdEsci");
            });
            click(dialog, "cmdConferma");
            // Conferma returns once the compilation window has been left, and by then the dialog
            // has closed too.
            QVERIFY(!dialog->isVisible());
        });
        control<QPushButton>(&c.main, "cmdNuovoElenco")->click();
        QVERIFY(compiled);
        QCOMPARE(listDescriptions(c.archive), (QVariantList{u"Fornitori d'Italia"_s, u"fornitori D'ITALIA"_s}));
        // The list just filled in is the one to print next.
        QCOMPARE(control<QLineEdit>(&c.main, "txtElencoAssegni")->text(), u"2"_s);
        QCOMPARE(control<QLabel>(&c.main, "lblDecodElenco")->text(), u"fornitori D'ITALIA"_s);
    }

    // A new list cancelled leaves the box as it was; a new one replaces a code
    // typed there, its description cut as the lookup cuts it.
    void newListIsNamedInTheCodeBox()
    {
        MainWindowOnArchive c;
        c.showActive();
        c.archive.addList(u"Affitti"_s);
        c.setListCode(u"1"_s);
        // Cancelling must leave both the code and the description of list 1 in the main window.
        actInDialog("frmNuovoElencoAssegni", [](QWidget *dialog) { click(dialog, "cmdAnnulla"); });
        control<QPushButton>(&c.main, "cmdNuovoElenco")->click();
        QCOMPARE(control<QLineEdit>(&c.main, "txtElencoAssegni")->text(), u"1"_s);
        QCOMPARE(control<QLabel>(&c.main, "lblDecodElenco")->text(), u"Affitti"_s);

        // The description has 60 characters and the label shows the first 40, ending at "semes".
        // The dialog accepts it whole; the cut is made for the label.
        const QString longDescription = u"Pagamenti ai fornitori del secondo semestre, sede di Bologna"_s;
        actInDialog("frmNuovoElencoAssegni", [&](QWidget *dialog) {
            box(dialog)->setText(longDescription);
            actInDialog("frmCompilaElenco", [](QWidget *compilation) { click(compilation, "cmdEsci"); });
            click(dialog, "cmdConferma");
        });
        control<QPushButton>(&c.main, "cmdNuovoElenco")->click();
        QCOMPARE(control<QLineEdit>(&c.main, "txtElencoAssegni")->text(), u"2"_s);
        QCOMPARE(control<QLabel>(&c.main, "lblDecodElenco")->text(), longDescription.left(40));
    }

    // File ▸ "Compila elenco" opens the compilation of the list in the box, with its
    // checks; an empty box opens nothing and says what is missing.
    void compilationOfTheListInTheBox()
    {
        MainWindowOnArchive c;
        c.showActive();
        const qint32 code = c.archive.addList(u"Tre assegni"_s, threeChecks());
        c.setListCode(QString::number(code));
        // Starts at -1, so that a window that did not open cannot be taken for an empty grid,
        // which would give 0.
        int seen = -1;
        actInDialog("frmCompilaElenco", [&](QWidget *compilation) {
            QCOMPARE(subtitle(compilation), u"Tre assegni"_s);
            seen = gridChecks(compilation);
            click(compilation, "cmdEsci");
        });
        choose(c.main, "mnuFileCompilaElenco");
        QCOMPARE(seen, 3);

        // Blanks count as an empty box. No steps are queued for a compilation window this time;
        // the message is the whole answer, and the focus goes to the box to be filled in.
        c.setListCode(u"   "_s);
        c.prompt.expectMessage(Expected::IndicareElenco, TitleProgram, MsgIcon::Exclamation);
        choose(c.main, "mnuFileCompilaElenco");
        QVERIFY(focusIn(control<QLineEdit>(&c.main, "txtElencoAssegni")));
        // No expected message is left over, which proves that the one above was shown.
        QCOMPARE(c.prompt.pendingCount(), 0);
    }

    // For the import the code comes back and no compilation window opens;
    // cancelling gives nothing, and the next new list compiles again.
    void newListForTheImport()
    {
        MainWindowOnArchive c;
        c.showActive();
        actInDialog("frmNuovoElencoAssegni", [](QWidget *dialog) { click(dialog, "cmdAnnulla"); });
        // An empty optional tells a cancelled dialog from a new list, and no row has been added to
        // the archive.
        QCOMPARE(NewListForImport(&c.main), std::nullopt);
        QCOMPARE(listDescriptions(c.archive), QVariantList());

        actInDialog("frmNuovoElencoAssegni", [](QWidget *dialog) {
            box(dialog)->setText(u"Importato"_s);
            click(dialog, "cmdConferma");
        });
        // The archive was empty, so the first list gets code 1, and that code is what the caller
        // receives.
        QCOMPARE(NewListForImport(&c.main), std::optional<qint32>(1));
        QCOMPARE(listDescriptions(c.archive), QVariantList{u"Importato"_s});

        // The same dialog is now opened from the main window's button. The earlier use for the
        // import must leave nothing behind that would keep the compilation window shut.
        bool compiled = false;
        actInDialog("frmNuovoElencoAssegni", [&](QWidget *dialog) {
            box(dialog)->setText(u"Dal menu"_s);
            actInDialog("frmCompilaElenco", [&](QWidget *compilation) {
                compiled = true;
                click(compilation, "cmdEsci");
            });
            click(dialog, "cmdConferma");
        });
        control<QPushButton>(&c.main, "cmdNuovoElenco")->click();
        QVERIFY(compiled);
    }

    // Typed or pasted, a description stays one line of at most 100 characters.
    void descriptionBoxesKeepOneLineOfAHundred_data()
    {
        // The three dialogs that take a description are opened by different buttons and do not all
        // name the box alike, so a row gives the object names of button, dialog and box.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("box");
        QTest::newRow("new") << u"cmdNuovoElenco"_s << u"frmNuovoElencoAssegni"_s << u"txtDescri"_s;
        QTest::newRow("rename") << u"cmdModificaElenco"_s << u"frmModificaElencoAssegni"_s << u"txtElenco"_s;
        QTest::newRow("copy") << u"cmdCopiaElenco"_s << u"frmCopiaElenco"_s << u"txtDescri"_s;
    }
    void descriptionBoxesKeepOneLineOfAHundred()
    {
        QFETCH(QString, button);
        QFETCH(QString, dialog);
        // This name hides the helper box() within the function, which is why the control is looked
        // up directly below.
        QFETCH(QString, box);
        MainWindowOnArchive c;
        c.showActive();
        c.archive.addList(u"Uno"_s);
        c.setListCode(u"1"_s);
        // The converted names are kept in variables because the calls take plain char pointers,
        // which must stay good while the dialog is open.
        const QByteArray dialogName = dialog.toUtf8();
        const QByteArray boxName = box.toUtf8();
        actInDialog(dialogName.constData(), [&](QWidget *d) {
            DescriptionBox *b = control<DescriptionBox>(d, boxName.constData());
            // Cleared first because the rename dialog opens with the list's present description in
            // the box.
            b->setText(QString());
            // The first part has 18 characters, its line break included, and 120 more follow: 138
            // in all. The break becomes a blank and the text is cut to 100, leaving 82 of the x's.
            b->insertPlainText(u"Riga uno\nriga due "_s + QString(120, u'x'));
            QCOMPARE(b->text().size(), 100);
            QVERIFY(b->text().startsWith(u"Riga uno riga due x"_s));
            // The box is full, so further typing is dropped and does not push out what is there.
            QTest::keyClicks(b, u"yz"_s);
            QCOMPARE(b->text().size(), 100);
            QVERIFY(!b->text().contains(u'y'));
            click(d, "cmdAnnulla");
        });
        c.main.findChild<QPushButton *>(button)->click();
        // Cancelled in all three dialogs, the edit leaves the archive with its one list unchanged.
        QCOMPARE(listDescriptions(c.archive), QVariantList{u"Uno"_s});
    }

    // Letter case does not make another description, accented letters included.
    void renameRefusesAnotherListsDescription()
    {
        MainWindowOnArchive c;
        c.showActive();
        c.archive.addList(u"Società Alfa"_s);
        c.archive.addList(u"Beta"_s);
        // Blanks around the code do not matter: the label shows list 2.
        c.setListCode(u" 2 "_s);
        QCOMPARE(control<QLabel>(&c.main, "lblDecodElenco")->text(), u"Beta"_s);
        actInDialog("frmModificaElencoAssegni", [&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), u"Modifica elenco assegni"_s);
            QCOMPARE(control<QLabel>(dialog, "lblElenco")->text(), u"Descrizione:"_s);
            QCOMPARE(box(dialog, "txtElenco")->text(), u"Beta"_s);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            // A description of blanks is refused with the same message as for a new list, and the
            // dialog stays open with the focus in its box.
            box(dialog, "txtElenco")->setText(u" "_s);
            c.prompt.expectMessage(EmptyDescription, TitleProgram, MsgIcon::Exclamation);
            click(dialog, "cmdConferma");
            QVERIFY(focusIn(box(dialog, "txtElenco")));
            // The other list is stored as "Società Alfa". The comparison must fold À to à as well;
            // folding plain letters alone would let this one through.
            box(dialog, "txtElenco")->setText(u"SOCIETÀ ALFA"_s);
            c.prompt.expectMessage(Expected::DescrizioneElencoUsataRinomina, TitleProgram, MsgIcon::Exclamation);
            click(dialog, "cmdConferma");
            // The refusal leaves the dialog open for another try; only Annulla closes it, and
            // neither description has changed.
            QVERIFY(dialog->isVisible());
            click(dialog, "cmdAnnulla");
        });
        control<QPushButton>(&c.main, "cmdModificaElenco")->click();
        QCOMPARE(listDescriptions(c.archive), (QVariantList{u"Società Alfa"_s, u"Beta"_s}));
    }

    // A list may keep its own description in other letters; the compilation
    // window follows, and the main window's label shows the new description.
    void renameToItsOwnDescriptionThenCompile()
    {
        MainWindowOnArchive c;
        c.showActive();
        c.archive.addList(u"Società Alfa"_s, threeChecks());
        c.setListCode(u"1"_s);
        bool compiled = false;
        actInDialog("frmModificaElencoAssegni", [&](QWidget *dialog) {
            // This matches a description already in the archive, but it is the list's own, so the
            // rename goes ahead. The blanks at both ends are dropped before it is stored.
            box(dialog, "txtElenco")->setText(u"  SOCIETÀ alfa "_s);
            actInDialog("frmCompilaElenco", [&](QWidget *compilation) {
                compiled = true;
                QCOMPARE(subtitle(compilation), u"SOCIETÀ alfa"_s);
                // The grid has the list's three checks: renaming touches the description and not
                // the contents.
                QCOMPARE(gridChecks(compilation), 3);
                click(compilation, "cmdEsci");
            });
            click(dialog, "cmdConferma");
        });
        control<QPushButton>(&c.main, "cmdModificaElenco")->click();
        QVERIFY(compiled);
        QCOMPARE(listDescriptions(c.archive), QVariantList{u"SOCIETÀ alfa"_s});
        QCOMPARE(control<QLabel>(&c.main, "lblDecodElenco")->text(), u"SOCIETÀ alfa"_s);
    }

    // The description has to be read before it can be edited. With no such list the read error,
    // which names the code, takes the place of the dialog.
    void renameOfAMissingListShowsNoDialog()
    {
        MainWindowOnArchive c;
        c.showActive();
        control<QLineEdit>(&c.main, "txtElencoAssegni")->setText(u"7"_s);
        c.prompt.expectMessage(Expected::ErroreLetturaTabella + u"'Elenchi'. Codice= 7"_s, TitleProgram,
                               MsgIcon::Critical);
        control<QPushButton>(&c.main, "cmdModificaElenco")->click();
        QVERIFY(!openDialog("frmModificaElencoAssegni"));
    }

    // A code that is no whole number starts nothing.
    void commandsRefuseACodeThatIsNoWholeNumber_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("code");
        QTest::newRow("modify, letters") << u"cmdModificaElenco"_s << u"12a"_s;
        // The comma is a decimal separator in Italian; the code is refused rather than rounded or
        // cut to 1.
        QTest::newRow("copy, decimals") << u"cmdCopiaElenco"_s << u"1,5"_s;
        // The largest signed 32-bit number is 2147483647. This is one more, so it must be refused
        // and not wrap round to another code.
        QTest::newRow("delete, beyond 32 bits") << u"cmdCancellaElenco"_s << u"2147483648"_s;
    }
    void commandsRefuseACodeThatIsNoWholeNumber()
    {
        QFETCH(QString, button);
        QFETCH(QString, code);
        MainWindowOnArchive c;
        c.showActive();
        c.archive.addList(u"Uno"_s);
        control<QLineEdit>(&c.main, "txtElencoAssegni")->setText(code);
        // The focus is moved away first, so that finding it in the code box afterwards shows that
        // the command put it there.
        layoutSelector(c.main)->setFocus();
        c.prompt.expectMessage(Expected::CodiceInesistente, TitleProgram, MsgIcon::Critical);
        c.main.findChild<QPushButton *>(button)->click();
        QVERIFY(focusIn(control<QLineEdit>(&c.main, "txtElencoAssegni")));
        QCOMPARE(listDescriptions(c.archive), QVariantList{u"Uno"_s});
    }

    // The copy has every check with its order number; the source stays the
    // main window's list. Any list's description is refused, the source's too.
    void copyTakesEveryCheck()
    {
        MainWindowOnArchive c;
        c.showActive();
        // The list to copy has three checks and the other list one of its own, so a copy that took
        // checks from the wrong list would differ from the source.
        const qint32 source = c.archive.addList(u"Società Alfa"_s, threeChecks());
        c.archive.addList(u"Altro"_s, {TempArchive::entry(1, QDate(2026, 1, 1), u"X"_s)});
        c.setListCode(u"1"_s);
        actInDialog("frmCopiaElenco", [&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), u"Duplicazione elenco"_s);
            QCOMPARE(control<QLabel>(dialog, "lblTitolo")->text(), u"Duplicazione elenco"_s);
            QLabel *instruction = control<QLabel>(dialog, "lblIstruzioni");
            QCOMPARE(instruction->text(), u"Esegue una copia sotto nuovo nome dell'elenco corrente!"_s);
            QCOMPARE(instruction->parent(), control<QGroupBox>(dialog, "Frame1"));
            QCOMPARE(control<QLabel>(dialog, "lblDescri")->text(), u"Inserire una descrizione per la destinazione"_s);
            QCOMPARE(box(dialog)->text(), QString());
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            // The source's own description and the other list's are both refused, in other letter
            // case too. This is stricter than a rename, where a list may keep its own.
            for (const QString &used : {u"società ALFA"_s, u"ALTRO"_s}) {
                box(dialog)->setText(used);
                c.prompt.expectMessage(Expected::DescrizioneElencoUsata, TitleProgram, MsgIcon::Exclamation);
                click(dialog, "cmdConferma");
                QVERIFY(focusIn(box(dialog)));
            }
            // Accepted on the third try in the same dialog. The apostrophe must reach the archive
            // as text, and the blanks around the description are dropped.
            box(dialog)->setText(u" Copia d'Alfa "_s);
            c.prompt.expectMessage(u"La duplicazione è stata eseguita correttamente!"_s, TitleProgram, MsgIcon::None);
            click(dialog, "cmdConferma");
            QVERIFY(!dialog->isVisible());
        });
        control<QPushButton>(&c.main, "cmdCopiaElenco")->click();
        QCOMPARE(listDescriptions(c.archive), (QVariantList{u"Società Alfa"_s, u"Altro"_s, u"Copia d'Alfa"_s}));
        QCOMPARE(checksOf(c.archive, 3), checksOf(c.archive, source));
        // Two line breaks mean three rows. Without this the comparison above would also hold if
        // both lists were empty.
        QCOMPARE(checksOf(c.archive, 3).count(u'\n'), 2);
        // Unlike a new list, a copy does not take the place of the code in the box.
        QCOMPARE(control<QLineEdit>(&c.main, "txtElencoAssegni")->text(), u"1"_s);
        QCOMPARE(control<QLabel>(&c.main, "lblDecodElenco")->text(), u"Società Alfa"_s);
    }

    // Having no checks to copy is a success, not a failure: the new list is made and the usual
    // message shown.
    void copyOfAnEmptyListIsAnEmptyList()
    {
        MainWindowOnArchive c;
        c.showActive();
        c.archive.addList(u"Vuoto"_s);
        c.setListCode(u"1"_s);
        actInDialog("frmCopiaElenco", [&](QWidget *dialog) {
            box(dialog)->setText(u"Vuoto 2"_s);
            c.prompt.expectMessage(u"La duplicazione è stata eseguita correttamente!"_s, TitleProgram, MsgIcon::None);
            click(dialog, "cmdConferma");
        });
        control<QPushButton>(&c.main, "cmdCopiaElenco")->click();
        QCOMPARE(listDescriptions(c.archive), (QVariantList{u"Vuoto"_s, u"Vuoto 2"_s}));
        QCOMPARE(checksOf(c.archive, 2), QString());
    }

    // A copy whose checks cannot be written leaves no new list behind, nor
    // one whose connection is lost after its first check.
    void copyThatFailsLeavesNoHalfCopy_data()
    {
        QTest::addColumn<bool>("lost"); // the server's connection lost rather than a refusal
        QTest::newRow("refused") << false;
        QTest::newRow("connection lost") << true;
    }
    void copyThatFailsLeavesNoHalfCopy()
    {
        QFETCH(bool, lost);
        if (lost)
            SERVER_ARCHIVE_ONLY("only a server's connection can be lost");
        MainWindowOnArchive c;
        c.showActive();
        c.archive.addList(u"Alfa"_s, threeChecks());
        // The connection goes when the second check is inserted, so the new list and its first
        // check have been written by then and must not remain.
        if (lost)
            c.archive.loseConnectionAt(u"lose"_s, u"BEFORE INSERT"_s, u"DettaglioElenco"_s, u"NEW.Ordinale = 2"_s);
        else
            c.archive.refuseRows(u"no_copy"_s, u"BEFORE INSERT"_s, u"DettaglioElenco"_s);
        c.setListCode(u"1"_s);
        actInDialog("frmCopiaElenco", [&](QWidget *dialog) {
            box(dialog)->setText(u"Copia"_s);
            // A refusal and a lost connection are reported with the same message, and the dialog
            // stays open after it.
            c.prompt.expectMessage(Expected::ErroreLetturaTabella + u" 'Elenchi'!"_s, TitleProgram, MsgIcon::Critical);
            click(dialog, "cmdConferma");
            QVERIFY(dialog->isVisible());
            click(dialog, "cmdAnnulla");
        });
        control<QPushButton>(&c.main, "cmdCopiaElenco")->click();
        QCOMPARE(listDescriptions(c.archive), QVariantList{u"Alfa"_s});
        // The three are the source's own checks; a copied one left behind would make four.
        QCOMPARE(c.archive.column(u"SELECT count(*) FROM DettaglioElenco"_s), QVariantList{3});
    }

    // A copy opens its dialog even for a code that names no list and refuses at Conferma, where a
    // rename shows no dialog at all. No list is created.
    void copyOfAMissingListIsRefused()
    {
        MainWindowOnArchive c;
        c.showActive();
        control<QLineEdit>(&c.main, "txtElencoAssegni")->setText(u"4"_s);
        actInDialog("frmCopiaElenco", [&](QWidget *dialog) {
            box(dialog)->setText(u"Copia"_s);
            c.prompt.expectMessage(Expected::CodiceInesistente, TitleProgram, MsgIcon::Critical);
            click(dialog, "cmdConferma");
        });
        control<QPushButton>(&c.main, "cmdCopiaElenco")->click();
        QCOMPARE(listDescriptions(c.archive), QVariantList());
    }

    void deleteAsksFirst()
    {
        MainWindowOnArchive c;
        c.showActive();
        const qint32 kept = c.archive.addList(u"Resta"_s, threeChecks());
        const qint32 gone = c.archive.addList(u"Va"_s, threeChecks());
        c.setListCode(QString::number(gone));
        // The question has No as its default answer. Answered so, nothing is deleted, no further
        // message comes, and the list stays in the main window.
        c.prompt.expectMessage(Expected::ConfermaEliminazioneElenco, TitleProgram, MsgIcon::None,
                               MsgButtons::YesNoDefaultNo, MsgAnswer::No);
        control<QPushButton>(&c.main, "cmdCancellaElenco")->click();
        QCOMPARE(listDescriptions(c.archive).size(), 2);
        QCOMPARE(control<QLabel>(&c.main, "lblDecodElenco")->text(), u"Va"_s);

        // Two messages follow one another this time, the question and then the confirmation, so
        // both are announced before the click.
        c.prompt.expectMessage(Expected::ConfermaEliminazioneElenco, TitleProgram, MsgIcon::None,
                               MsgButtons::YesNoDefaultNo, MsgAnswer::Yes);
        c.prompt.expectMessage(Expected::CancellazioneEseguita, TitleProgram, MsgIcon::None);
        control<QPushButton>(&c.main, "cmdCancellaElenco")->click();
        QCOMPARE(listDescriptions(c.archive), QVariantList{u"Resta"_s});
        // Both lists had three checks. The codes left in the table show that the deleted list's
        // checks went with it and the other's stayed.
        QCOMPARE(c.archive.column(u"SELECT DISTINCT Elenco FROM DettaglioElenco"_s), QVariantList{kept});
        // The code just deleted names nothing now, so the box and its label are emptied.
        QCOMPARE(control<QLineEdit>(&c.main, "txtElencoAssegni")->text(), QString());
        QCOMPARE(control<QLabel>(&c.main, "lblDecodElenco")->text(), QString());
    }

    // Either statement failing leaves the list whole, and says which failed.
    void deleteThatFailsDeletesNothing_data()
    {
        // A row gives the table whose delete is made to fail and the words the message must end
        // with, which name that same table.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("lost"); // the server's connection lost rather than a refusal
        QTest::newRow("checks") << u"DettaglioElenco"_s << u" (Delete on DettaglioElenco)"_s << false;
        QTest::newRow("list") << u"Elenchi"_s << u" (Delete on Elenchi)"_s << false;
        QTest::newRow("connection lost at the checks")
            << u"DettaglioElenco"_s << u" (Delete on DettaglioElenco)"_s << true;
        QTest::newRow("connection lost at the list") << u"Elenchi"_s << u" (Delete on Elenchi)"_s << true;
    }
    void deleteThatFailsDeletesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, suffix);
        QFETCH(bool, lost);
        if (lost)
            SERVER_ARCHIVE_ONLY("only a server's connection can be lost");
        MainWindowOnArchive c;
        c.showActive();
        c.archive.addList(u"Alfa"_s, threeChecks());
        if (lost)
            c.archive.loseConnectionAt(u"lose"_s, u"BEFORE DELETE"_s, table);
        else
            c.archive.refuseRows(u"no_delete"_s, u"BEFORE DELETE"_s, table);
        c.setListCode(u"1"_s);
        c.prompt.expectMessage(Expected::ConfermaEliminazioneElenco, TitleProgram, MsgIcon::None,
                               MsgButtons::YesNoDefaultNo, MsgAnswer::Yes);
        // The question has been answered Yes, so the failure is told in a second message. It
        // carries the main title, not the program title used by the question.
        c.prompt.expectMessage(Expected::ErroreAccessoDati + suffix, TitleMain, MsgIcon::None);
        control<QPushButton>(&c.main, "cmdCancellaElenco")->click();
        QCOMPARE(listDescriptions(c.archive), QVariantList{u"Alfa"_s});
        // All three checks remain even when it is the delete on Elenchi that fails, so the checks
        // do not go without their list.
        QCOMPARE(c.archive.column(u"SELECT count(*) FROM DettaglioElenco"_s), QVariantList{3});
        // After a failure the code and description stay in the main window, where a successful
        // delete would have cleared them.
        QCOMPARE(control<QLineEdit>(&c.main, "txtElencoAssegni")->text(), u"1"_s);
        QCOMPARE(control<QLabel>(&c.main, "lblDecodElenco")->text(), u"Alfa"_s);
    }

    // A code that names no list deletes nothing and is done.
    void deleteOfAMissingListSucceeds()
    {
        MainWindowOnArchive c;
        c.showActive();
        c.archive.addList(u"Alfa"_s);
        // No list has code 9. The question is still asked and the usual confirmation follows,
        // while the list that does exist is left alone.
        control<QLineEdit>(&c.main, "txtElencoAssegni")->setText(u"9"_s);
        c.prompt.expectMessage(Expected::ConfermaEliminazioneElenco, TitleProgram, MsgIcon::None,
                               MsgButtons::YesNoDefaultNo, MsgAnswer::Yes);
        c.prompt.expectMessage(Expected::CancellazioneEseguita, TitleProgram, MsgIcon::None);
        control<QPushButton>(&c.main, "cmdCancellaElenco")->click();
        QCOMPARE(listDescriptions(c.archive), QVariantList{u"Alfa"_s});
    }
};

ASSEGNI_TEST_MAIN(TestListCatalogue)
#include "tst_listcatalogue.moc"
