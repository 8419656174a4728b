/*
 * Drives the check register window mostly by keyboard against a real temporary archive. Before a
 * test runs, init records three rows and keeps the keys the archive gave them, so expected texts
 * are built from real keys instead of fixed numbers. A test then queues the answers to the coming
 * dialogs on a ScriptedPrompt, presses the keys that raise them, and compares the grid, the stored
 * row, the CSV file or the printed PDF. Answers have to be queued before the key press, and a
 * pending count of zero afterwards shows that they were used.
 */
#include "app/ui/frmAssegni.h"
#include "archive/ArchiveConnection.h"
#include "lists/ListReport.h"
#include "printing/CheckRegister.h"
#include "printing/RegisterText.h"
#include "printing/ui/frmRegistroAssegni.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/Texts.h"
#include "support/Controls.h"
#include "support/DialogSteps.h"
#include "support/Keyboard.h"
#include "support/MainWindowOnArchive.h"
#include "support/Messages.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeZone>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Used as the menu text, the window and preview title and the title of the voiding prompts. It
// matches only while the language is Italian, which init sets.
const QString Title = u"Registro assegni"_s;

// A row as a run of list 7 on layout 1 records it, printed now.
RegisterRow printedRow(qint16 ordinale, const QString &payee, std::optional<qint64> number = {})
{
    // Only what differs between rows is a parameter; the rest is fixed, because the CSV and PDF
    // checks spell it out. Changing a value here changes those expected texts too.
    RegisterRow r;
    r.elenco = 7;
    r.assegno = 100 + ordinale;
    r.ordinale = ordinale;
    // Stays empty when the caller gives no number, as for the row "Nuovo".
    r.numero = number;
    r.intestazione = payee;
    // Amounts are whole numbers of ten-thousandths: ordinale 2 gives 2000000, which the window
    // shows as 200,00.
    r.importo = ordinale * 1000000LL;
    r.data = QDate(2026, 12, 1);
    r.citta = u"Bologna"_s;
    r.modulo = 1;
    r.destinazione = u"Ufficio"_s;
    // Three checks to a sheet, both counts starting at 1: ordinale 3 is sheet 1, position 3, and
    // ordinale 4 is sheet 2, position 1.
    r.foglio = (ordinale - 1) / 3 + 1;
    r.posizione = qint16((ordinale - 1) % 3 + 1);
    // The present moment, so that the filter "printed today" finds these rows; list 9 replaces it
    // with a fixed time.
    r.stampatoIl = QDateTime::currentDateTimeUtc();
    r.stampa = u"run"_s;
    r.postazione = u"desk"_s;
    r.utente = u"anna"_s;
    return r;
}

} // namespace

// "Registro assegni" over a real register, driven with the keyboard.
class TestRegistroAssegni : public QObject {
    Q_OBJECT
    std::unique_ptr<TempArchive> archive;
    // Keys in the order of recording. The first three belong to the rows of init, so keys[1] is
    // the row of Àngela Bianchi; later calls of record append theirs.
    QList<qint32> keys;

    // Writes the rows over a connection of its own, closed on return, and appends their keys. When
    // the write fails QVERIFY returns first, so keys stays as it was.
    void record(const QList<RegisterRow> &rows)
    {
        ArchiveConnection connection(archive->path());
        const StoreResult<QList<qint32>> written = CheckRegister::record(connection, rows);
        QVERIFY(written.isDone());
        keys += written.value();
    }

