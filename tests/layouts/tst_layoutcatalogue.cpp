/*
 * Exercises the catalogue of layouts from the main window: creating, renaming, deleting, exporting
 * and importing, and what the user is told when one of them is refused. A click that opens a modal
 * dialog returns only when the dialog closes, so what is to happen inside, and the messages
 * expected, must be set up before the click. After it the tests compare the archive's rows with
 * the selector of the window, which have to agree. Nearly every test builds its own window on its
 * own archive, so the keys and rows start afresh each time.
 */
#include "app/ui/frmAssegni.h"
#include "archive/ArchiveConnection.h"
#include "layouts/LayoutImageStore.h"
#include "layouts/LayoutStore.h"
#include "layouts/ui/frmModificaModello.h"
#include "layouts/ui/frmNuovoModello.h"
#include "shell/AppState.h"
#include "support/Controls.h"
#include "support/DialogSteps.h"
#include "support/Keyboard.h"
#include "support/Languages.h"
#include "support/MainWindowOnArchive.h"
#include "support/Messages.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString EmptyDescription = Expected::InserireDescrizione;
const QString UsedDescription = Expected::DescrizioneModuloUsata;
const QString DeleteQuestion = QStringLiteral("Il modulo indicato verrà definitivamente eliminato dall'archivio! "
                                              "Scegliere 'Sì' per continuare , 'No' per interrompere");
const QString Deleted = Expected::CancellazioneEseguita;
const QString NoLayoutChosen = Expected::IndicareModello;

// A PNG of that size, as a scan's bytes.
QByteArray pngOfSize(int width, int height)
{
    // The pixels are filled because a new QImage holds undefined memory.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name whose suffix could tell it.
    image.save(&buffer, "PNG");
    return bytes;
}

// Every value of the layout's row, the names double-quoted as the program writes them.
QVariantList layoutRow(const TempArchive &archive, const QString &description)
{
    // Reads through a connection of its own, so it sees what has really been stored and not what
    // the window holds.
    ArchiveConnection connection(archive.path());
    QSqlQuery q = connection.query();
    QVariantList values;
    // A failed query and a missing row both give an empty list; whoever compares two results has
    // to rule out that both are empty.
    if (!connection.exec(q, QStringLiteral("SELECT * FROM \"TipiAssegni\" WHERE \"Descrizione\" = ?"), {description}) ||
        !q.next())
        return values;
    // The values follow the order of the table's columns, with the key first.
    for (int i = 0; i < q.record().count(); ++i)
        values.append(q.value(i));
    return values;
}

QLineEdit *description(QWidget *dialog)
{
    // The dialogs for a new layout and for renaming both call their box txtDescri, so one helper
    // serves the two.
    return control<QLineEdit>(dialog, "txtDescri");
}

// Confirms the editor once it opens, with 10 in every box.
void confirmEditorWhenOpen()
{
    // Must be called before the click that opens the editor, because that click does not return
    // until the editor is closed.
    actInDialog("frmImpostazioneModuli", [](QWidget *editor) {
        // Finds the boxes at any depth, so a box added to the editor is filled too. The value 10
        // is what a later test looks for in the archive.
        const auto boxes = editor->findChildren<QLineEdit *>();
        for (QLineEdit *b : boxes)
            b->setText(QStringLiteral("10"));
        click(editor, "cmdConferma");
    });
}

void cancelEditorWhenOpen(QString *title = nullptr)
{
    // The pointer is captured, not the text, so the caller's string has to live until the editor
    // has closed.
    actInDialog("frmImpostazioneModuli", [title](QWidget *editor) {
        // Read before the click on cancel, while the editor is still open.
        if (title)
            *title = control<QLabel>(editor, "lblTitolo")->text();
        click(editor, "cmdAnnulla");
    });
}

QVariantList descriptions(const TempArchive &a)
{
    // Sorted by key, so the layouts come in the order they were stored.
    return a.column(QStringLiteral("SELECT Descrizione FROM TipiAssegni ORDER BY Indice"));
}

} // namespace

class TestLayoutCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void everyButtonHasAMnemonic_data() { addLanguageRows(); }
    void everyButtonHasAMnemonic()
    {
        QFETCH(int, language);
        // Set before the dialogs are built, so that they are made in this row's language.
        AppState::linguaCorrente = qint16(language);
        frmNuovoModello created;
        QCOMPARE(keyboardFaults(&created), QStringList());
        TempArchive a;
        ScriptedPrompt prompt;
        // Renaming works on a stored layout, so this dialog needs the key of one, while the one
        // for a new layout needs nothing.
        frmModificaModello renamed(a.addLayout(TempArchive::sampleLayout(QStringLiteral("Primo"))));
        QCOMPARE(keyboardFaults(&renamed), QStringList());
    }
    // Runs before every test function and data row, and so undoes the language the mnemonic test
    // leaves behind.
    void init() { AppState::linguaCorrente = AppState::Italian; }

    // Nothing is written until the editor is confirmed, so a cancelled
    // description is free again at once.
    void newLayoutCancelledThenCreated()
    {
        MainWindowOnArchive c;
        c.addLayouts({QStringLiteral("Primo")});

        QString title;
        // A check that fails in here leaves only this function; the helper then closes the dialog,
        // and the click on the button can return.
        actInDialog("frmNuovoModello", [&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Nuovo modello"));
            QCOMPARE(control<QLabel>(dialog, "lblDescrizione")->text(), QStringLiteral("Indicare una descrizione:"));
            QCOMPARE(description(dialog)->text(), QString());
            // Blanks around the text are dropped, as the editor's title shows later. The
            // apostrophe would break a statement that pasted the text between single quotes.
            description(dialog)->setText(QStringLiteral("  Banca d'Italia "));
            // Prepared inside the first dialog and before its confirm button is clicked, since
            // that click opens the editor and waits for it.
            cancelEditorWhenOpen(&title);
            click(dialog, "cmdConferma");
        });
        control<QPushButton>(&c.main, "cmdNuovoModello")->click();
        QCOMPARE(title, QStringLiteral("Banca d'Italia"));
        // Cancelling the editor closes the description dialog as well; the user is not sent back
        // to it.
        QVERIFY(!openDialog("frmNuovoModello"));
        QCOMPARE(descriptions(c.archive), QVariantList{QStringLiteral("Primo")});

        // The same description once more: it would be refused as used if the cancelled attempt had
        // left a row.
        actInDialog("frmNuovoModello", [&](QWidget *dialog) {
            description(dialog)->setText(QStringLiteral("Banca d'Italia"));
            confirmEditorWhenOpen();
            click(dialog, "cmdConferma");
        });
        control<QPushButton>(&c.main, "cmdNuovoModello")->click();
        QCOMPARE(descriptions(c.archive), (QVariantList{QStringLiteral("Primo"), QStringLiteral("Banca d'Italia")}));
        QCOMPARE(selectorItems(c.main), (QStringList{QStringLiteral("Primo"), QStringLiteral("Banca d'Italia")}));
        QCOMPARE(layoutSelector(c.main)->currentText(), QStringLiteral("Banca d'Italia"));
        // Primo has key 1 and the new layout 2, so the cancelled attempt used up no key.
        QCOMPARE(c.main.selectedLayoutKey(), 2);
    }

    void newLayoutRefusesAnEmptyOrUsedDescription()
    {
        MainWindowOnArchive c;
        c.addLayouts({QStringLiteral("Cassa d'Risparmio")});
        actInDialog("frmNuovoModello", [&](QWidget *dialog) {
            // A control has the focus only in an active window, so the focus checks below would
            // fail without this wait.
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QLineEdit *box = description(dialog);
            QCOMPARE(charactersHeld(box), 100);
            auto *confirm = control<QPushButton>(dialog, "cmdConferma");
            // The focus is moved away first, so finding it in the box afterwards proves that the
            // refusal put it there.
            confirm->setFocus();
            // Three blanks count as an empty description.
            box->setText(QStringLiteral("   "));
            c.prompt.expectMessage(EmptyDescription, TitleProgram, MsgIcon::Exclamation);
            confirm->click();
            QVERIFY(box->hasFocus());

            // Letter case does not make another description.
            confirm->setFocus();
            box->setText(QStringLiteral(" CASSA D'RISPARMIO"));
            c.prompt.expectMessage(UsedDescription, TitleProgram, MsgIcon::Exclamation);
            confirm->click();
            QVERIFY(box->hasFocus());
            QVERIFY(dialog->isVisible());
            // The text stays as typed, blank and capitals included: trimming and ignoring case
            // serve the comparison only.
            QCOMPARE(box->text(), QStringLiteral(" CASSA D'RISPARMIO"));
            click(dialog, "cmdAnnulla");
        });
        control<QPushButton>(&c.main, "cmdNuovoModello")->click();
        QCOMPARE(descriptions(c.archive), QVariantList{QStringLiteral("Cassa d'Risparmio")});
    }

    // The new description is stored before the editor opens, so cancelling the
    // editor keeps it; the selector then names the layout.
    void renameThenCancelTheEditor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a new description")
            << QStringLiteral(" Banca dell'Adriatico ") << QStringLiteral("Banca dell'Adriatico");
        // Keeping the description is allowed, so the search for one in use must leave out the
        // layout being renamed.
        QTest::newRow("its own description")
            << QStringLiteral("Cassa d'Risparmio") << QStringLiteral("Cassa d'Risparmio");
        // Equal but for the case, hence still its own; the new spelling is stored all the same.
        QTest::newRow("its own in capitals")
            << QStringLiteral("CASSA D'RISPARMIO") << QStringLiteral("CASSA D'RISPARMIO");
    }
    void renameThenCancelTheEditor()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        MainWindowOnArchive c;
        c.addLayouts({QStringLiteral("Primo"), QStringLiteral("Cassa d'Risparmio")});
        const qint32 key = c.layoutKeys[1];
        // The selector's text is matched without its outer blanks and without regard to case, so
        // this finds the second layout.
        layoutSelector(c.main)->setEditText(QStringLiteral(" cassa d'risparmio "));
        QString title;
        actInDialog("frmModificaModello", [&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Modifica modello"));
            QCOMPARE(control<QLabel>(dialog, "lblDescri")->text(), QStringLiteral("Descrizione:"));
            // The dialog shows the description as stored, not as it was typed in the selector.
            QCOMPARE(description(dialog)->text(), QStringLiteral("Cassa d'Risparmio"));
            QCOMPARE(charactersHeld(description(dialog)), 100);
            description(dialog)->setText(typed);
            cancelEditorWhenOpen(&title);
            click(dialog, "cmdConferma");
        });
        control<QPushButton>(&c.main, "cmdModificaModello")->click();
        QVERIFY(!openDialog("frmModificaModello"));
        // The editor is opened with the new description, already trimmed, although it is then
        // cancelled.
        QCOMPARE(title, stored);
        QCOMPARE(descriptions(c.archive), (QVariantList{QStringLiteral("Primo"), stored}));
        QCOMPARE(selectorItems(c.main), (QStringList{QStringLiteral("Primo"), stored}));
        QCOMPARE(layoutSelector(c.main)->currentText(), stored);
        // The key is unchanged: renaming updates the row and does not put a new one in its place.
        QCOMPARE(c.main.selectedLayoutKey(), key);
    }

    void renameRefusesAnotherLayoutsDescription()
    {
        MainWindowOnArchive c;
        c.addLayouts({QStringLiteral("Primo"), QStringLiteral("Secondo")});
        const qint32 key = c.layoutKeys[1];
        actInDialog("frmModificaModello", [&](QWidget *dialog) {
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto *confirm = control<QPushButton>(dialog, "cmdConferma");
            confirm->setFocus();
            // With the blank dropped and the case ignored this is the description of the first
            // layout, while the second is being renamed.
            description(dialog)->setText(QStringLiteral("primo "));
            c.prompt.expectMessage(UsedDescription, TitleProgram, MsgIcon::Exclamation);
            confirm->click();
            QVERIFY(confirm->hasFocus()); // the focus is not moved here
            QVERIFY(dialog->isVisible());
            description(dialog)->setText(QString());
            c.prompt.expectMessage(EmptyDescription, TitleProgram, MsgIcon::Exclamation);
            confirm->click();
            // An empty description does move the focus to the box, unlike one in use.
            QVERIFY(description(dialog)->hasFocus());
            click(dialog, "cmdAnnulla");
        });
        // Built from the key, without the selector. The steps for the dialog are set up above
        // because this call waits until it is closed.
        frmModificaModello dialog(key, &c.main);
        dialog.OpenLayoutRename();
        QCOMPARE(descriptions(c.archive), (QVariantList{QStringLiteral("Primo"), QStringLiteral("Secondo")}));
    }

    void renamedLayoutIsConfirmedInTheEditor()
    {
        MainWindowOnArchive c;
        c.addLayouts({QStringLiteral("Primo")});
        const qint32 key = c.layoutKeys[0];
        layoutSelector(c.main)->setEditText(QStringLiteral("Primo"));
        actInDialog("frmModificaModello", [&](QWidget *dialog) {
            description(dialog)->setText(QStringLiteral("L'ultimo"));
            confirmEditorWhenOpen();
            click(dialog, "cmdConferma");
        });
        control<QPushButton>(&c.main, "cmdModificaModello")->click();
        QCOMPARE(descriptions(c.archive), QVariantList{QStringLiteral("L'ultimo")});
        // The 10 typed in every box has reached the row with the old key, so the editor saved into
        // the renamed layout.
        QCOMPARE(c.archive.column(QStringLiteral("SELECT CittàX FROM TipiAssegni WHERE Indice = ?"), {key}),
                 QVariantList{10});
        QCOMPARE(layoutSelector(c.main)->currentText(), QStringLiteral("L'ultimo"));
        QCOMPARE(c.main.selectedLayoutKey(), key);
    }

    void modifyNeedsAStoredLayout()
    {
        MainWindowOnArchive c;
        c.addLayouts({QStringLiteral("Primo")});
        const qint32 key = c.layoutKeys[0];
        // The window has to be shown and active, or the check of the focus below could not
        // succeed.
        c.main.show();
        QVERIFY(QTest::qWaitForWindowActive(&c.main));
        // Puts the focus elsewhere, so that it can be seen to move to the selector.
        control<QLineEdit>(&c.main, "txtPrimoFoglio")->setFocus();
        layoutSelector(c.main)->setEditText(QStringLiteral("  "));
        c.prompt.expectMessage(NoLayoutChosen, TitleProgram, MsgIcon::Exclamation);
        control<QPushButton>(&c.main, "cmdModificaModello")->click();
        QVERIFY(layoutSelector(c.main)->hasFocus());

        // A description no layout has is a failed read with a critical message, not the request to
        // choose one that blanks get.
        layoutSelector(c.main)->setEditText(QStringLiteral("Secondo"));
        c.prompt.expectMessage(Expected::ErroreLetturaTabella + QStringLiteral("'TipiAssegni'."), TitleProgram,
                               MsgIcon::Critical);
        control<QPushButton>(&c.main, "cmdModificaModello")->click();

        // Two blanks between the sign and the key.
        c.prompt.expectMessage(
            (Expected::ErroreLetturaTabella + QStringLiteral(" 'TipiAssegni'.Codice =  %1")).arg(key + 1), TitleProgram,
            MsgIcon::Critical);
        // Primo is the only layout, so the key after its own has no row. The rename reports this
        // and opens no dialog.
        frmModificaModello missing(key + 1, &c.main);
        missing.OpenLayoutRename();
        QVERIFY(!openDialog("frmModificaModello"));
        // Nothing is left waiting, so the expected messages have all been shown.
        QCOMPARE(c.prompt.pendingCount(), 0);
    }

    // A row another program wrote with a value its column cannot hold is not
    // offered for renaming: it is refused as the run refuses it.
    void aLayoutHoldingAnUnusableValueIsRefused()
    {
        MainWindowOnArchive c;
        c.addLayouts({QStringLiteral("Primo")});
        // Comes before the update, which writes a value the column is not meant to take.
        c.archive.loosenTable(QStringLiteral("TipiAssegni"));
        // 40000 is above 32767, the largest signed 16-bit number.
        c.archive.exec(QStringLiteral("UPDATE TipiAssegni SET NumeroAssegni = 40000"));
        c.prompt.expectMessage(Expected::ErroreParametriModello, TitleProgram, MsgIcon::Critical);
        frmModificaModello dialog(c.layoutKeys[0], &c.main);
        dialog.OpenLayoutRename();
        // The refusal comes before the dialog is shown, so there is nothing to close.
        QVERIFY(!openDialog("frmModificaModello"));
        QCOMPARE(c.prompt.pendingCount(), 0);
    }

    void archiveThatCannotBeSearched()
    {
        MainWindowOnArchive c;
        c.addLayouts({QStringLiteral("Primo")});
        // Dropped only after the window and its layouts are in place, so what fails is the search
        // made by the click.
        c.archive.exec(QStringLiteral("DROP TABLE TipiAssegni"));
        layoutSelector(c.main)->setEditText(QStringLiteral("Primo"));
        c.prompt.expectMessage(Expected::RicercaImpossibile, TitleMain, MsgIcon::Critical);
        control<QPushButton>(&c.main, "cmdModificaModello")->click();

        actInDialog("frmNuovoModello", [&](QWidget *dialog) {
            description(dialog)->setText(QStringLiteral("Secondo"));
            c.prompt.expectMessage(Expected::RicercaImpossibile, TitleMain, MsgIcon::Critical);
            click(dialog, "cmdConferma");
            // The dialog stays open when the search fails, so what was typed is not lost.
            QVERIFY(dialog->isVisible());
            click(dialog, "cmdAnnulla");
        });
        control<QPushButton>(&c.main, "cmdNuovoModello")->click();
    }

    void deleteAsksThenRefillsTheSelector()
    {
        MainWindowOnArchive c;
        c.addLayouts({QStringLiteral("Primo"), QStringLiteral("Banca d'Italia")});

        layoutSelector(c.main)->setEditText(QStringLiteral(" banca d'italia "));
        // No is the default button and here also the answer: the layout must stay.
        c.prompt.expectMessage(DeleteQuestion, TitleProgram, MsgIcon::None, MsgButtons::YesNoDefaultNo, MsgAnswer::No);
        control<QPushButton>(&c.main, "cmdCancellaModello")->click();
        QCOMPARE(descriptions(c.archive).size(), 2);
        // After No even the text is left as typed, blanks and small letters included.
        QCOMPARE(layoutSelector(c.main)->currentText(), QStringLiteral(" banca d'italia "));

        // The messages are queued in the order they appear, first the question and then the report
        // that it is done.
        c.prompt.expectMessage(DeleteQuestion, TitleProgram, MsgIcon::None, MsgButtons::YesNoDefaultNo, MsgAnswer::Yes);
        c.prompt.expectMessage(Deleted, TitleProgram, MsgIcon::None);
        control<QPushButton>(&c.main, "cmdCancellaModello")->click();
        QCOMPARE(descriptions(c.archive), QVariantList{QStringLiteral("Primo")});
        QCOMPARE(selectorItems(c.main), QStringList{QStringLiteral("Primo")});
        // After a deletion the selector is refilled and its text emptied; it does not move on to
        // another layout.
        QCOMPARE(layoutSelector(c.main)->currentText(), QString());

        // A description that names no layout deletes nothing and is still reported done.
        layoutSelector(c.main)->setEditText(QStringLiteral("Nessuno"));
        c.prompt.expectMessage(DeleteQuestion, TitleProgram, MsgIcon::None, MsgButtons::YesNoDefaultNo, MsgAnswer::Yes);
        c.prompt.expectMessage(Deleted, TitleProgram, MsgIcon::None);
        control<QPushButton>(&c.main, "cmdCancellaModello")->click();
        QCOMPARE(descriptions(c.archive), QVariantList{QStringLiteral("Primo")});

        // Without any text the question is not asked; the request to choose a layout comes at
        // once.
        layoutSelector(c.main)->setEditText(QString());
        c.prompt.expectMessage(NoLayoutChosen, TitleProgram, MsgIcon::Exclamation);
        control<QPushButton>(&c.main, "cmdCancellaModello")->click();
    }

    void deletingTheOnlyLayoutNamesTheEmptyTable()
    {
        MainWindowOnArchive c;
        c.addLayouts({QStringLiteral("L'unico")});
        c.main.setLayoutSelectorText(QStringLiteral("L'unico"));
        c.prompt.expectMessage(DeleteQuestion, TitleProgram, MsgIcon::None, MsgButtons::YesNoDefaultNo, MsgAnswer::Yes);
        c.prompt.expectMessage(Deleted, TitleProgram, MsgIcon::None);
        // The third message comes from refilling the selector: the deletion has succeeded, but the
        // table is now empty and the window reports that as a read error.
        c.prompt.expectMessage(Expected::ErroreLetturaTabella + QStringLiteral(" 'TipiAssegni'"), TitleProgram,
                               MsgIcon::Critical);
        control<QPushButton>(&c.main, "cmdCancellaModello")->click();
        QCOMPARE(descriptions(c.archive), QVariantList());
        QCOMPARE(layoutSelector(c.main)->count(), 0);
        QCOMPARE(layoutSelector(c.main)->currentText(), QString());
    }

    void deleteThatTheArchiveRefuses()
    {
        MainWindowOnArchive c;
        c.addLayouts({QStringLiteral("Primo")});
        c.main.setLayoutSelectorText(QStringLiteral("Primo"));
        // Makes the archive itself refuse the deletion, so the question is answered Yes and the
        // failure comes only afterwards.
        c.archive.refuseRows(QStringLiteral("keep"), QStringLiteral("BEFORE DELETE"), QStringLiteral("TipiAssegni"));
        c.prompt.expectMessage(DeleteQuestion, TitleProgram, MsgIcon::None, MsgButtons::YesNoDefaultNo, MsgAnswer::Yes);
        c.prompt.expectMessage(
            QStringLiteral("Attenzione - il dato non è stato cancellato. Controllare che il database "
                           "non sia bloccato da un' altra applicazione"),
            TitleMain, MsgIcon::Critical);
        control<QPushButton>(&c.main, "cmdCancellaModello")->click();
        QCOMPARE(descriptions(c.archive), QVariantList{QStringLiteral("Primo")});
        QCOMPARE(selectorItems(c.main), QStringList{QStringLiteral("Primo")});
        // As nothing was deleted, the selector keeps both its items and its text.
        QCOMPARE(layoutSelector(c.main)->currentText(), QStringLiteral("Primo"));
    }

    // Esporta modulo writes the layout in the selector, with its scan, to the
    // file chosen; Importa modulo reads it back as a new layout, chosen in the
    // selector.
    void aLayoutGoesToAFileAndComesBack()
    {
        MainWindowOnArchive c;
        // The colon and the slash are there for the file name proposed later, where they cannot
        // stand.
        c.addLayouts({QStringLiteral("Primo"), QStringLiteral("Banca del Monte: sede/filiale")});
        LayoutImage scan;
        scan.bytes = pngOfSize(40, 20);
        scan.format = QStringLiteral("png");
        scan.widthMm = 210;
        {
            // The block closes this connection before the window works on the same archive.
            ArchiveConnection connection(c.archive.path());
            QVERIFY(LayoutImageStore::store(connection, c.layoutKeys[1], scan).isDone());
        }
        const QString banca = QStringLiteral("Banca del Monte: sede/filiale");
        // Taken before the export, as the row is deleted further down and could not be read again.
        QVariantList before = layoutRow(c.archive, banca);
        c.main.setLayoutSelectorText(QStringLiteral("Banca del Monte: sede/filiale"));
        const QString file = c.archive.filePath(QStringLiteral("modulo.json"));
        c.prompt.expectSaveFile(file);
        c.prompt.expectMessage(Expected::ModuloEsportato + QStringLiteral(" Banca del Monte: sede/filiale"),
                               TitleProgram, MsgIcon::Information);
        choose(c.main, "mnuFileEsportaModulo");
        QCOMPARE(c.prompt.pendingCount(), 0);
        const FileRequest asked = c.prompt.fileRequests().constLast();
        QCOMPARE(asked.title, QStringLiteral("Esportazione modulo"));
        QCOMPARE(asked.filter, QStringLiteral("Moduli  *.json|*.json|Tutti i files  *.*|*.*"));
        // The colon and the slash each become an underscore and the blank after the colon stays,
        // so "Monte: sede/filiale" gives "Monte_ sede_filiale".
        QCOMPARE(asked.fileName, QStringLiteral("Banca del Monte_ sede_filiale.json"));
        QVERIFY(QFile::exists(file));

        // Scan and layout are both removed, so what is found after the import can have come only
        // from the file.
        c.archive.exec(QStringLiteral("DELETE FROM ImmaginiModuli"));
        c.archive.exec(QStringLiteral("DELETE FROM TipiAssegni WHERE Indice = ?"), {c.layoutKeys[1]});
        // The rows were deleted behind the window's back, so the selector has to be filled again
        // before the import.
        QVERIFY(c.main.refillLayoutSelector());
        c.prompt.expectOpenFile(file);
        c.prompt.expectMessage(Expected::ModuloImportato + QStringLiteral(" Banca del Monte: sede/filiale"),
                               TitleProgram, MsgIcon::Information);
        choose(c.main, "mnuFileImportaModulo");
        QCOMPARE(c.prompt.pendingCount(), 0);
        QCOMPARE(c.prompt.fileRequests().constLast().title, QStringLiteral("Importazione modulo"));
        QCOMPARE(selectorItems(c.main),
                 (QStringList{QStringLiteral("Primo"), QStringLiteral("Banca del Monte: sede/filiale")}));
        QCOMPARE(layoutSelector(c.main)->currentText(), QStringLiteral("Banca del Monte: sede/filiale"));
        // The same row but for its key, and the same scan.
        QVariantList after = layoutRow(c.archive, banca);
        // Two reads that failed would give two empty lists, and these would compare equal; the
        // size rules that out.
        QVERIFY(before.size() > 10 && after.size() == before.size());
        // The first column is the key, which may differ since the import stores a new row.
        before.removeFirst();
        after.removeFirst();
        QCOMPARE(after, before);
        // Compared byte for byte, so the picture has to pass through the file without being
        // encoded anew.
        QCOMPARE(c.archive.column(QStringLiteral("SELECT Immagine FROM ImmaginiModuli")), QVariantList{scan.bytes});
        QVERIFY(c.archive.intact());
    }

    // A file refused, or a dialog cancelled, writes nothing and leaves the selector as it was.
    void aFileRefusedChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: the dialog cancelled
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        // No message is expected for a cancelled dialog, so the icon 0 is not used.
        QTest::newRow("cancelled") << QByteArray() << QString() << 0;
        // Cut off after the colon, so it cannot be parsed at all.
        QTest::newRow("no JSON") << QByteArray("{\"format\": ") << Expected::ModuloNonValido
                                 << int(MsgIcon::Exclamation);
        // Proper JSON with the right format name; only the version is refused, and the message
        // names that field.
        QTest::newRow("a later version") << QByteArray("{\"format\": \"assegni-layout\", \"version\": 3}")
                                         << Expected::ModuloNonValido + QStringLiteral(" version")
                                         << int(MsgIcon::Exclamation);
        // The word is a mark for the test, not the content of the file: the test exports Primo and
        // imports it while Primo is still there.
        QTest::newRow("a description in use") << QByteArray("same") << UsedDescription << int(MsgIcon::Exclamation);
    }
    void aFileRefusedChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(int, icon);
        MainWindowOnArchive c;
        c.addLayouts({QStringLiteral("Primo")});
        const QString file = c.archive.filePath(QStringLiteral("modulo.json"));
        if (bytes == "same") {
            c.main.setLayoutSelectorText(QStringLiteral("Primo"));
            c.prompt.expectSaveFile(file);
            c.prompt.expectMessage(Expected::ModuloEsportato + QStringLiteral(" Primo"), TitleProgram,
                                   MsgIcon::Information);
            choose(c.main, "mnuFileEsportaModulo");
        } else if (!bytes.isEmpty()) {
            c.archive.writeFile(QStringLiteral("modulo.json"), bytes);
        }
        // Set for every row, so that the last check can tell whether the import changed the
        // selector.
        c.main.setLayoutSelectorText(QStringLiteral("Primo"));
        const QVariantList before = layoutRow(c.archive, QStringLiteral("Primo"));
        // No file name stands for a dialog the user cancelled.
        c.prompt.expectOpenFile(bytes.isEmpty() ? std::nullopt : std::optional<QString>(file));
        if (!message.isEmpty())
            c.prompt.expectMessage(message, TitleProgram, MsgIcon(icon));
        choose(c.main, "mnuFileImportaModulo");
        QCOMPARE(c.prompt.pendingCount(), 0);
        QCOMPARE(layoutRow(c.archive, QStringLiteral("Primo")), before);
        // The count is needed besides the row itself: Primo could be unchanged and a second layout
        // still have been added.
        QCOMPARE(c.archive.column(QStringLiteral("SELECT count(*) FROM TipiAssegni")), QVariantList{1});
        QCOMPARE(selectorItems(c.main), QStringList{QStringLiteral("Primo")});
        QCOMPARE(layoutSelector(c.main)->currentText(), QStringLiteral("Primo"));
    }

    // Esporta modulo needs a layout in the selector; a cancelled dialog writes nothing.
    void exportNeedsALayoutAndAFile()
    {
        MainWindowOnArchive c;
        c.addLayouts({QStringLiteral("Primo")});
        // Nothing has been chosen in the selector yet, and no file dialog is expected: the layout
        // is asked for first.
        c.prompt.expectMessage(NoLayoutChosen, TitleProgram, MsgIcon::Exclamation);
        choose(c.main, "mnuFileEsportaModulo");
        c.main.setLayoutSelectorText(QStringLiteral("Primo"));
        c.prompt.expectSaveFile(std::nullopt);
        choose(c.main, "mnuFileEsportaModulo");
        QCOMPARE(c.prompt.pendingCount(), 0);
        // Looks for any JSON file in the archive's folder, whatever its name, since no name was
        // given.
        QCOMPARE(QDir(c.archive.dir()).entryList({QStringLiteral("*.json")}), QStringList());
    }
};

// Supplies the program's entry point; the moc file has to follow because the class with Q_OBJECT
// is declared in this .cpp.
ASSEGNI_TEST_MAIN(TestLayoutCatalogue)
#include "tst_layoutcatalogue.moc"
