/*
 * Drives the window for filling in a list as a user does, by mouse, keys and typed texts, and
 * compares its fields, grid, buttons and archive afterwards. Compilation prepares nearly every
 * case: it stores the list in a temporary archive, opens the window on it and waits until it is
 * active. Messages go to a scripted prompt, so each expected one has to be queued before the
 * action that raises it, in the order of appearance. Three lists of buttons describe the states
 * the window passes through: idle, editing and just saved. Results are read from the archive as
 * well as the grid, since either could be right alone.
 */
#include "lists/ui/frmCompilaElenco.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/TextForms.h"
#include "support/DialogSteps.h"
#include "support/Keyboard.h"
#include "support/Messages.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString NoRow = Expected::SelezionareRiga;
// The question of Elimina, naming the check it deletes.
QString deleteQuestion(int number, const QString &payee)
{
    // The payee is put in after the number, so a percent sign with a digit in a payee is not taken
    // for a place still to fill.
    return u"Attenzione! Il record corrente verrà definitivamente eliminato dall'archivio! "
           "Scegliere Sì per proseguire, No per terminare l'operazione\nAssegno da eliminare: n. %1 (%2)"_s.arg(number)
               .arg(payee);
}
const QString Deleted = Expected::CancellazioneEseguita;
const QString BadFormat = Expected::FormatoErrato;

// How the user moves the highlight in the grid.
enum class Gesture { Drag, DragFromEmpty, CtrlClickSame, CtrlClickOther, Keys, ClickEmpty };

// The order is city, date, payee, amount, cause, signature. fill() and fieldTexts() go by it, and
// so do the lists of six texts in the tests, where index 2 is the payee and 3 the amount.
const char *const Fields[] = {"txtCittà", "txtData", "txtIntestazione", "txtImporto", "txtCausale", "txtFirma"};
// enabledButtons() answers in this order, so the three lists of states and the captions in the
// first test have to keep it.
const char *const Buttons[] = {"cmdAggiungi", "cmdModifica", "cmdConferma", "cmdAnnulla",
                               "cmdElimina",  "cmdStampa",   "cmdEsci"};

// Check i has i times 1234567 as its amount, 123,4567 for the first, and day i of March 2026, so
// the count may not pass 31. The last check alone has Imola as its city, which shows where the
// proposals for a new check come from.
QList<EntryRecord> checks(int count)
{
    QList<EntryRecord> out;
    for (int i = 1; i <= count; ++i) { // a few checks
        EntryRecord e = TempArchive::entry(i * 1234567, QDate(2026, 3, i), u"Beneficiario %1"_s.arg(i),
                                           i == count ? u"Imola"_s : u"Bologna"_s);
        e.causa = u"Fattura %1"_s.arg(i);
        out.append(e);
    }
    return out;
}

// The compilation window shown and active on a list of the temporary archive.
struct Compilation {
    // `beforeOpening` may change the archive's rows and expect the messages of opening.
    explicit Compilation(const QList<EntryRecord> &entries = {}, const QString &description = u"Fornitori"_s,
                         const std::function<void(Compilation &)> &beforeOpening = {})
    {
        // The day is fixed before the window opens, because the first check of an empty list is
        // proposed today's date.
        Clock::setToday(QDate(2026, 12, 20));
        // The list's number is set before the callback below runs, as the callbacks build their
        // expected messages from it.
        code = archive.addList(description, entries);
        // This is the one point where rows can be spoiled: they are already stored and the window
        // has not read them yet. The members are all constructed by now, but modelCheck is still
        // empty.
        if (beforeOpening)
            beforeOpening(*this);
        // Every change of the grid's rows, from the opening on, keeps the model's
        // promises to its view.
        modelCheck = std::make_unique<QAbstractItemModelTester>(grid()->model(),
                                                                QAbstractItemModelTester::FailureReportingMode::QtTest);
        // QVERIFY would only return from the constructor and let the test go on with a window that
        // never opened, so a failure here ends the run.
        if (!window.load(code))
            qFatal("the list cannot be opened");
        window.show();
        // In a window that is not active no field has the focus, and the tests on keys and focus
        // would fail for that reason alone.
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the compilation window never became active");
    }
    // The clock lives outside this object, so the day set by the constructor is replaced here by a
    // null date and does not stay for the next test.
    ~Compilation() { Clock::setToday(QDate()); }

    QLineEdit *field(const char *name) const { return control<QLineEdit>(&window, name); }
    QPushButton *button(const char *name) const { return control<QPushButton>(&window, name); }
    QTableView *grid() const { return control<QTableView>(&window, "Grid1"); }
    QString cell(int row, int column) const { return grid()->model()->index(row, column).data().toString(); }
    // These are rows of the grid and not checks: an empty list still shows one blank row and gives
    // 1.
    int rows() const { return grid()->model()->rowCount(); }
    // Column 0 of every grid row: the order numbers as shown.
    QStringList numbers() const
    {
        QStringList out;
        for (int r = 0; r < rows(); ++r) // a few rows
            out.append(cell(r, 0));
        return out;
    }
    // QStringList(6), six empty texts, is what the tests compare this with to say that no check is
    // shown.
    QStringList fieldTexts() const
    {
        QStringList out;
        for (const char *f : Fields)
            out.append(field(f)->text());
        return out;
    }
    // The buttons that are enabled, in window order.
    QStringList enabledButtons() const
    {
        QStringList out;
        for (const char *b : Buttons)
            if (button(b)->isEnabled())
                out.append(QString::fromLatin1(b));
        return out;
    }
    // One enabled field is enough for true. The negated form is therefore the strong one: it shows
    // that all six are disabled.
    bool fieldsEnabled() const
    {
        for (const char *f : Fields)
            if (field(f)->isEnabled())
                return true;
        return false;
    }
    // Sets the texts without giving any field the focus, so the rewriting of the date on leaving
    // its box does not happen. The list must have six texts.
    void fill(const QStringList &texts) const
    {
        for (int i = 0; i < 6; ++i)
            field(Fields[i])->setText(texts[i]);
    }
    // The list's rows in the archive: order number, payee, amount, date, and
    // cause and signature quoted (NULL when missing).
    QStringList stored(qint32 list = 0) const
    {
        QStringList out;
        // Without quote() a missing cause or signature would turn the whole joined row into NULL.
        // A list number of 0 stands for the window's own list.
        const QVariantList all = archive.column(
            u"SELECT Ordinale || ' ' || Intestazione || ' ' || Importo || ' ' || Data || ' ' || quote(Causa) || ' ' "
            "|| quote(Firma) FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale"_s,
            {list ? list : code});
        for (const QVariant &v : all) // a few rows
            out.append(v.toString());
        return out;
    }
    // Clicks the row's payee cell where it lies on the screen. A row scrolled out of sight has no
    // place inside the viewport, so a long grid has to be scrolled first.
    void pickRow(int row) const
    {
        const QRect r = grid()->visualRect(grid()->model()->index(row, 3));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Members are destroyed from the last to the first: the model tester goes before the window
    // whose model it watches, and the archive and the prompt outlive the window.
    TempArchive archive;
    ScriptedPrompt prompt;
    qint32 code = 0;
    frmCompilaElenco window;
    std::unique_ptr<QAbstractItemModelTester> modelCheck;
};

// What is wrong with the grid's columns: one narrower than its heading or
// its texts, or room left at the right. Empty when they fill it, each whole.
QString columnFaults(QTableView *grid)
{
    QStringList faults;
    // QTableView makes sizeHintForColumn() protected while its base class has it public, so the
    // call goes through a pointer to the base.
    const QAbstractItemView *view = grid;
    int total = 0;
    for (int col = 0; col < grid->model()->columnCount(); ++col) {
        if (grid->isColumnHidden(col))
            continue;
        const int width = grid->columnWidth(col);
        total += width;
        // A column needs the wider of its texts and its heading; measuring the texts alone would
        // let a heading be cut above short values.
        const int needed = std::max(view->sizeHintForColumn(col), grid->horizontalHeader()->sectionSizeHint(col));
        if (width < needed)
            faults.append(u"column %1 is %2 wide for %3"_s.arg(col).arg(width).arg(needed));
    }
    // Only a shortfall is a fault. Columns that together pass the viewport can still each show
    // their texts whole.
    if (total < grid->viewport()->width())
        faults.append(u"%1 of %2 used"_s.arg(total).arg(grid->viewport()->width()));
    return faults.join(u"; "_s);
}

// No check is being filled in: only Conferma and Annulla are disabled.
const QStringList IdleButtons{u"cmdAggiungi"_s, u"cmdModifica"_s, u"cmdElimina"_s, u"cmdStampa"_s, u"cmdEsci"_s};
// While a check is filled in, Stampa and Esci stay enabled beside the two buttons that end the
// editing.
const QStringList EditingButtons{u"cmdConferma"_s, u"cmdAnnulla"_s, u"cmdStampa"_s, u"cmdEsci"_s};
// Just after a save the window is idle except that Annulla is still enabled; one click on it leads
// to the plain idle state.
const QStringList SavedButtons{u"cmdAggiungi"_s, u"cmdModifica"_s, u"cmdAnnulla"_s,
                               u"cmdElimina"_s,  u"cmdStampa"_s,   u"cmdEsci"_s};

} // namespace

