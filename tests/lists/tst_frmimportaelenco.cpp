/*
 * Drives the cheque import window through its widgets, as a user would, and checks what it shows
 * and what it stores. Before each test a new archive with one empty list is made; a test then
 * writes a small text file, fills the window, confirms, and reads the rows back with SQL. Message
 * boxes, file pickers and help calls are scripted first, because the action that raises them runs
 * to its end before the test gets control back. Many tests follow keyboard focus, since the window
 * checks a path, a list code or a position when its box is left.
 */
#include "app/ui/frmAssegni.h"
#include "lists/ui/frmImportaElenco.h"
#include "shell/AppState.h"
#include "support/Controls.h"
#include "support/Keyboard.h"
#include "support/MainWindowOnArchive.h"
#include "support/Messages.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The title expected on each message box scripted here; it differs from the window's own title,
// which is checked separately.
const QString Title39 = u"Stampa assegni"_s;

// Moves the focus out of `from` as a user's Tab would.
void leave(QWidget *from)
{
    // The box must hold the focus before Tab is sent, or no focus-out would follow and the check
    // made on leaving would not run. The events processed at the end let work queued by the focus
    // change finish before the caller looks at the result.
    from->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(from, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// Adds to what the box already holds: this focus reason does not select the old text, as a Tab
// into a line edit would. Callers therefore start from an empty box, and a disabled box takes
// nothing.
void type(QWidget *box, const QString &text)
{
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(box, text);
}

// Presses the space bar on a tick box or an option, as the keyboard chooses it.
void press(QWidget *control)
{
    // Space toggles a tick box, so pressing twice undoes the choice; an option already checked
    // stays checked. It also triggers a push button that has the focus.
    control->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(control, Qt::Key_Space);
}

// The preview as it stands: its headings, then each row's cells joined by "|".
QStringList previewShown(frmImportaElenco &w)
{
    // A grid with no columns gives one empty string, because joining no headings still yields an
    // entry. That is why the tests compare an empty preview with a list of one empty string and
    // not with an empty list.
    auto *grid = control<QTableWidget>(&w, "grdAnteprima");
    QStringList headings;
    for (int c = 0; c < grid->columnCount(); ++c)
        headings << grid->horizontalHeaderItem(c)->text();
    QStringList shown{headings.join(u'|')};
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        // A cell without an item counts as empty text, so each row keeps the same number of
        // separators. A cell may itself contain "|", as "Rossi | 1.000,00" does, so the joined row
        // is meant for comparison and not for splitting.
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        shown << cells.join(u'|');
    }
    return shown;
}

} // namespace

// One window per test, built as a local so that it is gone before cleanup drops the archive it
// works on. The slots share only the archive and the list code, both renewed by init.
class TestFrmImportaElenco : public QObject {
    Q_OBJECT
    std::unique_ptr<TempArchive> archive;
    // Code of the empty list that init adds; tests type it as the destination and read their
    // results from it.
    qint32 list = 0;

    // The name is the same at each call, so a second write replaces the contents of the file whose
    // path a window already holds. The test of the mended file relies on this.
    QString write(const QByteArray &bytes) const { return archive->writeFile(u"elenco.txt"_s, bytes); }

    QStringList payees() const { return archive->payees(list); }

    // Fills the window for payee at 1 and amount at 2, by the keyboard.
    void fill(frmImportaElenco &w, const QString &path, const QString &code)
    {
        // The path is typed and left first because leaving it makes the window propose a separator
        // and positions from the file. The choices below come afterwards so that they have the
        // last word.
        type(control<QLineEdit>(&w, "txtPercorso"), path);
        leave(control<QLineEdit>(&w, "txtPercorso"));
        auto *comma = control<QRadioButton>(&w, "optVirgola");
        comma->setFocus();
        QTest::keyClick(comma, Qt::Key_Space);
        type(control<QLineEdit>(&w, "txtelenco"), code);
        // Leaving this box checks the list code. If the list already holds cheques an announcement
        // appears at this point, so a test filling in such a list must script that message before
        // calling fill.
        leave(control<QLineEdit>(&w, "txtelenco"));
        auto *payee = control<QCheckBox>(&w, "chkIntestazione");
        payee->setFocus();
        // The tick comes before the typing because a position box is disabled until its field is
        // ticked. Space toggles, so this expects a file whose headings proposed no payee or
        // amount; with such a proposal the tick would be taken away instead.
        QTest::keyClick(payee, Qt::Key_Space);
        type(control<QLineEdit>(&w, "txtIntestazione"), u"1"_s);
        auto *amount = control<QCheckBox>(&w, "chkImporto");
        amount->setFocus();
        QTest::keyClick(amount, Qt::Key_Space);
        // The focus stays in this box when fill returns, so its check on leaving has not run yet.
        type(control<QLineEdit>(&w, "txtImporto"), u"2"_s);
    }

private Q_SLOTS:
    void init()
    {
        // The language is global state and the help test switches it to Spanish; without this
        // reset the Italian texts expected by the tests that follow would not match.
        AppState::linguaCorrente = AppState::Italian;
        archive = std::make_unique<TempArchive>();
        list = archive->addList(u"Importato"_s);
    }
    void cleanup() { archive.reset(); }