    static QTableView *grid(QWidget *w) { return control<QTableView>(w, "grdRegistro"); }
    // Alt and the letter the button's caption marks, pressed in the box that
    // has the focus, as a user does.
    static void pressAlt(QWidget *window, const char *button)
    {
        // The letter is read from the caption at run time, so the same call works in whichever
        // language the window was opened. A caption such as "Sta&mpa" has its mark at 3 and gives
        // Alt+M.
        const QString caption = control<QPushButton>(window, button)->text();
        const qsizetype mark = caption.indexOf(u'&');
        QVERIFY(mark >= 0 && mark + 1 < caption.size());
        // The key is sent to the focus widget, so a child of the window must have taken the focus
        // before this helper is called.
        QTest::keyClick(window->focusWidget(), caption.at(mark + 1).toLower().toLatin1(), Qt::AltModifier);
    }
    // The text the grid displays, by column number. The tests rely on 0 for the key, 1 for the
    // state, 4 for the check number, 7 for the payee, 8 for the amount and 17 for the reason of
    // voiding; a column inserted in the model shifts them.
    static QString cell(QWidget *w, int row, int column)
    {
        return grid(w)->model()->index(row, column).data().toString();
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each of its data rows, so a row
    // voided or added by one case is not seen by the next.
    void init()
    {
        // printedRegister leaves another language set; this puts Italian back for the test that
        // follows.
        AppState::linguaCorrente = AppState::Italian;
        archive = std::make_unique<TempArchive>();
        // The member outlives a single test. Without this, keys[0] would still be a key from the
        // archive of an earlier one.
        keys.clear();
        record({printedRow(1, u"Mario Rossi"_s, 4711), printedRow(2, u"Àngela Bianchi"_s, 4712),
                printedRow(3, u"Luca Verdi, srl"_s, 4713)});
    }
    // Runs after the test function has returned, when its window and connections are already
    // destroyed, so the archive goes last.
    void cleanup() { archive.reset(); }

    // Opened from the main window's File menu; every control
    // reached by the keyboard; the rows in key order with their texts.
    void opensWithTheRows()
    {
        MainWindowOnArchive desk(*archive);
        desk.main.load();
        QCOMPARE(keyboardFaults(&desk.main), QStringList());
        QCOMPARE(withoutMnemonic(control<QAction>(&desk.main, "mnuFileRegistro")->text()), Title);
        QStringList seen;
        // The steps are handed over before the menu entry is chosen, since they act on the dialog
        // which that choice opens.
        actInDialog("frmRegistroAssegni", [&](QWidget *d) {
            QCOMPARE(d->windowTitle(), Title);
            QCOMPARE(keyboardFaults(d), QStringList());
            QCOMPARE(grid(d)->model()->rowCount(), 3);
            for (int c : {0, 1, 4, 7, 8})
                seen << cell(d, 1, c);
            QVERIFY(focusIn(control<QLineEdit>(d, "txtElenco")));
        });
        choose(desk.main, "mnuFileRegistro");
        // Compared out here because seen stays empty if the dialog never came up, so this also
        // proves that the steps ran.
        QCOMPARE(seen,
                 (QStringList{QString::number(keys[1]), u"stampato"_s, u"4712"_s, u"Àngela Bianchi"_s, u"200,00"_s}));
    }

    // The filters as typed, Enter searching from any box; a box that cannot
    // be read is refused with its message and keeps the focus.
    void filters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("payees"); // empty with a message: refused
        QTest::addColumn<QString>("message");
        QTest::newRow("payee, letter case and accents ignored")
            << u"txtIntestazione"_s << u"àNGELA"_s << QStringList{u"Àngela Bianchi"_s} << QString();
        QTest::newRow("check number") << u"txtNumero"_s << u"4713"_s << QStringList{u"Luca Verdi, srl"_s} << QString();
        // No payees and no message: the search is accepted and finds nothing, as the rows of init
        // are all of list 7.
        QTest::newRow("another list") << u"txtElenco"_s << u"8"_s << QStringList{} << QString();
        QTest::newRow("printed today") << u"txtDallaData"_s << QDate::currentDate().toString(u"dd/MM/yyyy"_s)
                                       << QStringList{u"Mario Rossi"_s, u"Àngela Bianchi"_s, u"Luca Verdi, srl"_s}
                                       << QString();
        QTest::newRow("a date that is none")
            << u"txtAllaData"_s << u"31/02/2026"_s << QStringList{} << Expected::FormatoErrato;
        QTest::newRow("a number of letters") << u"txtNumero"_s << u"12a"_s << QStringList{} << Expected::FormatoErrato;
        QTest::newRow("a list code of letters")
            << u"txtElenco"_s << u"sette"_s << QStringList{} << Expected::FormatoErrato;
    }
    void filters()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QStringList, payees);
        QFETCH(QString, message);
        // Declared before the window, so it is destroyed after it and outlasts whatever the window
        // may still ask.
        ScriptedPrompt prompt;
        frmRegistroAssegni window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *target = control<QLineEdit>(&window, box.toUtf8().constData());
        target->setFocus();
        // QTest types only ASCII keys; an accented letter comes as typed text.
        for (const QChar c : typed) {
            // The "à" of "àNGELA" has code 224 and takes the other branch; the capitals after it
            // are plain key clicks.
            if (c.unicode() < 128)
                QTest::keyClick(target, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        // Queued before Return is pressed, because that key starts the search which raises the
        // message.
        if (!message.isEmpty())
            prompt.expectMessage(message, TitleProgram, MsgIcon::Exclamation);
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(prompt.pendingCount(), 0);
        if (!message.isEmpty()) {
            QVERIFY(focusIn(target));
            QCOMPARE(grid(&window)->model()->rowCount(), 3); // what was shown stays
            return;
        }
        QStringList shown;
        for (int r = 0; r < grid(&window)->model()->rowCount(); ++r)
            shown << cell(&window, r, 7);
        // The order counts too: the rows are expected by key, which is the order in which init
        // recorded them.
        QCOMPARE(shown, payees);
    }

    // A register longer than a page opens with its first page and reads the
    // rest as the grid scrolls; a row another desk wrote shows on refresh.
    void pagesAndRefresh()
    {
        QList<RegisterRow> many;
        // The remainder keeps ordinale within a qint16, whose largest value is 32767, should the
        // count be raised; with 1200 rows it simply runs from 1 to 1200.
        for (int i = 0; i < 1200; ++i)
            many << printedRow(qint16(i % 32000 + 1), u"Payee %1"_s.arg(i));
        record(many);
        ScriptedPrompt prompt;
        frmRegistroAssegni window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTableView *view = grid(&window);
        // The first page holds 500 rows, although 1203 are stored.
        QCOMPARE(view->model()->rowCount(), 500);
        // Scrolling to the end makes the view ask the model for more, and the events let it
        // happen: 500, then 1000, then 1203. The limit of ten rounds makes a model that never
        // finishes fail the next check instead of hanging the test.
        for (int i = 0; i < 10 && view->model()->canFetchMore({}); ++i) {
            view->scrollToBottom();
            QCoreApplication::processEvents();
        }
        QCOMPARE(view->model()->rowCount(), 1203);
        // Rows are numbered from 0, so 1202 is the last one, and i ended at 1199.
        QCOMPARE(cell(&window, 1202, 7), u"Payee 1199"_s);
        record({printedRow(4, u"Nuovo"_s)});
        QVERIFY(window.refresh());
        // A refresh starts again from the first page, so the new row, last by key, is not among
        // those read yet. The filter below is what brings it into view.
        QCOMPARE(view->model()->rowCount(), 500);
        control<QComboBox>(&window, "cmbStato")->setCurrentIndex(1);
        // Typed in small letters, it still has to find "Nuovo"; none of the other payees contains
        // it.
        control<QLineEdit>(&window, "txtIntestazione")->setText(u"nuovo"_s);
        QVERIFY(window.refresh());
        QCOMPARE(view->model()->rowCount(), 1);
    }

    // Voiding the row chosen: its reason asked, then a question whose Enter
    // keeps it; Yes voids it. A row no longer printed is refused.
    void voidingTheChosenRow_data()
    {
        QTest::addColumn<std::optional<QString>>("reason"); // empty: cancelled
        QTest::addColumn<int>("answer");                    // -1: not asked
        QTest::addColumn<QString>("stateAfter");
        // The spaces around the reason are deliberate: the stored reason is later compared without
        // them.
        QTest::newRow("voided") << std::optional<QString>(u" inceppato "_s) << int(MsgAnswer::Yes) << u"annullato"_s;
        QTest::newRow("kept at the question")
            << std::optional<QString>(u"inceppato"_s) << int(MsgAnswer::No) << u"stampato"_s;
        QTest::newRow("reason cancelled") << std::optional<QString>() << -1 << u"stampato"_s;
        // Spaces alone count as no reason. Unlike the cancelled case, which ends silently, this
        // one is answered with a message, and the question is not reached.
        QTest::newRow("no reason") << std::optional<QString>(u"  "_s) << -1 << u"stampato"_s;
    }
    void voidingTheChosenRow()
    {
        QFETCH(std::optional<QString>, reason);
        QFETCH(int, answer);
        QFETCH(QString, stateAfter);
        ScriptedPrompt prompt;
        frmRegistroAssegni window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTableView *view = grid(&window);
        view->setFocus();
        // Starts on the first row so that Down lands on the second, the one with keys[1], as a
        // user moving through the grid would.
        view->setCurrentIndex(view->model()->index(0, 0));
        QTest::keyClick(view, Qt::Key_Down);
        // An empty optional makes the prompt answer as if cancelled, while a blank text is an
        // answer that the window itself has to refuse.
        prompt.expectText(u"Motivo dell'annullamento:"_s, Title, QString(), reason);
        if (answer >= 0)
            prompt.expectMessage(u"Annullare l'assegno n. 2 a Àngela Bianchi di 200,00 (riga %1 del registro)? Non "
                                 u"risulterà più stampato."_s.arg(keys[1]),
                                 Title, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo, MsgAnswer(answer));
        else if (reason && reason->trimmed().isEmpty())
            prompt.expectMessage(Expected::IndicareMotivoAnnullamento, TitleProgram, MsgIcon::Exclamation);
        pressAlt(&window, "cmdAnnullaAssegno");
        QTRY_COMPARE(prompt.pendingCount(), 0); // a mnemonic presses its button a moment later
        QCOMPARE(cell(&window, 1, 1), stateAfter);
        // Read back over a separate connection, so the check rests on what was stored and not on
        // what the grid displays.
        ArchiveConnection connection(archive->path());
        const StoreResult<RegisterRow> stored = CheckRegister::row(connection, keys[1]);
        QVERIFY(stored.isDone());
        // Compares two truth values, so it also fails when a row was voided after No, a cancelled
        // prompt or a blank reason.
        QCOMPARE(stored.value().stato == RegisterState::Void, answer == int(MsgAnswer::Yes));
        if (answer == int(MsgAnswer::Yes)) {
            QCOMPARE(stored.value().motivo, u"inceppato"_s);
            QCOMPARE(cell(&window, 1, 17), u"inceppato"_s);
            // Once void, it is refused before anything is asked.
            prompt.expectMessage(Expected::RigaNonStampata.arg(keys[1]), TitleProgram, MsgIcon::Exclamation);
            // No reason is queued this time, only the refusal: a void row must be turned away
            // before the first prompt.
            pressAlt(&window, "cmdAnnullaAssegno");
            QTRY_COMPARE(prompt.pendingCount(), 0);
        }
    }

    // The rows the filter shows, all of them and not only those read so
    // far, exported whole as CSV; a file that cannot be written is named,
    // and the archive file itself is refused.
    void exportOfTheShownRows()
    {
        ScriptedPrompt prompt;
        frmRegistroAssegni window;
        control<QLineEdit>(&window, "txtIntestazione")->setText(u"r"_s); // Mario Rossi, Luca Verdi
        QVERIFY(window.refresh());
        const QString path = archive->filePath(u"registro.csv"_s);
        prompt.expectSaveFile(path);
        click(&window, "cmdEsporta");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Heading, two rows and the empty piece after the last line break: splitting at the break
        // gives four.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].startsWith("Indice,Stato,Elenco,"));
        // The amount is in quotes because its decimal comma would otherwise split the field; the
        // payee with a comma below is quoted for the same reason.
        QVERIFY(lines[1].startsWith(QString::number(keys[0]).toUtf8() + ",stampato,7,1,4711,01/12/2026,Bologna,"
                                                                        "Mario Rossi,\"100,00\","));
        QVERIFY(lines[2].contains(",\"Luca Verdi, srl\",\"300,00\","));
        // Lines end in CR LF. The split takes away only the LF, so the CR is still there to be
        // seen.
        QVERIFY(lines[2].endsWith("\r"));
        const QString nowhere = archive->filePath(u"no/such/folder/registro.csv"_s);
        prompt.expectSaveFile(nowhere);
        prompt.expectMessage(
            u"Impossibile scrivere il file; il file precedente, se c'era, è rimasto com'era: <%1>"_s.arg(nowhere),
            TitleMain, MsgIcon::Exclamation);
        click(&window, "cmdEsporta");
        QVERIFY(!QFile::exists(nowhere));
        // On a server there is no archive file whose bytes could be compared, so the rest applies
        // to a file archive only.
        if (archive->onServer())
            return;
        // Never over the archive in use.
        QFile archiveFile(archive->path());
        // The whole content is kept for comparison. The file is closed and opened anew after the
        // export, which makes the second reading start from the beginning.
        QVERIFY(archiveFile.open(QIODevice::ReadOnly));
        const QByteArray before = archiveFile.readAll();
        archiveFile.close();
        prompt.expectSaveFile(archive->path());
        prompt.expectMessage((Expected::FileArchivioInUso + u" <%1>"_s).arg(archive->path()), TitleProgram,
                             MsgIcon::Exclamation);
        click(&window, "cmdEsporta");
        QVERIFY(archiveFile.open(QIODevice::ReadOnly));
        QCOMPARE(archiveFile.readAll(), before);
    }

    // List 9: three checks with "o" in the payee, the second one void, and
    // one without; printed at a time of their own. Gives the keys of the
    // three and the time as the report shows it.
    QStringList recordListNine()
    {
        // A fixed UTC time, returned in local time because that is how the report prints it; the
        // expected text then holds in any time zone.
        const QDateTime at(QDate(2026, 12, 1), QTime(9, 30), QTimeZone::utc());
        QList<RegisterRow> rows;
        for (const auto &[ordinale, payee] : {std::pair{1, u"Primo"_s}, std::pair{2, u"Secondo"_s},
                                              std::pair{3, u"Terzo"_s}, std::pair{4, u"Quarta"_s}}) {
            RegisterRow r = printedRow(qint16(ordinale), payee, 5000 + ordinale);
            r.elenco = 9;
            r.stampatoIl = at;
            rows << r;
        }
        // Taken before recording: with the three rows of init it is 3, so the row voided below is
        // keys[4], "Secondo".
        const qsizetype first = keys.size();
        record(rows);
        ArchiveConnection connection(archive->path());
        const StoreResult<bool> voided = CheckRegister::voidRow(connection, keys[first + 1], u"inceppato"_s);
        // The empty list tells the caller that the voiding failed; both callers check for four
        // entries before going on.
        if (!voided.isDone() || !voided.value())
            return {};
        // The key of "Quarta" is not returned, because its payee has no "o" and the filter drops
        // the row.
        return {QString::number(keys[first]), QString::number(keys[first + 1]), QString::number(keys[first + 2]),
                at.toLocalTime().toString(u"dd/MM/yyyy HH:mm"_s)};
    }

    // Types the filter of list 9 and payee "o" and searches, by keyboard.
    static void filterListNine(frmRegistroAssegni &window)
    {
        // Return in the payee box searches with both boxes. List 9 leaves out the rows of init and
        // "o" leaves out "Quarta", which gives three rows.
        auto *list = control<QLineEdit>(&window, "txtElenco");
        list->setFocus();
        QTest::keyClick(list, '9');
        auto *payee = control<QLineEdit>(&window, "txtIntestazione");
        payee->setFocus();
        QTest::keyClick(payee, 'o');
        QTest::keyClick(payee, Qt::Key_Return);
        QCOMPARE(grid(&window)->model()->rowCount(), 3);
    }

    // The rows the window shows, through Stampa on the printer chosen, read
    // back from the PDF in the language in use: the filter named at the top,
    // a void check shown as such and left out of the total.
    void printedRegister_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("expected"); // %1 to %3 the rows' keys, %4 the time printed
        // The total is 100,00 plus 300,00; the 200,00 of the void check is listed but not added,
        // while the row count still includes it.
        QTest::newRow("Italian") << int(AppState::Italian)
                                 << QStringList{
                                        u"Registro assegni"_s,
                                        u"Elenco: 9; Beneficiario: o"_s,
                                        u"Stampato il 30/12/2026"_s,
                                        u"Riga Elenco N. Assegno n. Data Beneficiario Importo Stampato il Stato"_s,
                                        u"%1 9 1 5001 01/12/2026 Primo 100,00 %4 stampato"_s,
                                        u"%2 9 2 5002 01/12/2026 Secondo 200,00 %4 annullato"_s,
                                        u"%3 9 3 5003 01/12/2026 Terzo 300,00 %4 stampato"_s,
                                        u"Righe: 3 Totale degli assegni stampati (annullati e ristampati esclusi): "
                                        u"400,00"_s,
                                        u"Pagina 1 / 1"_s,
                                    };
        // Only the words change with the language: dates and amounts keep the same form, decimal
        // comma included.
        QTest::newRow("English") << int(AppState::English)
                                 << QStringList{
                                        u"Check register"_s,
                                        u"List: 9; Payee: o"_s,
                                        u"Printed on 30/12/2026"_s,
                                        u"Row List No. Check no. Date Payee Amount Printed at State"_s,
                                        u"%1 9 1 5001 01/12/2026 Primo 100,00 %4 printed"_s,
                                        u"%2 9 2 5002 01/12/2026 Secondo 200,00 %4 void"_s,
                                        u"%3 9 3 5003 01/12/2026 Terzo 300,00 %4 printed"_s,
                                        u"Rows: 3 Total of the checks printed (void and reprinted left out): 400,00"_s,
                                        u"Page 1 / 1"_s,
                                    };
        QTest::newRow("Spanish")
            << int(AppState::Spanish)
            << QStringList{
                   u"Registro de cheques"_s,
                   u"Lista: 9; Beneficiario: o"_s,
                   u"Impreso el 30/12/2026"_s,
                   u"Fila Lista N.º N.º de cheque Fecha Beneficiario Importe Impreso el Estado"_s,
                   u"%1 9 1 5001 01/12/2026 Primo 100,00 %4 impreso"_s,
                   u"%2 9 2 5002 01/12/2026 Secondo 200,00 %4 anulado"_s,
                   u"%3 9 3 5003 01/12/2026 Terzo 300,00 %4 impreso"_s,
                   u"Filas: 3 Total de los cheques impresos (anulados y reimpresos excluidos): 400,00"_s,
                   u"Página 1 / 1"_s,
               };
    }
    void printedRegister()
    {
        QFETCH(int, language);
        QFETCH(QStringList, expected);
        const QStringList facts = recordListNine();
        QCOMPARE(facts.size(), 4);
        // Set before the window is built, so that its captions and the report come out in this
        // language.
        AppState::linguaCorrente = qint16(language);
        Clock::setToday(QDate(2026, 12, 30));
        // The date is shared by the whole program, and a failed check returns early from the
        // function; the guard resets it in that case too.
        const auto restore = qScopeGuard([] { Clock::setToday(QDate()); });
        ScriptedPrompt prompt;
        frmRegistroAssegni window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        filterListNine(window);
        const QString path = archive->filePath(u"registro.pdf"_s);
        prompt.expectPrinter(path);
        pressAlt(&window, "cmdStampa");
        QTRY_COMPARE(prompt.pendingCount(), 0);
        const PdfContent pdf = readPdf(path);
        QVERIFY(pdf.ok);
        QCOMPARE(pdf.pageCount(), 1);
        QCOMPARE(qRound(pdf.pageSizes[0].width()), 210);
        // Most lines hold only some of the markers. QString::arg fills the lowest one present, so
        // the first key would land in the %2 of the second row; replacing by name leaves absent
        // markers alone.
        for (QString &line : expected)
            line = line.replace(u"%1"_s, facts[0])
                       .replace(u"%2"_s, facts[1])
                       .replace(u"%3"_s, facts[2])
                       .replace(u"%4"_s, facts[3]);
        QCOMPARE(pdf.lines(0).join(u'\n'), expected.join(u'\n'));
    }

    // Anteprima shows the same rows in the print preview, by keyboard; the
    // printer dialog cancelled prints nothing; a template that cannot be
    // found is named and nothing opens.
    void previewAndFailures()
    {
        QVERIFY(recordListNine().size() == 4);
        ScriptedPrompt prompt;
        frmRegistroAssegni window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        filterListNine(window);
        QString title;
        int pages = 0;
        // Prepared before the button is pressed. Escape closes the preview again, and pages stays
        // 0 if no preview widget is found inside it.
        actInDialog("ListReportPreview", [&](QWidget *d) {
            title = d->windowTitle();
            if (auto *pagesView = d->findChild<QPrintPreviewWidget *>())
                pages = pagesView->pageCount();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        pressAlt(&window, "cmdAnteprima");
        // Waits for the title, since the button reacts to its mnemonic a moment after the key.
        QTRY_COMPARE(title, Title);
        QCOMPARE(pages, 1);
        // The preview had taken the activation; the window needs it back before it is given more
        // keys.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        prompt.expectPrinter(std::nullopt);
        pressAlt(&window, "cmdStampa");
        QTRY_COMPARE(prompt.pendingCount(), 0);

        QTemporaryDir empty;
        // The folder is a setting shared by the whole program, and an empty directory holds no
        // Registro.html. The guard is declared after the directory, so the setting is undone
        // before the directory is deleted.
        ListReportTemplate::setProgramFolder(empty.path());
        const auto restore = qScopeGuard([] { ListReportTemplate::setProgramFolder(QString()); });
        const QString path = archive->filePath(u"registro.pdf"_s);
        prompt.expectPrinter(path);
        // Printing asks for the printer and then reports the missing template, so both are queued;
        // the preview below has no printer to ask for and queues the message alone.
        prompt.expectMessage(Texts::get(Text::ErroreStampaReportMancante) + u"Registro.html"_s,
                             Texts::get(Text::MarvoltStampaAssegni), MsgIcon::Critical);
        pressAlt(&window, "cmdStampa");
        QTRY_COMPARE(prompt.pendingCount(), 0);
        QVERIFY(!QFile::exists(path));
        prompt.expectMessage(Texts::get(Text::ErroreStampaReportMancante) + u"Registro.html"_s,
                             Texts::get(Text::MarvoltStampaAssegni), MsgIcon::Critical);
        pressAlt(&window, "cmdAnteprima");
        QTRY_COMPARE(prompt.pendingCount(), 0);
    }

    // Another program voids a row while the window is open: the grid follows,
    // on the row the user had chosen.
    void followsAnotherProgram()
    {
        ScriptedPrompt prompt;
        frmRegistroAssegni window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The third row is chosen while the second is voided, so a grid that jumped to the changed
        // row or back to the top would be noticed.
        grid(&window)->selectRow(2);
        QProcess cli;
        cli.start(QStringLiteral(ASSEGNI_CLI), {u"register"_s, u"void"_s, u"--archive"_s, archive->path(), u"--id"_s,
                                                QString::number(keys[1]), u"--reason"_s, u"strappato"_s});
        // This wait blocks without running the window's events, so the change reaches the grid
        // only in the timed check that follows.
        QVERIFY(cli.waitForFinished(60000) && cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0);
        // A file archive is looked at every few seconds.
        QTRY_COMPARE_WITH_TIMEOUT(cell(&window, 1, 1), RegisterText::stateWord(RegisterState::Void), 20000);
        QCOMPARE(grid(&window)->currentIndex().row(), 2);
        QCOMPARE(prompt.pendingCount(), 0);
    }
};

// The moc include has to come after the class, because a Q_OBJECT class declared in a .cpp file
// needs its generated code in the same file.
ASSEGNI_TEST_MAIN(TestRegistroAssegni)
#include "tst_frmregistroassegni.moc"