class TestFrmCompilaElenco : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The language is shared by the whole program, and two tests below leave it changed. Setting
    // it before each test keeps the expected Italian texts right in any order of running.
    void init() { AppState::linguaCorrente = AppState::Italian; }

    void opensWithItsCaptionsAndGrid()
    {
        // The markup in the description must appear letter by letter. A label left to guess the
        // format could take it for rich text and show bold type.
        Compilation c(checks(3), u"Fornitori <b>d'Italia</b>"_s);
        QCOMPARE(c.window.windowTitle(), u"Compilazione elenco assegni"_s);
        QCOMPARE(control<QLabel>(&c.window, "lblTitolo")->text(), u"Compilazione elenco assegni"_s);
        QCOMPARE(control<QLabel>(&c.window, "lblSottotitolo")->text(), u"Fornitori <b>d'Italia</b>"_s);
        QCOMPARE(control<QLabel>(&c.window, "lblSottotitolo")->textFormat(), Qt::PlainText);
        const QStringList labels{u"Città:"_s, u"Data:"_s, u"A favore di:"_s, u"Importo:"_s, u"Causale:"_s, u"Firma:"_s};
        // The same order as the texts in labels, as one index goes through both.
        const char *const labelNames[] = {"lblCittà",   "lblData",  "lblIntestazione",
                                          "lblImporto", "lblCausa", "lblFirma"};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(control<QLabel>(&c.window, labelNames[i])->text(), labels[i]);
        const QStringList captions{u"Aggiungi"_s, u"Modifica"_s, u"Conferma"_s, u"Annulla"_s,
                                   u"Elimina"_s,  u"Stampa"_s,   u"Esci"_s};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(withoutMnemonic(c.button(Buttons[i])->text()), captions[i]);
        QCOMPARE(withoutMnemonic(control<QAction>(&c.window, "mnuFileImposta")->text()), u"Imposta stampante"_s);
        QCOMPARE(withoutMnemonic(control<QAction>(&c.window, "mnuFilefine")->text()), u"Fine"_s);
        QCOMPARE(withoutMnemonic(control<QAction>(&c.window, "mnuManuale")->text()), u"?"_s);

        const QStringList headings{u"N."_s,      u"Città"_s,   u"Data"_s, u"A favore di"_s,
                                   u"Importo"_s, u"Causale"_s, u"Firma"_s};
        for (int col = 0; col < 7; ++col)
            QCOMPARE(c.grid()->model()->headerData(col, Qt::Horizontal).toString(), headings[col]);
        QCOMPARE(columnFaults(c.grid()), QString());
        // The payee keeps the largest share, as the layout of the window gives it; a date shows whole.
        for (int col : {0, 1, 2, 4, 5, 6})
            QVERIFY(c.grid()->columnWidth(3) > c.grid()->columnWidth(col));
        QVERIFY(c.grid()->columnWidth(2) >= c.grid()->fontMetrics().horizontalAdvance(u"00/00/0000"_s) + 6);
        // Column 7 carries the key of each check, as the test of the first check confirms; it is
        // in the model but not shown.
        QVERIFY(c.grid()->isColumnHidden(7));
        QVERIFY(c.grid()->isEnabled());
        QCOMPARE(c.rows(), 3);
        // The second check's amount is 2 times 1234567, which is 2469134 or 246,9134. Four
        // decimals are shown here because the last two are not zero; whole cents are shown with
        // two.
        QCOMPARE((QStringList{c.cell(1, 0), c.cell(1, 1), c.cell(1, 2), c.cell(1, 3), c.cell(1, 4), c.cell(1, 5),
                              c.cell(1, 6)}),
                 (QStringList{u"2"_s, u"Bologna"_s, u"02/03/2026"_s, u"Beneficiario 2"_s, u"246,9134"_s, u"Fattura 2"_s,
                              QString()}));
        QCOMPARE(c.cell(2, 4), u"370,3701"_s);
        QCOMPARE(c.enabledButtons(), IdleButtons);
        QVERIFY(!c.fieldsEnabled());
        QCOMPARE(c.fieldTexts(), QStringList(6));
    }

    void aListThatIsNotThereShowsNoWindow()
    {
        TempArchive a;
        ScriptedPrompt prompt;
        // Nothing was added to the archive, so no list has the number 42 and opening must end in
        // this message.
        prompt.expectMessage(Expected::ErroreLetturaTabella + u" 'Elenchi' Codice =  42"_s, TitleProgram,
                             MsgIcon::Critical);
        OpenCompilation(42, nullptr);
        QVERIFY(!openDialog("frmCompilaElenco"));
    }

    // An empty list: one blank row, a disabled grid; the first check proposes
    // no city and today's date, gets number 1 and takes the blank row.
    void firstCheckOfAnEmptyList()
    {
        Compilation c;
        QCOMPARE(c.rows(), 1);
        QCOMPARE(c.cell(0, 0), QString());
        QVERIFY(!c.grid()->isEnabled());
        QCOMPARE(c.enabledButtons(), IdleButtons);

        c.button("cmdAggiungi")->click();
        QCOMPARE(c.enabledButtons(), EditingButtons);
        QVERIFY(c.fieldsEnabled());
        // The grid is disabled during the editing too, so no other row can be picked while a check
        // is half typed.
        QVERIFY(!c.grid()->isEnabled());
        QVERIFY(c.field("txtCittà")->hasFocus());
        QCOMPARE(c.field("txtCittà")->text(), QString());
        // By keyboard: the city, Tab to the date (today proposed), and on.
        QTest::keyClicks(c.field("txtCittà"), u"Bologna"_s);
        QTest::keyClick(&c.window, Qt::Key_Tab);
        QVERIFY(c.field("txtData")->hasFocus());
        QCOMPARE(c.field("txtData")->text(), u"20/12/2026"_s);
        QTest::keyClick(&c.window, Qt::Key_Tab);
        QVERIFY(c.field("txtIntestazione")->hasFocus());
        QTest::keyClicks(c.field("txtIntestazione"), u"Rossi & C."_s);
        QTest::keyClick(c.field("txtIntestazione"), Qt::Key_Return); // Enter moves on
        QVERIFY(c.field("txtImporto")->hasFocus());
        QTest::keyClicks(c.field("txtImporto"), u"1.500,5"_s);
        QTest::keyClick(&c.window, Qt::Key_Tab);
        QVERIFY(c.field("txtCausale")->hasFocus());
        QTest::keyClick(&c.window, Qt::Key_Tab);
        QVERIFY(c.field("txtFirma")->hasFocus());
        QTest::keyClick(c.field("txtFirma"), Qt::Key_Return); // Enter in the last field confirms

        // 1.500,5 is stored as 15005000, the date is the fixed day, and the cause and signature
        // passed over with Enter or Tab are NULL. The payee keeps its ampersand.
        QCOMPARE(c.stored(), QStringList{u"1 Rossi & C. 15005000 2026-12-20 NULL NULL"_s});
        QCOMPARE(c.rows(), 1);
        QCOMPARE(c.cell(0, 0), u"1"_s);
        QCOMPARE(c.cell(0, 4), u"1.500,50"_s);
        // The hidden column has to take the key the archive gave to the new row, because Elimina
        // needs a readable key to delete a check.
        QCOMPARE(c.cell(0, 7), c.archive.column(u"SELECT Indice FROM DettaglioElenco"_s).value(0).toString());
        QCOMPARE(c.enabledButtons(), SavedButtons);
        QVERIFY(!c.fieldsEnabled());
        QCOMPARE(c.fieldTexts(), QStringList(6));
        QVERIFY(c.grid()->isEnabled());
        // The focus has to come back to Aggiungi by itself, or the next check could not be started
        // with Enter.
        QVERIFY(c.button("cmdAggiungi")->hasFocus());
        // Annulla after a save only returns to the idle state.
        c.button("cmdAnnulla")->click();
        QCOMPARE(c.enabledButtons(), IdleButtons);
    }

    // A city, a payee or a cause longer than its column's share widens it out
    // of the room the others leave: nothing is cut while the grid has room,
    // and the grid stays filled as checks come and go.
    void columnsFollowWhatTheyShow()
    {
        QList<EntryRecord> entries = checks(2);
        entries[0].citta = u"San Giovanni in Persiceto"_s;
        Compilation c(entries);
        QCOMPARE(columnFaults(c.grid()), QString());
        c.button("cmdAggiungi")->click();
        // The payee has 48 characters, near its limit of 50, so its column has to grow beyond its
        // usual share.
        c.fill({u"Bologna"_s, u"20/12/2026"_s, u"Cooperativa Edile Artigiana di Castel San Pietro"_s, u"1.000"_s,
                u"Saldo fatture di novembre"_s, QString()});
        c.button("cmdConferma")->click();
        QCOMPARE(c.stored().size(), 3);
        QCOMPARE(columnFaults(c.grid()), QString());
        // The check deleted is the one with the long city. Its column no longer needs that width,
        // and the grid must still be filled to the right edge.
        c.pickRow(0);
        c.prompt.expectMessage(deleteQuestion(1, u"Beneficiario 1"_s), TitleProgram, MsgIcon::None,
                               MsgButtons::YesNoDefaultNo, MsgAnswer::Yes);
        c.prompt.expectMessage(Deleted, TitleProgram, MsgIcon::None);
        c.button("cmdElimina")->click();
        QCOMPARE(c.stored().size(), 2);
        QCOMPARE(columnFaults(c.grid()), QString());
    }

    // The office's rhythm with the keyboard alone: Enter on Aggiungi starts a
    // check, Enter moves through the fields and confirms in the last one, and
    // the focus, back on Aggiungi, takes Enter again for the next check. Enter
    // on Annulla leaves a check half typed without storing it.
    void checkAfterCheckWithEnterAlone()
    {
        Compilation c;
        // Types into whatever box has the focus and not into named ones, so a wrong step of the
        // focus puts a text in the wrong place and shows in the stored rows. The Enter after the
        // sixth text confirms the check.
        const auto typeCheck = [](const QStringList &texts) {
            for (const QString &t : texts) {
                QWidget *box = QApplication::focusWidget();
                QTest::keyClicks(box, t);
                QTest::keyClick(box, Qt::Key_Return);
            }
        };
        c.button("cmdAggiungi")->setFocus();
        for (const QString &payee : {u"Rossi"_s, u"Bianchi"_s}) {
            QVERIFY(focusIn(c.button("cmdAggiungi")));
            QTest::keyClick(c.button("cmdAggiungi"), Qt::Key_Return);
            QVERIFY(focusIn(c.field("txtCittà")));
            // The empty texts only press Enter, so the date stays as proposed, and cause and
            // signature stay blank.
            typeCheck({u"Imola"_s, QString(), payee, u"12,5"_s, QString(), QString()});
        }
        QCOMPARE(c.stored(),
                 (QStringList{u"1 Rossi 125000 2026-12-20 NULL NULL"_s, u"2 Bianchi 125000 2026-12-20 NULL NULL"_s}));
        // A third check is started and left half typed; the count of two at the end shows that
        // nothing of it was stored.
        QTest::keyClick(c.button("cmdAggiungi"), Qt::Key_Return);
        QTest::keyClicks(c.field("txtCittà"), u"Faenza"_s);
        c.button("cmdAnnulla")->setFocus();
        QTest::keyClick(c.button("cmdAnnulla"), Qt::Key_Return);
        QCOMPARE(c.enabledButtons(), IdleButtons);
        QCOMPARE(c.stored().size(), 2);
    }

    // A check whose texts are emoji up to every limit (stored by an import or
    // another program) opens in the window and is changed without losing a
    // character; each box holds its limit in characters, as the archive counts.
    void textsOfEmojiAtTheirLimits()
    {
        const QString emoji = u"\U0001F600"_s;
        // Fifty emoji are 100 UTF-16 units and thirty are 60, so any place that counts units cuts
        // or refuses these texts.
        EntryRecord e = TempArchive::entry(10000, QDate(2026, 1, 2), emoji.repeated(50), emoji.repeated(30));
        e.firma = emoji.repeated(30);
        e.causa = emoji.repeated(20);
        Compilation c({e});
        QCOMPARE(c.cell(0, 3), emoji.repeated(50));
        c.pickRow(0);
        c.button("cmdModifica")->click();
        // A box limited to 50 units would show only 25 of the 50 emoji here, and confirming would
        // then store the shortened payee.
        QCOMPARE(c.field("txtIntestazione")->text(), emoji.repeated(50));
        const QList<std::pair<const char *, int>> limits{
            {"txtCittà", 30}, {"txtIntestazione", 50}, {"txtCausale", 20}, {"txtFirma", 30}};
        for (const auto &[name, limit] : limits)
            QCOMPARE(charactersHeld(c.field(name)), limit);
        // Only the amount changes. The other texts still pass through their boxes and back into
        // the archive, and must come out whole.
        c.field("txtImporto")->setText(u"2,00"_s);
        c.button("cmdConferma")->click();
        QCOMPARE(c.stored(), QStringList{u"1 %1 20000 2026-01-02 '%2' '%3'"_s.arg(
                                 emoji.repeated(50), emoji.repeated(20), emoji.repeated(30))});
    }

    // Emptied fields show no check: no row stays highlighted, and Modifica asks for one.
    void emptiedFieldsLeaveNoRowHighlighted()
    {
        Compilation c(checks(2));
        c.pickRow(1);
        QVERIFY(c.grid()->selectionModel()->isRowSelected(1, {}));
        // Aggiungi empties the fields and Annulla leaves them empty. A highlight left on the
        // second row would then point at a check the fields no longer show.
        c.button("cmdAggiungi")->click();
        c.button("cmdAnnulla")->click();
        QVERIFY(!c.grid()->selectionModel()->hasSelection());
        c.prompt.expectMessage(NoRow, TitleProgram, MsgIcon::Exclamation);
        c.button("cmdModifica")->click();
        // The same row is picked again, which must fill the fields once more although it was also
        // the last one picked.
        c.pickRow(1);
        QCOMPARE(c.field("txtIntestazione")->text(), u"Beneficiario 2"_s);
    }

    // With three checks a new one gets number 4 and proposes the last
    // check's city and date; checks of other lists keep their numbers.
    void nextCheckTakesTheNextNumber()
    {
        Compilation c(checks(3));
        // The second list gets its checks while the window is open on the first, so numbering and
        // deletion can be seen to keep to their own list.
        const qint32 other = c.archive.addList(u"Altro"_s, checks(2));
        c.button("cmdAggiungi")->click();
        // Only the last check has Imola; the first two have Bologna. The proposal therefore comes
        // from the last one.
        QCOMPARE(c.field("txtCittà")->text(), u"Imola"_s);
        c.field("txtData")->setFocus();
        QCOMPARE(c.field("txtData")->text(), u"03/03/2026"_s);
        c.field("txtIntestazione")->setText(u" Verdi "_s);
        c.field("txtImporto")->setText(u"12"_s);
        c.field("txtCausale")->setText(u" Anticipo "_s);
        c.field("txtFirma")->setText(u" "_s);
        c.button("cmdConferma")->click();
        QCOMPARE(c.numbers(), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
        // The blanks around payee and cause are gone, the signature of one blank is NULL, and the
        // date is the one proposed from check 3.
        QCOMPARE(c.stored().last(), u"4 Verdi 120000 2026-03-03 'Anticipo' NULL"_s);
        QCOMPARE(c.cell(3, 3), u"Verdi"_s);
        QCOMPARE(c.cell(3, 4), u"12,00"_s);
        QCOMPARE(c.stored(other).size(), 2);

        // Deleting check 2 leaves 1, 2, 3 in the grid and in the archive.
        c.pickRow(1);
        QCOMPARE(c.field("txtIntestazione")->text(), u"Beneficiario 2"_s);
        // Two messages in a row: the question, which has No as its default button, and after Yes
        // the notice that the check is deleted.
        c.prompt.expectMessage(deleteQuestion(2, u"Beneficiario 2"_s), TitleProgram, MsgIcon::None,
                               MsgButtons::YesNoDefaultNo, MsgAnswer::Yes);
        c.prompt.expectMessage(Deleted, TitleProgram, MsgIcon::None);
        c.button("cmdElimina")->click();
        QCOMPARE(c.numbers(), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        QCOMPARE((QStringList{c.cell(0, 3), c.cell(1, 3), c.cell(2, 3)}),
                 (QStringList{u"Beneficiario 1"_s, u"Beneficiario 3"_s, u"Verdi"_s}));
        // The grid could show the right numbers by counting its rows, so the renumbering is
        // confirmed in the archive as well.
        QCOMPARE(
            c.archive.column(u"SELECT Ordinale FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale"_s, {c.code}),
            (QVariantList{1, 2, 3}));
        // Both lists have a check number 2, and a renumbering not limited to one list would have
        // shifted this one too.
        QCOMPARE(
            c.archive.column(u"SELECT Ordinale FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale"_s, {other}),
            (QVariantList{1, 2}));
        QCOMPARE(c.fieldTexts(), QStringList(6));
        QVERIFY(!c.fieldsEnabled());
        // Nothing is shown until a row is picked again.
        c.prompt.expectMessage(NoRow, TitleProgram, MsgIcon::Exclamation);
        c.button("cmdModifica")->click();
    }

    // The first failing check speaks, in this order, and nothing is stored.
    void confirmChecksInOrder_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString d = u"05/03/2026"_s;
        QTest::newRow("no payee, nothing else") << QStringList{u""_s, u""_s, u" "_s, u""_s, u""_s, u""_s}
                                                << Expected::ObbligatorioBeneficiario << u"txtIntestazione"_s;
        QTest::newRow("no amount") << QStringList{u""_s, u""_s, u"Rossi"_s, u"  "_s, u""_s, u""_s}
                                   << Expected::ObbligatorioImporto << u"txtImporto"_s;
        // The amount is unreadable too, but a missing text is reported before a wrong one.
        QTest::newRow("no city") << QStringList{u" "_s, u""_s, u"Rossi"_s, u"x"_s, u""_s, u""_s}
                                 << Expected::ObbligatorioCitta << u"txtCittà"_s;
        QTest::newRow("no date") << QStringList{u"Bologna"_s, u" "_s, u"Rossi"_s, u"x"_s, u""_s, u""_s}
                                 << Expected::ObbligatorioData << u"txtData"_s;
        // The first eight cannot be read at all: 1.5 and 1.234.56 have a group of the wrong
        // length, 1,23456 has a fifth decimal, and 922337203685478 times 10000 passes the 64-bit
        // range.
        for (const QString &amount :
             {u"12a"_s, u"1.5"_s, u"1,23456"_s, u"1.234.56"_s, u"--5"_s, u"1e5"_s, u"922337203685478"_s, u","_s,
              // no check: not above zero, or beyond the cents (12,345 under Italian settings meant 12.345)
              u"-50"_s, u"0"_s, u"0,00"_s, u"-0,50"_s, u"12,345"_s, u"0,001"_s, u"1,0001"_s})
            QTest::newRow(qPrintable(u"amount "_s + amount))
                << QStringList{u"Bologna"_s, d, u"Rossi"_s, amount, u""_s, u""_s} << BadFormat << u"txtImporto"_s;
        QTest::newRow("a date the calendar refuses")
            << QStringList{u"Bologna"_s, u"31/02/2026"_s, u"Rossi"_s, u"1"_s, u""_s, u""_s} << BadFormat
            << u"txtData"_s;
        QTest::newRow("amount before date")
            << QStringList{u"Bologna"_s, u"99"_s, u"Rossi"_s, u"1,2,3"_s, u""_s, u""_s} << BadFormat << u"txtImporto"_s;
    }
    void confirmChecksInOrder()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // One check is already there, so the counts of 1 at the end show that the refused one
        // reached neither the archive nor the grid.
        Compilation c(checks(1));
        c.button("cmdAggiungi")->click();
        // The focus goes to Conferma before the texts are set. Leaving the date box with a wrong
        // date in it would raise a message of its own before the one expected here.
        c.button("cmdConferma")->setFocus();
        // The date is filled without entering the field: only Conferma checks it.
        c.fill(texts);
        c.prompt.expectMessage(message, TitleProgram, MsgIcon::Exclamation);
        c.button("cmdConferma")->click();
        // One of the names contains an accented letter, so it is passed on as UTF-8.
        QVERIFY(c.field(focus.toUtf8().constData())->hasFocus());
        QCOMPARE(c.stored().size(), 1);
        QCOMPARE(c.rows(), 1);
        // The window stays in the editing state after a refusal, so the user can correct the box
        // and confirm again.
        QCOMPARE(c.enabledButtons(), EditingButtons);
    }

    // Amounts the regional settings read, kept exactly.
    void amountsAreStoredExactly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("grouped") << u"1.234.567,89"_s << qint64(12345678900) << u"1.234.567,89"_s;
        QTest::newRow("ungrouped") << u"1234567,8900"_s << qint64(12345678900) << u"1.234.567,89"_s;
        QTest::newRow("cents, trailing zeros") << u"0,5000"_s << qint64(5000) << u"0,50"_s;
        QTest::newRow("whole") << u"45"_s << qint64(450000) << u"45,00"_s;
        QTest::newRow("whole, grouped") << u"12.000"_s << qint64(120000000) << u"12.000,00"_s;
        // Times 10000 this is 9223372036854775800, only 7 below the largest signed 64-bit number.
        // One cent more would add 100 and no longer fit.
        QTest::newRow("largest in cents")
            << u"922.337.203.685.477,58"_s << qint64(9223372036854775800) << u"922.337.203.685.477,58"_s;
        QTest::newRow("no whole part") << u",5"_s << qint64(5000) << u"0,50"_s;
    }
    void amountsAreStoredExactly()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        QFETCH(QString, shown);
        Compilation c;
        c.button("cmdAggiungi")->click();
        c.fill({u"Bologna"_s, u"05/03/2026"_s, u"Rossi"_s, typed, u""_s, u""_s});
        c.button("cmdConferma")->click();
        // The archive holds just this one check, so the query needs no condition. It reads the
        // exact whole number, before any formatting.
        QCOMPARE(c.archive.column(u"SELECT Importo FROM DettaglioElenco"_s), QVariantList{stored});
        QCOMPARE(c.cell(0, 4), shown);
    }

    // Leaving the date: ddmmyy and ddmmyyyy are written out; a date the check
    // refuses keeps the focus; blanks are left alone.
    void dateIsRewrittenOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("refused");
        // Only the separators are put in; a year of two digits stays as typed and 97 is not
        // widened to 1997.
        QTest::newRow("ddmmyy") << u"010397"_s << u"01/03/97"_s << false;
        QTest::newRow("ddmmyyyy") << u"01031997"_s << u"01/03/1997"_s << false;
        QTest::newRow("as the short form") << u"01/03/1997"_s << u"01/03/1997"_s << false;
        // An empty date is no matter for leaving the box; Conferma reports it as missing.
        QTest::newRow("blanks") << u"   "_s << u"   "_s << false;
        // Four digits fit neither ddmmyy nor ddmmyyyy, so there is no way to tell the day from the
        // month.
        QTest::newRow("too short") << u"5397"_s << u"5397"_s << true;
        QTest::newRow("no such day") << u"310297"_s << u"310297"_s << true;
        QTest::newRow("single digits") << u"5/3/1997"_s << u"5/3/1997"_s << true;
    }
    void dateIsRewrittenOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(bool, refused);
        Compilation c;
        c.button("cmdAggiungi")->click();
        c.field("txtData")->setFocus();
        c.field("txtData")->setText(typed);
        if (refused)
            c.prompt.expectMessage(BadFormat, TitleProgram, MsgIcon::Exclamation);
        // Setting the text checks nothing; it is the Tab that makes the box give up the focus and
        // look at its date.
        QTest::keyClick(&c.window, Qt::Key_Tab);
        QCOMPARE(c.field("txtData")->text(), after);
        QCOMPARE(c.field("txtData")->hasFocus(), refused);
        // Annulla throws a refused date away without a word.
        if (refused) {
            // This takes the focus from the box just as Tab did, yet no message is expected:
            // otherwise the user could not get away from a date that is refused.
            c.button("cmdAnnulla")->setFocus();
            c.button("cmdAnnulla")->click();
            QCOMPARE(c.enabledButtons(), IdleButtons);
        }
    }

    // A row made current, by mouse or arrow keys, is shown in the fields;
    // changing it keeps its key and number.
    void changingKeepsKeyAndNumber()
    {
        Compilation c(checks(3));
        // The keys as they are before the change, to be compared with those found after it.
        const QVariantList keys =
            c.archive.column(u"SELECT Indice FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale"_s, {c.code});
        // No row has been picked yet, so Modifica has nothing to open and the window stays idle.
        c.prompt.expectMessage(NoRow, TitleProgram, MsgIcon::Exclamation);
        c.button("cmdModifica")->click();
        QCOMPARE(c.enabledButtons(), IdleButtons);

        c.pickRow(0);
        QCOMPARE(c.fieldTexts(), (QStringList{u"Bologna"_s, u"01/03/2026"_s, u"Beneficiario 1"_s, u"123,4567"_s,
                                              u"Fattura 1"_s, QString()}));
        QVERIFY(!c.fieldsEnabled());
        c.grid()->setFocus();
        // The click left the first row current, so one Down leads to the second, and the fields
        // must follow the keys as they follow the mouse.
        QTest::keyClick(c.grid(), Qt::Key_Down);
        QCOMPARE(c.field("txtIntestazione")->text(), u"Beneficiario 2"_s);
        QVERIFY(c.grid()->selectionModel()->isRowSelected(1, {}));

        c.button("cmdModifica")->click();
        QCOMPARE(c.enabledButtons(), EditingButtons);
        QVERIFY(c.fieldsEnabled());
        QVERIFY(!c.grid()->isEnabled());
        QCOMPARE(c.field("txtIntestazione")->text(), u"Beneficiario 2"_s);
        c.field("txtIntestazione")->setText(u" Bianchi S.p.A. "_s);
        c.field("txtImporto")->setText(u"2.000"_s);
        c.field("txtCausale")->setText(QString());
        c.button("cmdConferma")->click();
        // Boxes left blank on a change are stored as empty texts, while a new check gets NULL for
        // them. The signature was NULL before and becomes '' although nobody touched its box.
        QCOMPARE(c.stored(), (QStringList{u"1 Beneficiario 1 1234567 2026-03-01 'Fattura 1' NULL"_s,
                                          u"2 Bianchi S.p.A. 20000000 2026-03-02 '' ''"_s,
                                          u"3 Beneficiario 3 3703701 2026-03-03 'Fattura 3' NULL"_s}));
        // The same keys in the same order show that the row was updated in place and not deleted
        // and stored again.
        QCOMPARE(c.archive.column(u"SELECT Indice FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale"_s, {c.code}),
                 keys);
        QCOMPARE((QStringList{c.cell(1, 0), c.cell(1, 3), c.cell(1, 4), c.cell(1, 5)}),
                 (QStringList{u"2"_s, u"Bianchi S.p.A."_s, u"2.000,00"_s, QString()}));
        QCOMPARE(c.enabledButtons(), SavedButtons);
    }

    // Tab into the grid and the arrow keys alone: the first Down shows the
    // first row, the next ones the rows below; Tab goes on past the disabled fields.
    void gridByKeyboardAlone()
    {
        Compilation c(checks(3));
        // Esci is the last button, so the next Tab enters the grid.
        c.button("cmdEsci")->setFocus();
        QTest::keyClick(&c.window, Qt::Key_Tab);
        QVERIFY(c.grid()->hasFocus());
        // Reaching the grid with Tab does not pick a check by itself; the fields stay empty until
        // an arrow key is pressed.
        QCOMPARE(c.fieldTexts(), QStringList(6));
        QTest::keyClick(c.grid(), Qt::Key_Down);
        QCOMPARE(c.field("txtIntestazione")->text(), u"Beneficiario 1"_s);
        QTest::keyClick(c.grid(), Qt::Key_Down);
        QTest::keyClick(c.grid(), Qt::Key_Down);
        QCOMPARE(c.field("txtIntestazione")->text(), u"Beneficiario 3"_s);
        QTest::keyClick(c.grid(), Qt::Key_Up);
        QCOMPARE(c.field("txtIntestazione")->text(), u"Beneficiario 2"_s);
        // Tab has to leave the grid. A table view by default steps from cell to cell with it, and
        // the buttons could then not be reached from here.
        QTest::keyClick(&c.window, Qt::Key_Tab);
        QVERIFY(c.button("cmdAggiungi")->hasFocus());
        QTest::keyClick(&c.window, Qt::Key_Tab);
        QVERIFY(c.button("cmdModifica")->hasFocus());
        QTest::keyClick(c.button("cmdModifica"), Qt::Key_Space);
        QVERIFY(c.field("txtCittà")->hasFocus());
        QCOMPARE(c.field("txtIntestazione")->text(), u"Beneficiario 2"_s);
        // Escape in a field ends the change as Annulla does, and the window is idle again.
        QTest::keyClick(c.field("txtCittà"), Qt::Key_Escape);
        QCOMPARE(c.enabledButtons(), IdleButtons);
    }

    void changingThePayeeKeepsTheAmount_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("shown");
        // 5000 ten-thousandths are 0,50. The four rows are all whole cents, so each is shown with
        // two decimals, and between them they cover zero before the comma and grouping.
        QTest::newRow("below one") << qint64(5000) << u"0,50"_s;
        QTest::newRow("whole") << qint64(450000) << u"45,00"_s;
        QTest::newRow("grouped") << qint64(120000000) << u"12.000,00"_s;
        QTest::newRow("cents") << qint64(8505000) << u"850,50"_s;
    }

    // The amount box shows the stored amount exactly: a check whose payee
    // alone is changed keeps it to the cent.
    void changingThePayeeKeepsTheAmount()
    {
        QFETCH(qint64, stored);
        QFETCH(QString, shown);
        Compilation c({TempArchive::entry(stored, QDate(2026, 1, 2), u"Rossi"_s)});
        QCOMPARE(c.cell(0, 4), shown);
        c.pickRow(0);
        // Conferma reads this very text again, so it must lead back to the same stored number. A
        // rounded or differently grouped text would change the amount of a check whose payee alone
        // was edited.
        QCOMPARE(c.field("txtImporto")->text(), shown);
        c.button("cmdModifica")->click();
        c.field("txtIntestazione")->setText(u"Verdi"_s);
        c.button("cmdConferma")->click();
        QCOMPARE(c.archive.column(u"SELECT Importo FROM DettaglioElenco"_s), QVariantList{stored});
        QCOMPARE(c.cell(0, 4), shown);
    }

    // An imported check with an empty payee is picked, changed and deleted like any other.
    void aCheckWithoutPayeeCanBeChangedAndDeleted()
    {
        // The payee is given as a null text and stored as an empty one, so the row is picked by
        // clicking an empty cell.
        Compilation c({TempArchive::entry(10000, QDate(2026, 1, 2), QString()),
                       TempArchive::entry(20000, QDate(2026, 1, 3), u"Rossi"_s)});
        c.pickRow(0);
        c.button("cmdModifica")->click();
        QCOMPARE(c.enabledButtons(), EditingButtons);
        c.field("txtIntestazione")->setText(u"Verdi"_s);
        c.button("cmdConferma")->click();
        QCOMPARE(c.stored().first(), u"1 Verdi 10000 2026-01-02 '' ''"_s);

        c.archive.exec(u"UPDATE DettaglioElenco SET Intestazione = '' WHERE Ordinale = 1"_s);
        c.pickRow(0);
        // The archive was changed behind the window, which still shows Verdi. The question names
        // the check as the window knows it, and the deletion must succeed although the stored
        // payee is now different.
        c.prompt.expectMessage(deleteQuestion(1, u"Verdi"_s), TitleProgram, MsgIcon::None, MsgButtons::YesNoDefaultNo,
                               MsgAnswer::Yes);
        c.prompt.expectMessage(Deleted, TitleProgram, MsgIcon::None);
        c.button("cmdElimina")->click();
        // Rossi was number 2 and moves up to 1 once the check before it is gone.
        QCOMPARE(c.stored(), QStringList{u"1 Rossi 20000 2026-01-03 NULL NULL"_s});
    }

    void eliminaActsOnTheHighlightedRow_data()
    {
        QTest::addColumn<int>("gesture");
        QTest::addColumn<int>("highlighted"); // -1: none
        // Rows count from 0 here, so 2 is the third check and the question will call it number 3.
        QTest::newRow("press on the first, drag to the third") << int(Gesture::Drag) << 2;
        QTest::newRow("press below the rows, drag to the third") << int(Gesture::DragFromEmpty) << 2;
        // Ctrl with a click switches the highlight of a row: on the highlighted one it takes it
        // away, and no row is left.
        QTest::newRow("Ctrl and a click on the highlighted row") << int(Gesture::CtrlClickSame) << -1;
        QTest::newRow("Ctrl and a click on another row") << int(Gesture::CtrlClickOther) << 2;
        QTest::newRow("arrow keys") << int(Gesture::Keys) << 2;
        QTest::newRow("a click below the rows") << int(Gesture::ClickEmpty) << -1;
    }

    // The first check is shown, then the highlight moves (or goes) by mouse
    // or keys: the fields show the highlighted check, and Elimina names and
    // deletes that one, never the one shown before.
    void eliminaActsOnTheHighlightedRow()
    {
        QFETCH(int, gesture);
        QFETCH(int, highlighted);
        Compilation c({TempArchive::entry(10000, QDate(2026, 1, 2), u"Uno"_s),
                       TempArchive::entry(20000, QDate(2026, 1, 2), u"Due"_s),
                       TempArchive::entry(30000, QDate(2026, 1, 2), u"Tre"_s)});
        c.pickRow(0);
        QCOMPARE(c.field("txtIntestazione")->text(), u"Uno"_s);
        QWidget *viewport = c.grid()->viewport();
        const QPoint first = c.grid()->visualRect(c.grid()->model()->index(0, 3)).center();
        const QPoint third = c.grid()->visualRect(c.grid()->model()->index(2, 3)).center();
        // A point 20 pixels under the third row, in the same column. The next line makes sure that
        // it is still inside the viewport, as a click outside it would test nothing.
        const QPoint empty(third.x(), c.grid()->visualRect(c.grid()->model()->index(2, 3)).bottom() + 20);
        QVERIFY(empty.y() < viewport->height());
        // A press, a move and a release at two points. The move says that the left button is held
        // down; without that it would be a mere passing of the pointer and no drag.
        const auto drag = [viewport](QPoint from, QPoint to) {
            QTest::mousePress(viewport, Qt::LeftButton, {}, from);
            QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(viewport, &move);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        };
        switch (Gesture(gesture)) {
        case Gesture::Drag: drag(first, third); break;
        case Gesture::DragFromEmpty: drag(empty, third); break;
        case Gesture::CtrlClickSame: QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, first); break;
        case Gesture::CtrlClickOther: QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, third); break;
        case Gesture::Keys:
            // The click at the start left the first row current, so two Downs end on the third.
            c.grid()->setFocus();
            QTest::keyClick(c.grid(), Qt::Key_Down);
            QTest::keyClick(c.grid(), Qt::Key_Down);
            break;
        case Gesture::ClickEmpty: QTest::mouseClick(viewport, Qt::LeftButton, {}, empty); break;
        }
        // selectedRows() lists only rows selected as a whole, and an empty list becomes -1, the
        // value the data rows use for no highlight.
        const QModelIndexList selected = c.grid()->selectionModel()->selectedRows(3);
        QCOMPARE(selected.isEmpty() ? -1 : selected.first().row(), highlighted);
        const QStringList payees{u"Uno"_s, u"Due"_s, u"Tre"_s};
        // Without a highlight the fields must be empty too, and Elimina asks for a row instead of
        // deleting the check shown last.
        if (highlighted < 0) {
            QCOMPARE(c.fieldTexts(), QStringList(6));
            c.prompt.expectMessage(NoRow, TitleProgram, MsgIcon::Exclamation);
            c.button("cmdElimina")->click();
            QCOMPARE(c.archive.payees(c.code), payees);
            return;
        }
        QCOMPARE(c.field("txtIntestazione")->text(), payees[highlighted]);
        // The question counts from 1: row 2 is named as number 3, with the payee Tre.
        c.prompt.expectMessage(deleteQuestion(highlighted + 1, payees[highlighted]), TitleProgram, MsgIcon::None,
                               MsgButtons::YesNoDefaultNo, MsgAnswer::Yes);
        c.prompt.expectMessage(Deleted, TitleProgram, MsgIcon::None);
        c.button("cmdElimina")->click();
        // The expected list is the original one without the highlighted payee, so deleting any
        // other check would show.
        QStringList left = payees;
        left.removeAt(highlighted);
        QCOMPARE(c.archive.payees(c.code), left);
    }

    // A check that cannot be read (values another program wrote) is named as
    // the list opens and shown in its place, marked; by the keyboard alone it
    // is refused a change and deleted, and the other checks stay as they were.
    void aCheckThatCannotBeReadIsMarkedAndDeleted_data()
    {
        QTest::addColumn<QString>("assignment");
        QTest::addColumn<int>("row");    // where the grid shows it
        QTest::addColumn<int>("marked"); // the grid's column that says it cannot be read
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("named"); // in the question, after "n. "
        QTest::addColumn<QStringList>("numbersLeft");
        // %1 stands for the key, which is known only once the archive exists; the test puts it in.
        // The payee cannot be read here, so the question gives the number alone.
        QTest::newRow("payee too long") << u"\"Intestazione\" = '"_s + QString(51, u'x') + u'\'' << 1 << 3
                                        << u"Indice %1, Ordinale 2"_s << u"Intestazione"_s << u"2"_s
                                        << QStringList{u"1"_s, u"2"_s};
        // 40000 sorts last, so the check moves to row 2 and is marked in the number column. The
        // question names it by payee and key instead, and after the deletion the others keep 1 and
        // 3 with the gap left open.
        QTest::newRow("order number beyond 16 bits")
            << u"\"Ordinale\" = 40000"_s << 2 << 0 << u"Indice %1"_s << u"Ordinale"_s
            << u"? (Beneficiario 2, Indice %1)"_s << QStringList{u"1"_s, u"3"_s};
        QTest::newRow("date of no day") << u"\"Data\" = '2026-02-30'"_s << 1 << 2 << u"Indice %1, Ordinale 2"_s
                                        << u"Data"_s << u"2 (Beneficiario 2)"_s << QStringList{u"1"_s, u"2"_s};
    }
    void aCheckThatCannotBeReadIsMarkedAndDeleted()
    {
        QFETCH(QString, assignment);
        QFETCH(int, row);
        QFETCH(int, marked);
        QFETCH(QString, which);
        QFETCH(QString, column);
        QFETCH(QString, named);
        QFETCH(QStringList, numbersLeft);
        // Declared outside the callback, which fills it in while the window is being constructed;
        // the question at the end needs it again.
        qint32 key = 0;
        Compilation c(checks(3), u"Fornitori"_s, [&](Compilation &opening) {
            // The key is looked up by number 2, which works only before the update, since one data
            // row changes that number.
            key = opening.archive.column(u"SELECT Indice FROM DettaglioElenco WHERE Ordinale = 2"_s)[0].toInt();
            opening.archive.loosenTable(u"DettaglioElenco"_s);
            opening.archive.exec(u"UPDATE \"DettaglioElenco\" SET "_s + assignment + u" WHERE \"Indice\" = ?"_s, {key});
            // The message appears while the list is loading, so it has to be queued in here; after
            // the constructor it would be too late.
            opening.prompt.expectMessage(
                Expected::AssegnoIllegibile.arg(QString::number(opening.code), which.arg(key), column) + u"\n"_s +
                    Expected::AssegnoSegnato,
                TitleProgram, MsgIcon::Exclamation);
        });
        QCOMPARE(c.rows(), 3);
        QCOMPARE(c.cell(row, marked), u"(illeggibile)"_s);
        // The whole row is set in italics, so looking at the payee column is enough even where the
        // marked cell is in another column.
        const auto italic = [&c](int r) {
            return c.grid()->model()->index(r, 3).data(Qt::FontRole).value<QFont>().italic();
        };
        for (int r = 0; r < 3; ++r) // the marked row alone stands apart
            QCOMPARE(italic(r), r == row);
        // The other checks in their order, whatever place the marked one has.
        QStringList payees;
        for (int r = 0; r < 3; ++r)
            if (r != row)
                payees.append(c.cell(r, 3));
        QCOMPARE(payees, (QStringList{u"Beneficiario 1"_s, u"Beneficiario 3"_s}));
        // A new check is proposed the city and date of the last check that can be read.
        c.button("cmdAggiungi")->click();
        // Check 3 is the last readable one in each of the data rows, also where the marked check
        // stands after it in the grid.
        QCOMPARE(c.field("txtCittà")->text(), u"Imola"_s);
        QTest::keyClick(c.field("txtCittà"), Qt::Key_Tab);
        QCOMPARE(c.field("txtData")->text(), u"03/03/2026"_s);
        QTest::keyClick(c.field("txtData"), Qt::Key_Escape);

        c.button("cmdEsci")->setFocus();
        QTest::keyClick(&c.window, Qt::Key_Tab);
        QVERIFY(c.grid()->hasFocus());
        // The first Down highlights row 0, so reaching the marked row takes row + 1 of them: two
        // for row 1, three for row 2.
        for (int r = 0; r <= row; ++r)
            QTest::keyClick(c.grid(), Qt::Key_Down);
        // The fields show what can be read, nothing for the rest.
        QCOMPARE(c.fieldTexts()[2], marked == 3 ? QString() : u"Beneficiario 2"_s);
        QCOMPARE(c.fieldTexts()[1], marked == 2 ? QString() : u"02/03/2026"_s);
        // The amount can be read in all three data rows, so it is shown whatever else is missing:
        // 2 times 1234567, as checks() made it.
        QCOMPARE(c.fieldTexts()[3], TextForms::moneyText(2 * 1234567));
        // The first Tab leads from the grid to Aggiungi, the second to Modifica; the disabled
        // fields are passed over.
        QTest::keyClick(&c.window, Qt::Key_Tab);
        QTest::keyClick(&c.window, Qt::Key_Tab);
        QVERIFY(c.button("cmdModifica")->hasFocus());
        c.prompt.expectMessage(u"Questo assegno non è leggibile: si può soltanto eliminare."_s, TitleProgram,
                               MsgIcon::Exclamation);
        QTest::keyClick(c.button("cmdModifica"), Qt::Key_Space);
        // The refusal must not start the editing, because a check shown only in part would be
        // stored with its unreadable values lost.
        QCOMPARE(c.enabledButtons(), IdleButtons);
        QVERIFY(!c.fieldsEnabled());
        // Conferma and Annulla are disabled in the idle state, so one Tab goes straight from
        // Modifica to Elimina.
        QTest::keyClick(&c.window, Qt::Key_Tab);
        QVERIFY(c.button("cmdElimina")->hasFocus());
        // The key is put in with replace() and not with arg(), since two of the three texts have
        // no %1 and arg() gives a warning when there is nothing to fill.
        c.prompt.expectMessage(
            u"Attenzione! Il record corrente verrà definitivamente eliminato dall'archivio! "
            "Scegliere Sì per proseguire, No per terminare l'operazione\nAssegno da eliminare: n. "_s +
                QString(named).replace(u"%1"_s, QString::number(key)),
            TitleProgram, MsgIcon::None, MsgButtons::YesNoDefaultNo, MsgAnswer::Yes);
        c.prompt.expectMessage(Deleted, TitleProgram, MsgIcon::None);
        QTest::keyClick(c.button("cmdElimina"), Qt::Key_Space);
        QCOMPARE(c.numbers(), numbersLeft);
        QCOMPARE(c.cell(0, 3), u"Beneficiario 1"_s);
        QCOMPARE(c.cell(1, 3), u"Beneficiario 3"_s);
        QCOMPARE(c.archive.payees(c.code), (QStringList{u"Beneficiario 1"_s, u"Beneficiario 3"_s}));
        QStringList stored;
        // The numbers are read from the archive too, where they must agree with those in the grid,
        // including the gap between 1 and 3.
        for (const QVariant &n :
             c.archive.column(u"SELECT Ordinale FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale"_s, {c.code}))
            stored.append(n.toString());
        QCOMPARE(stored, numbersLeft);
    }

    // A row whose key cannot be read cannot be told from the others in the
    // archive: Elimina says so and deletes nothing.
    void aRowWithoutAKeyIsNotDeleted()
    {
        FILE_ARCHIVE_ONLY("a server's loosened key stays within 32 bits");
        // 3000000000 is above 2147483647, the largest signed 32-bit number. The opening message
        // can therefore name the check by its number 2 alone.
        Compilation c(checks(2), u"Fornitori"_s, [](Compilation &opening) {
            opening.archive.loosenTable(u"DettaglioElenco"_s);
            opening.archive.exec(u"UPDATE \"DettaglioElenco\" SET \"Indice\" = 3000000000 WHERE \"Ordinale\" = 2"_s);
            opening.prompt.expectMessage(
                Expected::AssegnoIllegibile.arg(QString::number(opening.code), u"Ordinale 2"_s, u"Indice"_s) + u"\n"_s +
                    Expected::AssegnoSegnato,
                TitleProgram, MsgIcon::Exclamation);
        });
        c.pickRow(1);
        QCOMPARE(c.field("txtIntestazione")->text(), u"Beneficiario 2"_s);
        // The refusal takes the place of the question: the user is not asked to confirm a deletion
        // that cannot be made.
        c.prompt.expectMessage(u"Questo assegno non ha un Indice leggibile: si elimina soltanto con tutto l'elenco."_s,
                               TitleProgram, MsgIcon::Exclamation);
        c.button("cmdElimina")->click();
        QCOMPARE(c.rows(), 2);
        QCOMPARE(c.archive.payees(c.code), (QStringList{u"Beneficiario 1"_s, u"Beneficiario 2"_s}));
    }

    void deleteAsksAndNoKeepsTheCheck()
    {
        Compilation c(checks(2));
        // The first click comes before any row is picked and must ask for one, not for a
        // confirmation.
        c.prompt.expectMessage(NoRow, TitleProgram, MsgIcon::Exclamation);
        c.button("cmdElimina")->click();
        c.pickRow(1);
        c.prompt.expectMessage(deleteQuestion(2, u"Beneficiario 2"_s), TitleProgram, MsgIcon::None,
                               MsgButtons::YesNoDefaultNo, MsgAnswer::No);
        // After No there is no second message, and the check stays in the archive, in the grid and
        // in the fields.
        c.button("cmdElimina")->click();
        QCOMPARE(c.stored().size(), 2);
        QCOMPARE(c.rows(), 2);
        QCOMPARE(c.field("txtIntestazione")->text(), u"Beneficiario 2"_s);
    }

    // Deleting the only check leaves the blank row and a disabled grid; the
    // next check is number 1 again.
    void deletingTheOnlyCheck()
    {
        Compilation c(checks(1));
        c.pickRow(0);
        c.prompt.expectMessage(deleteQuestion(1, u"Beneficiario 1"_s), TitleProgram, MsgIcon::None,
                               MsgButtons::YesNoDefaultNo, MsgAnswer::Yes);
        c.prompt.expectMessage(Deleted, TitleProgram, MsgIcon::None);
        c.button("cmdElimina")->click();
        // The count is 1 before and after, once for the check and once for the blank row, so the
        // empty cells below make the difference.
        QCOMPARE(c.rows(), 1);
        QCOMPARE(c.cell(0, 0), QString());
        QCOMPARE(c.cell(0, 3), QString());
        QVERIFY(!c.grid()->isEnabled());
        QCOMPARE(c.stored(), QStringList());

        c.button("cmdAggiungi")->click();
        // No check is left to take a city from, so the box starts empty as in a new list.
        QCOMPARE(c.field("txtCittà")->text(), QString());
        c.fill({u"Bologna"_s, u"05/03/2026"_s, u"Rossi"_s, u"1"_s, u""_s, u""_s});
        c.button("cmdConferma")->click();
        QCOMPARE(c.numbers(), QStringList{u"1"_s});
        QCOMPARE(c.stored(), QStringList{u"1 Rossi 10000 2026-03-05 NULL NULL"_s});
    }

    // Either statement of a deletion failing leaves the list and the grid as they were.
    void deleteThatFailsChangesNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("lost"); // the server's connection lost rather than a refusal
        // The suffix names the statement that failed, so the message tells a refused deletion from
        // a refused renumbering.
        QTest::newRow("delete") << u"BEFORE DELETE"_s << u" (Delete on DettaglioElenco)"_s << false;
        QTest::newRow("renumber") << u"BEFORE UPDATE"_s << u" (Update on DettaglioElenco)"_s << false;
        QTest::newRow("connection lost deleting") << u"BEFORE DELETE"_s << u" (Delete on DettaglioElenco)"_s << true;
        QTest::newRow("connection lost renumbering") << u"BEFORE UPDATE"_s << u" (Update on DettaglioElenco)"_s << true;
    }
    void deleteThatFailsChangesNothing()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, suffix);
        QFETCH(bool, lost);
        if (lost)
            SERVER_ARCHIVE_ONLY("only a server's connection can be lost");
        // The window opens and the checks are stored before the trigger is set up, so only the
        // deletion meets it.
        Compilation c(checks(3));
        if (lost)
            c.archive.loseConnectionAt(u"lose"_s, trigger, u"DettaglioElenco"_s);
        else
            c.archive.refuseRows(u"refuse"_s, trigger, u"DettaglioElenco"_s);
        const QStringList before = c.stored();
        // The first check is the one to delete because two others then need new numbers. With the
        // last one there would be nothing to renumber and the update trigger would not be reached.
        c.pickRow(0);
        c.prompt.expectMessage(deleteQuestion(1, u"Beneficiario 1"_s), TitleProgram, MsgIcon::None,
                               MsgButtons::YesNoDefaultNo, MsgAnswer::Yes);
        c.prompt.expectMessage(Expected::ErroreAccessoDati + suffix, TitleMain, MsgIcon::None);
        c.button("cmdElimina")->click();
        // When the renumbering fails, the row has already been deleted by the statement before it;
        // finding all three here shows that both are undone together.
        QCOMPARE(c.stored(), before);
        QCOMPARE(c.numbers(), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        QCOMPARE(c.cell(0, 3), u"Beneficiario 1"_s);
    }

    // Escape while adding or changing is Annulla; otherwise it leaves the
    // window open, which closes only with Esci or Fine.
    void escapeAndClosing()
    {
        Compilation c(checks(1));
        c.button("cmdAggiungi")->click();
        c.field("txtIntestazione")->setText(u"Da buttare"_s);
        QTest::keyClick(c.field("txtIntestazione"), Qt::Key_Escape);
        QCOMPARE(c.enabledButtons(), IdleButtons);
        QCOMPARE(c.fieldTexts(), QStringList(6));
        QVERIFY(c.grid()->isEnabled());
        // With nothing being edited, neither Escape nor a request to close may hide the window.
        QTest::keyClick(&c.window, Qt::Key_Escape);
        c.window.close();
        QVERIFY(c.window.isVisible());
        QCOMPARE(c.stored().size(), 1);
        // The frame has no close button either, which fits a window that ignores such requests.
        QVERIFY(!(c.window.windowFlags() & Qt::WindowCloseButtonHint));

        control<QAction>(&c.window, "mnuFilefine")->trigger();
        QVERIFY(!c.window.isVisible());
        // Fine has hidden the window, so it is shown again to try Esci as the second way out.
        c.window.show();
        c.button("cmdEsci")->click();
        QVERIFY(!c.window.isVisible());
    }

    void helpAndPrinterSetUp()
    {
        Compilation c;
        c.prompt.expectHelp(u"marvo_it.hlp"_s, 1, 6);
        control<QAction>(&c.window, "mnuManuale")->trigger();
        c.prompt.expectSetupPrinter();
        control<QAction>(&c.window, "mnuFileImposta")->trigger();
        // The language changes while the window is open, and the help file must follow: it is
        // chosen at the click and not when the window is made.
        AppState::linguaCorrente = AppState::Spanish;
        c.prompt.expectHelp(u"marvo_es.hlp"_s, 1, 6);
        control<QAction>(&c.window, "mnuManuale")->trigger();
    }

    // Stampa does nothing for a list without checks; cancelling the printer
    // dialog prints nothing; a printer chosen takes the list's report.
    void printAsksForThePrinter()
    {
        Compilation empty;
        empty.button("cmdStampa")->click();
        // No call at all, so not even the choice of a printer is offered for an empty list.
        QCOMPARE(empty.prompt.calls().size(), 0);

        Compilation c(checks(2));
        // An empty optional is the user cancelling the dialog; a path, as used further down, is a
        // printer that writes to that file.
        c.prompt.expectPrinter(std::nullopt);
        c.button("cmdStampa")->click();

        // On the printer chosen: the list report of this list, the busy pointer
        // only while it is prepared.
        const QString pdf = c.archive.filePath(u"elenco.pdf"_s);
        c.prompt.expectPrinter(pdf);
        c.button("cmdStampa")->click();
        // The pointer must be normal again after printing, and also whenever a prompt was on the
        // screen.
        QVERIFY(!c.prompt.isBusy());
        QVERIFY(c.prompt.pointerNormalAtEveryPrompt());
        const PdfContent printed = readPdf(pdf);
        QVERIFY(printed.ok);
        // Pages count from 0, so both the description and a payee have to be on the first page of
        // the report.
        QVERIFY(printed.find(0, u"Fornitori"_s).page == 0);
        QVERIFY(printed.find(0, u"Beneficiario"_s).page == 0);
    }

    // Order numbers are 16-bit: the 32768th check is refused before anything is typed.
    void aFullListTakesNoMoreChecks()
    {
        // 32767 is the largest signed 16-bit number, and so the highest number a check can have.
        QList<EntryRecord> many;
        many.reserve(32767);
        for (int i = 0; i < 32767; ++i) // the longest list
            many.append(TempArchive::entry(10000, QDate(2026, 1, 1), u"P"_s));
        Compilation c(many);
        QCOMPARE(c.rows(), 32767);
        // Rows count from 0 and checks from 1, so the last row, 32766, shows 32767.
        QCOMPARE(c.cell(32766, 0), u"32767"_s);
        c.prompt.expectMessage(u"Un elenco contiene al massimo 32767 assegni: impossibile aggiungerne altri!"_s,
                               TitleProgram, MsgIcon::Exclamation);
        c.button("cmdAggiungi")->click();
        // The refusal comes at Aggiungi and leaves the window idle, so nobody types a whole check
        // only to lose it at Conferma.
        QCOMPARE(c.enabledButtons(), IdleButtons);
        QCOMPARE(c.archive.column(u"SELECT count(*) FROM DettaglioElenco"_s), QVariantList{32767});

        // The last check deleted, one more fits, numbered 32767.
        c.grid()->scrollToBottom();
        // pickRow() clicks where the row is on the screen, which is why the grid was scrolled to
        // its end first.
        c.pickRow(32766);
        c.prompt.expectMessage(deleteQuestion(32767, u"P"_s), TitleProgram, MsgIcon::None, MsgButtons::YesNoDefaultNo,
                               MsgAnswer::Yes);
        c.prompt.expectMessage(Deleted, TitleProgram, MsgIcon::None);
        c.button("cmdElimina")->click();
        c.button("cmdAggiungi")->click();
        c.fill({u"Bologna"_s, u"05/03/2026"_s, u"Ultimo"_s, u"1"_s, u""_s, u""_s});
        c.button("cmdConferma")->click();
        QCOMPARE(c.cell(32766, 0), u"32767"_s);
        // The grid and the archive agree on the number: the place freed by the deletion is used
        // again and 32768 is not reached.
        QCOMPARE(c.archive.column(u"SELECT max(Ordinale) FROM DettaglioElenco"_s), QVariantList{32767});
    }

    void englishCaptions()
    {
        // The language is set before the window is made, so that its captions and headings are
        // English from the start.
        AppState::linguaCorrente = AppState::English;
        Compilation c;
        QCOMPARE(c.window.windowTitle(), u"Fill in check list"_s);
        QCOMPARE(c.grid()->model()->headerData(3, Qt::Horizontal).toString(), u"Payee"_s);
        QCOMPARE(control<QLabel>(&c.window, "lblCausa")->text(), u"Reason:"_s);
    }
};

ASSEGNI_TEST_MAIN(TestFrmCompilaElenco)
#include "tst_frmcompilaelenco.moc"