    void opensWithItsTexts()
    {
        frmImportaElenco w;
        QCOMPARE(w.windowTitle(), u"Importazione elenco assegni"_s);
        QCOMPARE(control<QLabel>(&w, "lblTitolo")->text(), u"Importazione elenco"_s);
        QCOMPARE(control<QLabel>(&w, "lblPercorso")->text(), u"Indicare il file sorgente"_s);
        QCOMPARE(control<QLabel>(&w, "lblElenco")->text(), u"Indicare l'elenco di destinazione"_s);
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdSfoglia")->text()), u"Sfoglia"_s);
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdNuovoElenco")->text()), u"Nuovo elenco"_s);
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdHelp")->text()), u"?"_s);
        QCOMPARE(control<QGroupBox>(&w, "fraSeparatore")->title(), u"Carattere di separazione"_s);
        QCOMPARE(withoutMnemonic(control<QRadioButton>(&w, "optVirgola")->text()), u"virgola"_s);
        QCOMPARE(withoutMnemonic(control<QRadioButton>(&w, "optTab")->text()), u"tab"_s);
        QCOMPARE(withoutMnemonic(control<QRadioButton>(&w, "optPipe")->text()), u"|  (pipe)"_s);
        QCOMPARE(withoutMnemonic(control<QRadioButton>(&w, "optAltro")->text()), u"Altro carattere"_s);
        QCOMPARE(control<QGroupBox>(&w, "fraDati")->title(), u"Dati considerati/posizione"_s);
        QCOMPARE(withoutMnemonic(control<QCheckBox>(&w, "chkCittà")->text()), u"Città"_s);
        QCOMPARE(withoutMnemonic(control<QCheckBox>(&w, "chkCausa")->text()), u"Causale"_s);
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdConferma")->text()), u"Conferma"_s);
        QCOMPARE(withoutMnemonic(control<QPushButton>(&w, "cmdAnnulla")->text()), u"Annulla"_s);
        QCOMPARE(control<QLabel>(&w, "lblStato")->text(), u"Importazione in corso..."_s);
        QCOMPARE(withoutMnemonic(control<QAction>(&w, "mnuFine")->text()), u"Fine"_s);
        QCOMPARE(withoutMnemonic(control<QAction>(&w, "mnuManuale")->text()), u"?"_s);
        // Where the decimal separator is a comma, spreadsheets separate by ";".
        QVERIFY(control<QRadioButton>(&w, "optAltro")->isChecked());
        // With "Altro carattere" as the starting choice, its character box has to be usable from
        // the start, and it takes a single character.
        QVERIFY(control<QLineEdit>(&w, "txtAltro")->isEnabled());
        QCOMPARE(control<QLineEdit>(&w, "txtAltro")->text(), u";"_s);
        QCOMPARE(control<QLineEdit>(&w, "txtAltro")->maxLength(), 1);
        QCOMPARE(withoutMnemonic(control<QCheckBox>(&w, "chkVirgolette")->text()), u"Campi tra virgolette"_s);
        QVERIFY(control<QCheckBox>(&w, "chkVirgolette")->isChecked());
        QCOMPARE(withoutMnemonic(control<QCheckBox>(&w, "chkNomiColonne")->text()),
                 u"La prima riga contiene i nomi delle colonne"_s);
        QVERIFY(!control<QCheckBox>(&w, "chkNomiColonne")->isChecked());
        // No field is ticked at the start, so every position box is closed; ticking the field is
        // what opens it.
        for (const char *box : {"txtImporto", "txtData", "txtCittà", "txtIntestazione", "txtFirma", "txtCausale"})
            QVERIFY(!control<QLineEdit>(&w, box)->isEnabled());
        // A child of a window that is not shown always reports itself invisible, so without show()
        // the two checks below would pass even if the gauge and its label were left visible.
        w.show();
        QVERIFY(!control<QProgressBar>(&w, "Gauge1")->isVisible());
        QVERIFY(!control<QLabel>(&w, "lblStato")->isVisible());
    }

    // Unticking must also empty the box, otherwise an old position would come back unseen when the
    // field is ticked again.
    void tickingAFieldEnablesItsBoxClearingEmptiesIt()
    {
        frmImportaElenco w;
        auto *check = control<QCheckBox>(&w, "chkFirma");
        auto *box = control<QLineEdit>(&w, "txtFirma");
        check->click();
        QVERIFY(box->isEnabled());
        box->setText(u"4"_s);
        check->click();
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->text(), QString());
        // This option is already the one checked in a new window; clicking it again must keep it
        // and leave its box open.
        control<QRadioButton>(&w, "optAltro")->click();
        QVERIFY(control<QLineEdit>(&w, "txtAltro")->isEnabled());
    }

    // A file chosen proposes its separator, the header tick and the positions
    // its headings name; a file that suggests nothing leaves the choices alone.
    void theFileProposesItsReading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("separator"); // the option then checked, or the other character
        QTest::addColumn<bool>("header");
        QTest::addColumn<QStringList>("positions"); // amount, date, city, payee, signature, cause
        // Headings are matched by name, not by place: Data is column 1, Beneficiario 2 and Importo
        // 3, which in the order amount, date, city, payee gives 3, 1, empty, 2. "Note" names no
        // known field and proposes nothing. The semicolon inside the quoted payee must not count
        // as a cut.
        QTest::newRow("spreadsheet export")
            << QByteArray("Data;Beneficiario;Importo;Note\r\n05/03/2026;\"Rossi; Mario\";\"1.234,50\";x\r\n") << u";"_s
            << true << QStringList{u"3"_s, u"1"_s, u""_s, u"2"_s, u""_s, u""_s};
        QTest::newRow("tab, English headings")
            << QByteArray("Payee\tAmount\tCity\r\nRossi\t1,50\tRoma\r\n") << u"optTab"_s << true
            << QStringList{u"2"_s, u""_s, u"3"_s, u"1"_s, u""_s, u""_s};
        // The third column looks like a date, yet without headings no position is proposed; only
        // the separator is taken from the file.
        QTest::newRow("comma, no header") << QByteArray("Rossi,1,05/03/2026\r\nBianchi,2,06/03/2026\r\n")
                                          << u"optVirgola"_s << false << QStringList(6, QString());
        // A single word shows no separator, so the window keeps the semicolon it started with.
        QTest::newRow("nothing to go by") << QByteArray("Rossi\r\n") << u";"_s << false << QStringList(6, QString());
    }
    void theFileProposesItsReading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, separator);
        QFETCH(bool, header);
        QFETCH(QStringList, positions);
        ScriptedPrompt prompt;
        frmImportaElenco w;
        prompt.expectOpenFile(archive->writeFile(u"export.csv"_s, bytes));
        control<QPushButton>(&w, "cmdSfoglia")->click();
        // The column holds two kinds of value: one character means the "other" option with that
        // character in its box, anything longer is the object name of the option that must be
        // checked.
        if (separator.size() == 1) {
            QVERIFY(control<QRadioButton>(&w, "optAltro")->isChecked());
            QCOMPARE(control<QLineEdit>(&w, "txtAltro")->text(), separator);
        } else {
            QVERIFY(control<QRadioButton>(&w, qPrintable(separator))->isChecked());
        }
        QCOMPARE(control<QCheckBox>(&w, "chkNomiColonne")->isChecked(), header);
        // The two arrays and the positions of each row run in parallel, so their order must stay
        // that of the column comment. The last pair differs in name, chkCausa with txtCausale, so
        // one cannot be derived from the other.
        const char *checks[] = {"chkImporto", "chkData", "chkCittà", "chkIntestazione", "chkFirma", "chkCausa"};
        const char *boxes[] = {"txtImporto", "txtData", "txtCittà", "txtIntestazione", "txtFirma", "txtCausale"};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(control<QCheckBox>(&w, checks[i])->isChecked(), !positions[i].isEmpty());
            QCOMPARE(control<QLineEdit>(&w, boxes[i])->text(), positions[i]);
        }
    }

    // Proposed, then confirmed: the header is no check and the quoted payee keeps its separator.
    void aProposedReadingImports()
    {
        ScriptedPrompt prompt;
        frmImportaElenco w;
        w.show();
        // In a window that is not active, setFocus only records the focus child and no focus
        // events arrive, so the checks made on leaving a box would not run.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Each cell tests one rule of reading: a date followed by a time, a payee with the
        // separator inside its quotes, and an amount led by the euro sign, written here as its
        // three UTF-8 bytes.
        prompt.expectOpenFile(archive->writeFile(
            u"export.csv"_s,
            "Data;Beneficiario;Importo\r\n05/03/2026 10:30;\"Rossi; Mario\";\"\xe2\x82\xac 1.234,50\"\r\n"));
        control<QPushButton>(&w, "cmdSfoglia")->click();
        // Only the list code is entered by hand; separator, header tick and positions are left as
        // the file proposed them, so a wrong proposal would show in the stored row.
        type(control<QLineEdit>(&w, "txtelenco"), QString::number(list));
        leave(control<QLineEdit>(&w, "txtelenco"));
        prompt.expectMessage(Expected::ImportazioneCompletata, Title39, MsgIcon::Information);
        control<QPushButton>(&w, "cmdConferma")->click();
        QCOMPARE(prompt.pendingCount(), 0);
        QCOMPARE(payees(), QStringList{u"Rossi; Mario"_s});
        // Amounts are stored as integers in ten-thousandths: 1.234,50 has a dot for thousands and
        // a comma for decimals, so 1234.50 times 10000 gives 12345000. The time after the date is
        // dropped, as the next check shows.
        QCOMPARE(archive->column(u"SELECT Importo FROM DettaglioElenco"_s), QVariantList{qint64(12345000)});
        QCOMPARE(archive->column(u"SELECT Data FROM DettaglioElenco"_s), QVariantList{u"2026-03-05"_s});
    }

    // The file's first lines as the import will read them, following every
    // change of the separator, the ticks and the positions at once.
    void thePreviewFollowsEveryChoice()
    {
        ScriptedPrompt prompt;
        frmImportaElenco w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(control<QLabel>(&w, "lblAnteprima")->text(), u"Anteprima: le prime 20 righe come verranno lette"_s);
        // Without a file the grid has neither columns nor rows.
        QCOMPARE(previewShown(w), QStringList{QString()});
        const QString file =
            archive->writeFile(u"export.csv"_s, "Beneficiario;Importo\r\nRossi;1.000\r\n\r\n\"Bianchi, Luigi\";x\r\n");
        type(control<QLineEdit>(&w, "txtPercorso"), file);
        leave(control<QLineEdit>(&w, "txtPercorso"));
        // Each heading is the column's position followed by the fields read there. "Riga" is the
        // line number in the file, so the blank third line is skipped but still counted and the
        // last row is 4. "Assegno" shows the cheque as understood, or the reason it cannot be
        // read, here the "x" given as an amount.
        QCOMPARE(
            previewShown(w),
            (QStringList{u"Riga|Assegno|1 Intestazione|2 Importo"_s, u"1|(nomi delle colonne)|Beneficiario|Importo"_s,
                         u"2|Rossi | 1.000,00|Rossi|1.000"_s, u"4|l'importo non è leggibile|Bianchi, Luigi|x"_s}));
        // The first line read as a check.
        press(control<QCheckBox>(&w, "chkNomiColonne"));
        QCOMPARE(previewShown(w).value(1), u"1|l'importo non è leggibile|Beneficiario|Importo"_s);
        // Another position.
        auto *amount = control<QLineEdit>(&w, "txtImporto");
        amount->setFocus(Qt::OtherFocusReason);
        // Backspace empties the box, which held only "2", while the field stays ticked. Column 2
        // then loses its name and the cheque shows the payee alone, without an error about the
        // amount.
        QTest::keyClick(amount, Qt::Key_Backspace);
        QCOMPARE(previewShown(w).value(0), u"Riga|Assegno|1 Intestazione|2"_s);
        QCOMPARE(previewShown(w).value(2), u"2|Rossi|Rossi|1.000"_s);
        QTest::keyClicks(amount, u"1"_s);
        // Two fields may point at the same column; both names then stand in its heading, the
        // amount before the payee.
        QCOMPARE(previewShown(w).value(0), u"Riga|Assegno|1 Importo Intestazione|2"_s);
        // Another separator: the comma cuts the quoted payee no more once quotes are off.
        press(control<QRadioButton>(&w, "optVirgola"));
        QCOMPARE(previewShown(w).value(3), u"4|l'importo non è leggibile|Bianchi, Luigi;x"_s);
        press(control<QCheckBox>(&w, "chkVirgolette"));
        // With quotes ignored the comma cuts inside them, giving two cells; the first loses its
        // opening quote and the second its leading space, while the quote in the middle of the
        // second stays.
        QCOMPARE(previewShown(w).value(3), u"4|l'importo non è leggibile|Bianchi|Luigi\";x"_s);
        // A field no longer chosen.
        press(control<QCheckBox>(&w, "chkImporto"));
        QCOMPARE(previewShown(w).value(0), u"Riga|Assegno|1 Intestazione|2"_s);
        // Once the amount is unticked the same line reads as a cheque again, because the text in
        // column 1 was wrong only as an amount.
        QCOMPARE(previewShown(w).value(3), u"4|Bianchi|Bianchi|Luigi\";x"_s);
        QCOMPARE(prompt.pendingCount(), 0);
    }

    // Twenty lines at most, and none for a file that is not there.
    void thePreviewShowsTwentyLines()
    {
        ScriptedPrompt prompt;
        QByteArray bytes;
        for (int i = 1; i <= 25; ++i)
            bytes += "Beneficiario " + QByteArray::number(i) + ",1\n";
        frmImportaElenco w;
        prompt.expectOpenFile(write(bytes));
        control<QPushButton>(&w, "cmdSfoglia")->click();
        // One entry for the headings and twenty for the lines; the other five of the 25 are left
        // out.
        QCOMPARE(previewShown(w).size(), 21);
        // The comma found in the file splits the cells, but no heading names a field, so none is
        // ticked and the cheque cell between number and payee stays empty.
        QCOMPARE(previewShown(w).constLast(), u"20||Beneficiario 20|1"_s);
        // A path with no file behind it must clear the rows of the previous file, so that the
        // preview does not describe something that would not be read.
        prompt.expectOpenFile(archive->filePath(u"nessuno.txt"_s));
        control<QPushButton>(&w, "cmdSfoglia")->click();
        QCOMPARE(previewShown(w), QStringList{QString()});
    }

    // The same bytes into the same list again ask first, naming when; No
    // (what Enter gives) writes nothing and leaves the window as it was.
    void theSameFileAgainAsksFirst()
    {
        ScriptedPrompt prompt;
        const QString file = write("Rossi,1\nBianchi,2\n");
        {
            // The block ends the first window before the second opens, so the repeat must be
            // recognised from what the archive recorded and not from the memory of one window.
            frmImportaElenco w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            fill(w, file, QString::number(list));
            prompt.expectMessage(Expected::ImportazioneCompletata, Title39, MsgIcon::Information);
            control<QPushButton>(&w, "cmdConferma")->click();
            QCOMPARE(prompt.pendingCount(), 0);
        }
        // The recorded time is overwritten with a fixed one so that the question's text can be
        // foretold. It is held in UTC and shown in local time, which is why the expected text goes
        // through toLocalTime and holds in every time zone.
        archive->exec(u"UPDATE FileImportati SET ImportatoIl = '2026-03-05T09:30:00Z'"_s);
        const QString when =
            QDateTime(QDate(2026, 3, 5), QTime(9, 30), Qt::UTC).toLocalTime().toString(u"dd/MM/yyyy HH:mm"_s);
        // The first arg call fills the time and the file name together, the second fills the place
        // left with 2, the number of cheques the first import wrote.
        const QString question =
            Expected::GiaImportato.arg(when, u"elenco.txt"_s).arg(2) + u"\n\n"_s + Expected::ImportareDiNuovo;
        frmImportaElenco w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Scripted before fill because the list now holds two cheques and leaving the code box
        // announces it; the question about the repeated file comes only at Conferma.
        prompt.expectMessage(Expected::ElencoNonVuoto, Title39, MsgIcon::Information);
        fill(w, file, QString::number(list));
        prompt.expectMessage(question, Title39, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo, MsgAnswer::No);
        press(control<QPushButton>(&w, "cmdConferma"));
        QCOMPARE(prompt.pendingCount(), 0);
        QVERIFY(w.isVisible());
        QCOMPARE(payees(), (QStringList{u"Rossi"_s, u"Bianchi"_s}));
        QVERIFY(control<QPushButton>(&w, "cmdConferma")->isEnabled());
        // The same window asks again at the next attempt, since the No recorded nothing. After Yes
        // the rows are added to those already there, so the list ends with each payee twice.
        prompt.expectMessage(question, Title39, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo, MsgAnswer::Yes);
        prompt.expectMessage(Expected::ImportazioneCompletata, Title39, MsgIcon::Information);
        press(control<QPushButton>(&w, "cmdConferma"));
        QCOMPARE(prompt.pendingCount(), 0);
        QCOMPARE(payees(), (QStringList{u"Rossi"_s, u"Bianchi"_s, u"Rossi"_s, u"Bianchi"_s}));
    }

    // Two answers are queued, a path and then a cancel. The cancel must empty the box, not keep
    // the earlier path.
    void browseFillsThePathAndCancelEmptiesIt()
    {
        ScriptedPrompt prompt;
        frmImportaElenco w;
        prompt.expectOpenFile(u"/dati/elenco.txt"_s);
        prompt.expectOpenFile(std::nullopt);
        control<QPushButton>(&w, "cmdSfoglia")->click();
        QCOMPARE(control<QLineEdit>(&w, "txtPercorso")->text(), u"/dati/elenco.txt"_s);
        control<QPushButton>(&w, "cmdSfoglia")->click();
        QCOMPARE(control<QLineEdit>(&w, "txtPercorso")->text(), QString());
        // The first request was made while the path box was still empty, so it carries no file
        // name.
        const FileRequest r = prompt.fileRequests().value(0);
        QCOMPARE(r.title, u"Selezione file sorgente"_s);
        QCOMPARE(r.filter, u"Files di testo  *.csv *.txt|*.csv *.txt|Tutti i files  *.*|*.*"_s);
        QCOMPARE(r.filterIndex, 0);
        QCOMPARE(r.fileName, QString());
    }

    // A refused value keeps the user in its box: after the message the focus must be back where it
    // was, although Tab had moved it on.
    void leavingTheBoxesChecksThem()
    {
        ScriptedPrompt prompt;
        frmImportaElenco w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *path = control<QLineEdit>(&w, "txtPercorso");
        prompt.expectMessage(Expected::FileInesistente, Title39, MsgIcon::Critical);
        type(path, archive->filePath(u"manca.txt"_s));
        leave(path);
        QCOMPARE(w.focusWidget(), path);
        path->setText(write("Rossi,1"));
        auto *code = control<QLineEdit>(&w, "txtelenco");
        prompt.expectMessage(Expected::CodiceInesistente, Title39, MsgIcon::Critical);
        // Text that is not a number gets the same message as a number that names no list.
        type(code, u"12x"_s);
        leave(code);
        QCOMPARE(w.focusWidget(), code);
        QCOMPARE(prompt.pendingCount(), 0);
    }

    void aListHoldingChecksIsAnnouncedOnce()
    {
        ScriptedPrompt prompt;
        const qint32 held = archive->addList(u"Pieno"_s, {TempArchive::entry(1, QDate(2026, 1, 1), u"Primo"_s)});
        frmImportaElenco w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *code = control<QLineEdit>(&w, "txtelenco");
        prompt.expectMessage(Expected::ElencoNonVuoto, Title39, MsgIcon::Information);
        type(code, QString::number(held));
        leave(code);
        // The second leave goes back to the box and out again with the code unchanged; only one
        // message is scripted for the two.
        leave(code);
        QCOMPARE(prompt.pendingCount(), 0);
    }

    // The icon tells the boxes apart: exclamation for amount and payee, stop for the others.
    void positionBoxesRefuseWithTheirIcons_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        const QString notNumber = Expected::InserireNumero;
        const QString belowOne = Expected::PosizioneMinoreDiUno;
        QTest::newRow("amount 2a") << u"chkImporto"_s << u"txtImporto"_s << u"2a"_s << notNumber
                                   << int(MsgIcon::Exclamation);
        QTest::newRow("payee 0") << u"chkIntestazione"_s << u"txtIntestazione"_s << u"0"_s << belowOne
                                 << int(MsgIcon::Exclamation);
        QTest::newRow("date 0") << u"chkData"_s << u"txtData"_s << u"0"_s << belowOne << int(MsgIcon::Critical);
        // 40000 is above 32767, the largest signed 16-bit value, so it is refused as not being a
        // number, not as being below one.
        QTest::newRow("city beyond 16 bits")
            << u"chkCittà"_s << u"txtCittà"_s << u"40000"_s << notNumber << int(MsgIcon::Critical);
        QTest::newRow("signature x") << u"chkFirma"_s << u"txtFirma"_s << u"x"_s << notNumber << int(MsgIcon::Critical);
        QTest::newRow("cause 0") << u"chkCausa"_s << u"txtCausale"_s << u"0"_s << belowOne << int(MsgIcon::Critical);
    }
    void positionBoxesRefuseWithTheirIcons()
    {
        QFETCH(QString, check);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, icon);
        ScriptedPrompt prompt;
        frmImportaElenco w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The tick opens the position box; while closed it would take neither focus nor typing.
        control<QCheckBox>(&w, check.toUtf8().constData())->click();
        auto *position = control<QLineEdit>(&w, box.toUtf8().constData());
        prompt.expectMessage(message, Title39, MsgIcon(icon));
        type(position, typed);
        leave(position);
        QCOMPARE(w.focusWidget(), position);
    }

    // Conferma's checks in their order, each with its focus; nothing is written.
    void confirmValidatesInOrder()
    {
        ScriptedPrompt prompt;
        frmImportaElenco w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *confirm = control<QPushButton>(&w, "cmdConferma");
        prompt.expectMessage(u"Indicare il file sorgente"_s, Title39, MsgIcon::Exclamation);
        confirm->click();
        QCOMPARE(w.focusWidget(), control<QLineEdit>(&w, "txtPercorso"));
        // The boxes are filled by setText and the button is clicked in code, which does not move
        // the focus, so each message comes from Conferma itself.
        control<QLineEdit>(&w, "txtPercorso")->setText(write("Rossi,1"));
        prompt.expectMessage(u"Indicare l'elenco di destinazione"_s, Title39, MsgIcon::Exclamation);
        confirm->click();
        QCOMPARE(w.focusWidget(), control<QLineEdit>(&w, "txtelenco"));
        control<QLineEdit>(&w, "txtelenco")->setText(QString::number(list));
        // Two fields are ticked with empty boxes to show the order among positions: the date is
        // asked for first, and the payment reason only once the date has its number.
        control<QCheckBox>(&w, "chkData")->click();
        control<QCheckBox>(&w, "chkCausa")->click();
        prompt.expectMessage(u"Inserire la posizione della data!"_s, Title39, MsgIcon::Exclamation);
        confirm->click();
        QCOMPARE(w.focusWidget(), control<QLineEdit>(&w, "txtData"));
        control<QLineEdit>(&w, "txtData")->setText(u"3"_s);
        prompt.expectMessage(u"Inserire la posizione della causale!"_s, Title39, MsgIcon::Exclamation);
        confirm->click();
        QCOMPARE(w.focusWidget(), control<QLineEdit>(&w, "txtCausale"));
        // Unticking both removes the position errors, which come before the separator; otherwise
        // the check on the separator would not be reached.
        control<QCheckBox>(&w, "chkData")->click();
        control<QCheckBox>(&w, "chkCausa")->click();
        control<QRadioButton>(&w, "optAltro")->click();
        // A blank is refused as the other character, just as if none had been given.
        control<QLineEdit>(&w, "txtAltro")->setText(u" "_s);
        prompt.expectMessage(Expected::IndicareSeparatore, Title39, MsgIcon::Exclamation);
        confirm->click();
        QCOMPARE(w.focusWidget(), control<QLineEdit>(&w, "txtAltro"));
        control<QRadioButton>(&w, "optVirgola")->click();
        // Path, list and separator are now good but no field is ticked, so this last check is what
        // stops the import.
        prompt.expectMessage(Expected::IndicareCampi, Title39, MsgIcon::Exclamation);
        confirm->click();
        QCOMPARE(prompt.pendingCount(), 0);
        QVERIFY(w.isVisible());
        QCOMPARE(payees(), QStringList{});
    }

    // A code set without leaving its box is checked at Conferma: no list, no import.
    void confirmRefusesACodeThatNamesNoList()
    {
        ScriptedPrompt prompt;
        frmImportaElenco w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The payee and its position are valid here, so the unknown list code is the only thing
        // left to refuse.
        control<QLineEdit>(&w, "txtPercorso")->setText(write("Rossi,1"));
        control<QLineEdit>(&w, "txtelenco")->setText(u"4242"_s);
        control<QCheckBox>(&w, "chkIntestazione")->click();
        control<QLineEdit>(&w, "txtIntestazione")->setText(u"1"_s);
        prompt.expectMessage(Expected::CodiceInesistente, Title39, MsgIcon::Critical);
        control<QPushButton>(&w, "cmdConferma")->click();
        QCOMPARE(w.focusWidget(), control<QLineEdit>(&w, "txtelenco"));
        QVERIFY(w.isVisible());
        QCOMPARE(archive->column(u"SELECT count(*) FROM DettaglioElenco"_s), QVariantList{0});
    }

    // The whole import by the keyboard: the gauge shows, Text::ImportazioneCompletata, the window
    // closes and the current directory is the start one again.
    void importsByTheKeyboard()
    {
        ScriptedPrompt prompt;
        // The blank line is skipped. The last line has three cells under the comma, "Bianchi", "2"
        // and "50", so its amount is 2 and not 2,50.
        const QString file = write("Rossi,1.000\r\n\r\nBianchi,2,50\r\n");
        frmImportaElenco w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        fill(w, file, QString::number(list));
        // Moves away from the start directory so that the later comparison proves the window went
        // back to it.
        QDir::setCurrent(QDir::rootPath());
        bool gaugeShown = false;
        // The timer is queued before the run and fires only when events are processed. Nothing
        // below turns the event loop between the key click and the check, so a true value shows
        // that the run handled events while its gauge was visible.
        QTimer::singleShot(0, &w, [&] { gaugeShown = control<QProgressBar>(&w, "Gauge1")->isVisible(); });
        prompt.expectMessage(Expected::ImportazioneCompletata, Title39, MsgIcon::Information);
        auto *confirm = control<QPushButton>(&w, "cmdConferma");
        confirm->setFocus();
        QTest::keyClick(confirm, Qt::Key_Space);
        QCOMPARE(prompt.pendingCount(), 0);
        QVERIFY(gaugeShown);
        QVERIFY(!w.isVisible());
        QCOMPARE(QDir::currentPath(), AppState::startDirectory);
        QCOMPARE(payees(), (QStringList{u"Rossi"_s, u"Bianchi"_s}));
        // In ten-thousandths, "1.000" is one thousand and becomes 10000000, and "2" becomes 20000.
        QCOMPARE(archive->column(u"SELECT Importo FROM DettaglioElenco ORDER BY Ordinale"_s),
                 (QVariantList{qint64(10000000), qint64(20000)}));
    }

    // Tab goes round the window as it reads, each control once: the file, the
    // list, the separators (entered once; the arrows move among them), the
    // character of "other" when it is chosen, the quotes and header ticks, the
    // columns, the preview, then the buttons.
    void tabFollowsTheWindow_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("order");
        // The walk starts in txtPercorso, so the first stop is the control after it and
        // txtPercorso itself comes last, closing the circle. The separators are entered at
        // optVirgola in both rows, even when optAltro is the one checked.
        const QStringList top{u"cmdSfoglia"_s, u"txtelenco"_s, u"cmdHelp"_s, u"cmdNuovoElenco"_s, u"optVirgola"_s};
        const QStringList rest{u"chkVirgolette"_s, u"chkNomiColonne"_s,  u"chkImporto"_s, u"chkData"_s,
                               u"chkCittà"_s,      u"chkIntestazione"_s, u"chkFirma"_s,   u"chkCausa"_s,
                               u"grdAnteprima"_s,  u"cmdConferma"_s,     u"cmdAnnulla"_s, u"txtPercorso"_s};
        QTest::newRow("comma") << u"optVirgola"_s << top + rest;
        QTest::newRow("other") << u"optAltro"_s << top + QStringList{u"txtAltro"_s} + rest;
    }
    void tabFollowsTheWindow()
    {
        QFETCH(QString, separator);
        QFETCH(QStringList, order);
        ScriptedPrompt prompt;
        frmImportaElenco w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.findChild<QRadioButton *>(separator)->setChecked(true);
        control<QLineEdit>(&w, "txtPercorso")->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (qsizetype i = 0; i < order.size(); ++i) {
            // The key goes to whatever has the focus now, so each step starts from where the last
            // one landed. A skipped or repeated control shifts everything after it and shows in
            // the comparison.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(visited, order);
    }

    // The message names the line and what could not be read in it, and how
    // many checks were kept; the window stays as it was, the file to be mended.
    void aFailingLineSaysSoAndKeepsTheRowsBefore()
    {
        ScriptedPrompt prompt;
        const QString file = write("Rossi,1\n\nBianchi,due\nVerdi,3\n");
        frmImportaElenco w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        fill(w, file, QString::number(list));
        prompt.expectMessage(Expected::ErroreLetturaTrascrizione +
                                 u"\nRiga 3: l'importo non è leggibile.\nAssegni importati e conservati: 1"_s,
                             Title39, MsgIcon::Critical);
        control<QPushButton>(&w, "cmdConferma")->click();
        QCOMPARE(prompt.pendingCount(), 0);
        QVERIFY(w.isVisible());
        QCOMPARE(payees(), QStringList{u"Rossi"_s});
        QVERIFY(archive->intact());
        QCOMPARE(control<QLineEdit>(&w, "txtIntestazione")->text(), u"1"_s);
        QCOMPARE(control<QLineEdit>(&w, "txtImporto")->text(), u"2"_s);
        QCOMPARE(control<QLineEdit>(&w, "txtPercorso")->text(), file);
        for (const char *name : {"txtPercorso", "txtelenco", "cmdConferma", "txtIntestazione", "txtImporto"})
            QVERIFY2(control<QWidget>(&w, name)->isEnabled(), name);
        QVERIFY(!control<QLineEdit>(&w, "txtData")->isEnabled()); // not chosen, as before the run
        QVERIFY(!control<QProgressBar>(&w, "Gauge1")->isVisible());

        // Mended, the file is imported again from the same window.
        write("Bianchi,2\nVerdi,3\n");
        // The mended file holds only the two lines not yet imported. Its bytes differ from the
        // earlier ones, so no question about a repeated file is expected, and the new rows follow
        // the one that was kept.
        prompt.expectMessage(Expected::ImportazioneCompletata, Title39, MsgIcon::Information);
        control<QPushButton>(&w, "cmdConferma")->click();
        QCOMPARE(prompt.pendingCount(), 0);
        QCOMPARE(payees(), (QStringList{u"Rossi"_s, u"Bianchi"_s, u"Verdi"_s}));
    }

    // The file passed its check when its box was left, then went away before
    // Conferma: the run stops at once with Text::ErroreLetturaTrascrizione and writes nothing.
    void aFileGoneBeforeTheRunWritesNothing()
    {
        ScriptedPrompt prompt;
        const QString file = write("Rossi,1\n");
        frmImportaElenco w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        fill(w, file, QString::number(list));
        // Removed only after fill has left the path box, so the check made there has already
        // passed and the failure must come from the run.
        QVERIFY(QFile::remove(file));
        // No line was read, so the message has no "Riga" part and goes straight to the count of
        // zero.
        prompt.expectMessage(Expected::ErroreLetturaTrascrizione + u"\nAssegni importati e conservati: 0"_s, Title39,
                             MsgIcon::Critical);
        control<QPushButton>(&w, "cmdConferma")->click();
        QVERIFY(w.isVisible());
        QCOMPARE(archive->column(u"SELECT count(*) FROM DettaglioElenco"_s), QVariantList{0});
        QVERIFY(archive->intact());
    }

    // Annulla while the run goes stops it before the next line and says how
    // many checks were imported.
    void annullaStopsARunningImport()
    {
        ScriptedPrompt prompt;
        QByteArray bytes;
        for (int i = 0; i < 500; ++i)
            bytes += "Rossi " + QByteArray::number(i) + "," + QByteArray::number(i + 1) + "\n";
        const QString file = write(bytes);
        frmImportaElenco w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        fill(w, file, QString::number(list));
        // Runs when the window first repaints with its gauge, before the first line.
        QTimer::singleShot(0, &w, [&] { control<QPushButton>(&w, "cmdAnnulla")->click(); });
        // The click arrives before the first line is read, so the count is 0 although the file has
        // 500. Unlike a failing line, a stopped run closes the window.
        prompt.expectMessage(u"Importazione interrotta. Assegni importati: 0"_s, Title39, MsgIcon::Information);
        control<QPushButton>(&w, "cmdConferma")->click();
        QCOMPARE(prompt.pendingCount(), 0);
        QVERIFY(!w.isVisible());
        QCOMPARE(payees(), QStringList{});
    }

    void lookupFillsTheListCode()
    {
        ScriptedPrompt prompt;
        const qint32 other = archive->addList(u"Fornitori di Perù"_s);
        frmImportaElenco w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The handler is set before the click because the dialog holds the click until it closes.
        whenDialogOpens("frmHelp", [](QWidget *d) {
            QCOMPARE(control<QTableView>(d, "Griglia")->model()->headerData(2, Qt::Horizontal).toString(),
                     u"Descrizione"_s);
            auto *root = control<QLineEdit>(d, "txtRadice");
            // The list is called "Fornitori di Perù": the search must find the word inside the
            // description and ignore case, also for the accented letter. The first Return applies
            // the search, the second picks the row in the grid.
            QTest::keyClicks(root, u"PERÙ"_s);
            QTest::keyClick(root, Qt::Key_Return);
            QTest::keyClick(control<QTableView>(d, "Griglia"), Qt::Key_Return);
            // Closes the dialog if the choice did not, so that a failed lookup ends in a failed
            // comparison and not in a test that hangs.
            if (d->isVisible())
                static_cast<QDialog *>(d)->reject();
        });
        control<QPushButton>(&w, "cmdHelp")->click();
        QCOMPARE(control<QLineEdit>(&w, "txtelenco")->text(), QString::number(other));
        QCOMPARE(w.focusWidget(), control<QLineEdit>(&w, "txtelenco"));
    }

    void newListFillsTheListCode()
    {
        ScriptedPrompt prompt;
        frmImportaElenco w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        whenDialogOpens("frmNuovoElencoAssegni", [](QWidget *d) {
            auto *box = control<QPlainTextEdit>(d, "txtDescri");
            box->setFocus();
            QTest::keyClicks(box, u"Dal file di marzo"_s);
            control<QPushButton>(d, "cmdConferma")->click();
            if (d->isVisible())
                static_cast<QDialog *>(d)->reject();
        });
        control<QPushButton>(&w, "cmdNuovoElenco")->click();
        // The code of the new list is not known beforehand, so it is looked up by its description;
        // there must be exactly one such list, and its code must stand in the box.
        const QVariantList made =
            archive->column(u"SELECT Indice FROM Elenchi WHERE Descrizione = ?"_s, {u"Dal file di marzo"_s});
        QCOMPARE(made.size(), 1);
        QCOMPARE(control<QLineEdit>(&w, "txtelenco")->text(), made[0].toString());
        QCOMPARE(w.focusWidget(), control<QLineEdit>(&w, "txtelenco"));
    }

    void helpOpensAtItsPage()
    {
        // Set before the window is built, since the help file expected below is the Spanish one.
        AppState::linguaCorrente = AppState::Spanish;
        ScriptedPrompt prompt;
        frmImportaElenco w;
        prompt.expectHelp(u"marvo_es.hlp"_s, 1, 7);
        control<QAction>(&w, "mnuManuale")->trigger();
        QCOMPARE(prompt.pendingCount(), 0);
    }

    void fineAndAnnullaLeave()
    {
        // Each way out gets its own window and its own change of directory, so the second pass
        // cannot succeed on what the first one restored. One is a button and the other a menu
        // action, hence the two calls.
        for (const char *how : {"cmdAnnulla", "mnuFine"}) {
            frmImportaElenco w;
            w.show();
            QDir::setCurrent(QDir::rootPath());
            if (QByteArray(how) == "mnuFine")
                control<QAction>(&w, how)->trigger();
            else
                control<QPushButton>(&w, how)->click();
            QVERIFY(!w.isVisible());
            QCOMPARE(QDir::currentPath(), AppState::startDirectory);
        }
    }

    void mainWindowOpensIt()
    {
        MainWindowOnArchive c(*archive);
        c.main.show();
        // The flag shows that the dialog really opened; the handler then cancels it, which lets
        // the click on the main window return.
        bool opened = false;
        whenDialogOpens("frmImportaElenco", [&opened](QWidget *d) {
            opened = true;
            control<QPushButton>(d, "cmdAnnulla")->click();
        });
        control<QPushButton>(&c.main, "cmdImportaElenco")->click();
        QVERIFY(opened);
    }
};

// The test class is declared in a source file and uses Q_OBJECT, so the code moc generates for it
// has to be included below, after the class is complete.
ASSEGNI_TEST_MAIN(TestFrmImportaElenco)
#include "tst_frmimportaelenco.moc"
