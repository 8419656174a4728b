/*
 * Lets the user add, change, delete and print the checks of one list in a modal window whose grid
 * mirrors the archive. load reads the list and subscribes to archive changes; a later change
 * starts a short timer, after which refresh rereads the rows. mode_ decides which controls work:
 * the fields can be edited only while a check is being added or changed, and onConferma or
 * onAnnulla leads back to idle. shownRow_ is the row held in the fields, or -1, and changing and
 * deleting act on it. An edit goes to the archive first and reaches the grid only when that
 * succeeds.
 */
#include "lists/ui/frmCompilaElenco.h"

#include "archive/ArchiveConnection.h"
#include "archive/ArchiveWatch.h"
#include "archive/EntryLengths.h"
#include "lists/EntryTexts.h"
#include "lists/GridColumns.h"
#include "lists/ListOperations.h"
#include "lists/ui/EntryGridModel.h"
#include "lists/ui/ListReportRun.h"
#include "shell/HelpFiles.h"
#include "shell/PrintDevice.h"
#include "shell/Prompt.h"
#include "shell/TextForms.h"
#include "shell/Texts.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/CharacterLimit.h"
#include "shell/ui/FontSizes.h"
#include "shell/ui/LeavingBox.h"
#include "shell/ui/Mnemonics.h"
#include "shell/ui/Named.h"
#include "shell/ui/ScreenTwips.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The grid's rows of the list, in order; a row that cannot be read stands in
// its place among them.
QList<EntryGridModel::Row> gridRows(const ListOperations::Contents &list)
{
    QList<EntryGridModel::Row> rows;
    rows.reserve(list.entries.size() + list.unreadable.size());
    auto unreadable = list.unreadable.cbegin();
    // Moves one shared iterator forward, so list.unreadable must be sorted by its before value,
    // the number of readable rows that precede it. With three entries and before values 0, 2, 2, 3
    // the order is: unreadable, entry, entry, unreadable, unreadable, entry, unreadable.
    const auto addUnreadableBefore = [&](qsizetype readableRows) {
        for (; unreadable != list.unreadable.cend() && unreadable->before <= readableRows; ++unreadable)
            rows.append(EntryGridModel::rowOf(*unreadable));
    };
    for (qsizetype i = 0; i < list.entries.size(); ++i) {
        addUnreadableBefore(i);
        const EntryRecord &e = list.entries[i];
        rows.append({e.indice, e.ordinale, EntryTexts::of(e), {}});
    }
    addUnreadableBefore(list.entries.size());
    return rows;
}

} // namespace

// The flags leave the frame a title without a close button; closing is left to the window's own
// commands.
frmCompilaElenco::frmCompilaElenco(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmCompilaElenco"));
    setModal(true);
    // Writes come in bursts (an import, a check run): they are read once.
    refreshSoon_ = new QTimer(this);
    refreshSoon_->setSingleShot(true);
    refreshSoon_->setInterval(100);
    connect(refreshSoon_, &QTimer::timeout, this, &frmCompilaElenco::refresh);
    buildWindow();
    localise();
}

// Must succeed before the window is shown; on false the rows and the subtitle are untouched.
bool frmCompilaElenco::load(qint32 code)
{
    code_ = code;
    std::optional<ListOperations::Contents> list = ListOperations::readList(code);
    if (!list)
        return false;
    lblSottotitolo->setText(list->description);
    model_->setRows(gridRows(*list));
    setMode(Mode::Idle);
    CentreWindow(this);
    // Subscribes once, however often load runs. The callback reads code_ at the time of the
    // change, so it follows the list loaded last. A running timer is not restarted: changes at 0,
    // 40 and 90 ms lead to one reading at about 100 ms, and a steady stream of writes cannot put
    // it off.
    if (!following_) {
        following_ = true;
        ArchiveWatch::instance().follow(this, [this](const ArchiveChange &change) {
            if ((change.concerns(Archive::EntryTable, code_) || change.concerns(Archive::ListTable, code_)) &&
                !refreshSoon_->isActive())
                refreshSoon_->start();
        });
    }
    if (!list->unreadable.isEmpty())
        showMessage(EntryTexts::unreadableText(code, list->unreadable, Text::AssegnoSegnatoGriglia), MsgTitle::Program,
                    MsgIcon::Exclamation);
    return true;
}

// Brings the grid in line with the archive without disturbing typing in progress.
void frmCompilaElenco::refresh()
{
    // Not under a question or message of this window: what it asks about
    // stays as it was until it is answered.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this) {
        // The timer is single-shot, so it is started again here and tries every 100 ms until the
        // other window is closed.
        refreshSoon_->start();
        return;
    }
    StoreResult<ListOperations::Contents> list = ListOperations::rereadList(code_);
    if (list.isNotFound()) {
        refreshSoon_->stop();
        showMessage(Texts::get(Text::ElencoEliminatoAltrove).arg(code_), MsgTitle::Program, MsgIcon::Exclamation);
        done(QDialog::Accepted);
        return;
    }
    if (!list.isDone()) // shown as it was; read again at the next change
        return;
    // The key is noted before the rows are replaced, because afterwards the same index may mean
    // another check. 0 stands for no check shown.
    const qint32 shownKey = shownRow_ >= 0 && shownRow_ < model_->checkCount() ? model_->at(shownRow_).key : 0;
    lblSottotitolo->setText(list.value().description);
    model_->refresh(gridRows(list.value()));
    // The check shown in the fields is found by its key; one being changed
    // keeps what is typed, whatever moved around it.
    shownRow_ = shownKey != 0 ? model_->rowOf(shownKey) : -1;
    // While a check is added or changed, the fields and the grid's state stay alone. shownRow_ has
    // been updated by now, since onConferma uses it to find the row to write to, or to see that it
    // is gone.
    if (mode_ != Mode::Idle)
        return;
    Grid1->setEnabled(!model_->isBlank());
    if (shownRow_ < 0) {
        if (shownKey != 0) // the check shown is gone
            clearFields();
        return;
    }
    if (!Grid1->selectionModel()->isRowSelected(shownRow_, {}))
        Grid1->selectRow(shownRow_);
    // Called even when the row was selected already: its texts may have changed in the archive
    // with no change of selection.
    showRow(shownRow_);
}

// Switches the controls to the given mode. annullaStaysOn matters only for Idle, since Annulla is
// on in the other modes anyway.
void frmCompilaElenco::setMode(Mode mode, bool annullaStaysOn)
{
    mode_ = mode;
    const bool idle = mode == Mode::Idle;
    cmdAggiungi->setEnabled(idle);
    cmdModifica->setEnabled(idle);
    cmdConferma->setEnabled(!idle);
    cmdAnnulla->setEnabled(!idle || annullaStaysOn);
    cmdElimina->setEnabled(idle);
    for (QLineEdit *box : {txtCitta, txtData, txtIntestazione, txtImporto, txtCausale, txtFirma})
        box->setEnabled(!idle);
    // A grid holding only its blank row offers nothing to pick.
    Grid1->setEnabled(idle && !model_->isBlank());
}

void frmCompilaElenco::clearFields()
{
    for (QLineEdit *box : {txtCitta, txtData, txtIntestazione, txtImporto, txtCausale, txtFirma})
        box->clear();
    // No row stays highlighted that the fields no longer show.
    Grid1->selectionModel()->clearSelection();
    shownRow_ = -1;
}

// Shows the selected row in the fields. Indexes that all lie in row 4 show row 4; none, or a mix
// of rows 4 and 5, empties the fields. During an edit the selection is ignored, so that it cannot
// overwrite what is typed.
void frmCompilaElenco::followSelection()
{
    if (mode_ != Mode::Idle)
        return;
    // Whole rows, one at most: the indexes of one row, a handful of columns.
    const QModelIndexList selected = Grid1->selectionModel()->selectedIndexes();
    const int row = selected.isEmpty() ? -1 : selected.first().row();
    if (row >= 0 && std::all_of(selected.cbegin(), selected.cend(),
                                [row](const QModelIndex &index) { return index.row() == row; })) {
        showRow(row);
        return;
    }
    for (QLineEdit *box : {txtCitta, txtData, txtIntestazione, txtImporto, txtCausale, txtFirma})
        box->clear();
    shownRow_ = -1;
}

// Outside idle mode, on a blank grid or for a row out of range it does nothing: the fields and
// shownRow_ stay as they were.
void frmCompilaElenco::showRow(int row)
{
    if (mode_ != Mode::Idle || model_->isBlank() || row < 0 || row >= model_->checkCount())
        return;
    const EntryTexts::Cells &cells = model_->at(row).cells;
    txtCitta->setText(cells.citta);
    txtData->setText(cells.data);
    txtIntestazione->setText(cells.intestazione);
    txtImporto->setText(cells.importo);
    txtCausale->setText(cells.causa);
    txtFirma->setText(cells.firma);
    shownRow_ = row;
}

// Fills in the city of the last readable row, only for a new check and an empty box, so repeated
// calls do no harm and typed text is kept.
void frmCompilaElenco::proposeCity()
{
    if (mode_ == Mode::Adding && txtCitta->text().isEmpty())
        txtCitta->setText(model_->lastRowText(EntryGridModel::Citta));
}

// Works like proposeCity, but the last date passes through EntryTexts::proposedDate first.
void frmCompilaElenco::proposeDate()
{
    if (mode_ != Mode::Adding || !txtData->text().isEmpty())
        return;
    const QString last = model_->lastRowText(EntryGridModel::Data);
    txtData->setText(EntryTexts::proposedDate(last));
}

// An empty date is let through here, so that the user can move about freely; onConferma has the
// fields read as a whole.
void frmCompilaElenco::checkDateOnLeaving()
{
    // Annulla throws the typing away: nothing to check on the way there.
    if (mode_ == Mode::Idle || QApplication::focusWidget() == cmdAnnulla)
        return;
    const QString typed = txtData->text().trimmed();
    if (typed.isEmpty())
        return;
    if (!IsDateText(typed)) {
        showMessage(Texts::get(Text::FormatoErrato), MsgTitle::Program, MsgIcon::Exclamation);
        // Brings the user back to the date, with the typed text still there to correct.
        txtData->setFocus();
        return;
    }
    // The comparison is with the trimmed text, so a date that differs only by outer spaces stays
    // as typed.
    const QString rewritten = EntryTexts::rewrittenDate(typed);
    if (rewritten != typed)
        txtData->setText(rewritten);
}

void frmCompilaElenco::fitColumns()
{
    // The view measures at most a thousand rows a column: the cost does not
    // grow with a long list.
    const QAbstractItemView *view = Grid1;
    // A column asks for the wider of its cells and its header: 60 and 84 give 84. The hint is
    // called through the base class because QTableView declares its own override protected.
    QList<int> contents;
    for (int c = 0; c < columnFloors_.size(); ++c)
        contents.append(std::max(view->sizeHintForColumn(c), Grid1->horizontalHeader()->sectionSizeHint(c)));
    const QList<int> widths = GridColumns::share(columnFloors_, contents, Grid1->viewport()->width());
    for (int c = 0; c < widths.size(); ++c)
        if (Grid1->columnWidth(c) != widths[c])
            Grid1->setColumnWidth(c, widths[c]);
}

// Watches the grid's viewport for resizing and the fields for focus. Apart from the work done
// here, events go on to QDialog::eventFilter.
bool frmCompilaElenco::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Grid1->viewport()) {
        // The viewport has its new width by the time this event arrives, so fitColumns can measure
        // it directly.
        if (event->type() == QEvent::Resize)
            fitColumns();
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtCitta)
            proposeCity();
        else if (watched == txtData)
            proposeDate();
    } else if (watched == txtData && LeavingBox::isLeave(event)) {
        LeavingBox::check(event, [this] { checkDateOnLeaving(); });
    }
    return QDialog::eventFilter(watched, event);
}

// Escape cancels an edit in progress and does nothing in idle mode. It is never passed to QDialog,
// which would call reject.
void frmCompilaElenco::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (mode_ != Mode::Idle)
            onAnnulla();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog also turns a request to close into reject, so an empty body keeps the window open. Code
// that means to close it calls done.
void frmCompilaElenco::reject()
{
    // Escape and the window frame do not close it; Esci and Fine do.
}

// Judges by the order number of the last row, not by the count of rows, and tells the user when
// the limit is reached.
bool frmCompilaElenco::listIsFull()
{
    if (model_->isBlank() || model_->at(model_->checkCount() - 1).ordinale < ListOperations::MaxEntries)
        return false;
    showMessage(Texts::get(Text::ElencoPieno), MsgTitle::Program, MsgIcon::Exclamation);
    return true;
}

void frmCompilaElenco::onAggiungi()
{
    if (listIsFull())
        return;
    // Clearing comes first, because the proposals fill only empty boxes. The mode follows before
    // setFocus, because a disabled box cannot take the focus.
    clearFields();
    setMode(Mode::Adding);
    txtCitta->setFocus();
    proposeCity(); // also when the window is not active and no focus event comes
}

// The fields already hold the row's texts from showRow; changing the mode only opens them for
// editing.
void frmCompilaElenco::onModifica()
{
    if (shownRow_ < 0) {
        showMessage(Texts::get(Text::SelezionareRigaGriglia), MsgTitle::Program, MsgIcon::Exclamation);
        return;
    }
    if (!model_->at(shownRow_).readable()) {
        showMessage(Texts::get(Text::AssegnoSoloEliminabile), MsgTitle::Program, MsgIcon::Exclamation);
        return;
    }
    setMode(Mode::Changing);
    txtCitta->setFocus();
}

// Checks the fields, stores the check and then updates the grid. Each early return leaves the mode
// and the typed text as they are, so the user can correct them, try again or cancel.
void frmCompilaElenco::onConferma()
{
    if (mode_ == Mode::Idle)
        return;
    const EntryTexts::Reading reading = EntryTexts::read({txtCitta->text(), txtData->text(), txtIntestazione->text(),
                                                          txtImporto->text(), txtCausale->text(), txtFirma->text()});
    if (reading.refusal) {
        showMessage(Texts::get(*reading.refusal), MsgTitle::Program, MsgIcon::Exclamation);
        switch (reading.box) {
        case EntryTexts::Box::Intestazione: txtIntestazione->setFocus(); break;
        case EntryTexts::Box::Importo: txtImporto->setFocus(); break;
        case EntryTexts::Box::Citta: txtCitta->setFocus(); break;
        case EntryTexts::Box::Data: txtData->setFocus(); break;
        case EntryTexts::Box::Causa: txtCausale->setFocus(); break;
        case EntryTexts::Box::Firma: txtFirma->setFocus(); break;
        }
        return;
    }
    EntryRecord entry = reading.entry;
    entry.elenco = code_;
    if (mode_ == Mode::Adding) {
        // Asked again, because a refresh may have brought in more rows since Aggiungi was pressed.
        if (listIsFull())
            return;
        const std::optional<EntryRecord> stored = ListOperations::addEntry(entry);
        if (!stored)
            return;
        // The row is made from the stored record, which carries the key and the order number, not
        // from the typed texts.
        model_->append({stored->indice, stored->ordinale, EntryTexts::of(*stored), {}});
        Grid1->scrollToBottom();
    } else {
        if (shownRow_ < 0) { // deleted by another desk while it was changed here
            showMessage(Texts::get(Text::ErroreLetturaTabella) + u" 'DettaglioElenco'"_s, MsgTitle::Program,
                        MsgIcon::Critical);
            return;
        }
        // The key and the order number do not come from the fields; they are carried over from the
        // row being changed.
        const EntryGridModel::Row &row = model_->at(shownRow_);
        entry.indice = row.key;
        entry.ordinale = static_cast<qint16>(row.ordinale);
        // A cause or signature cleared is stored empty on a check changed.
        entry.causa = entry.causa.value_or(QString());
        entry.firma = entry.firma.value_or(QString());
        if (!ListOperations::changeEntry(entry))
            return;
        model_->replaceCells(shownRow_, EntryTexts::of(entry));
    }
    clearFields();
    // Leaves Annulla enabled after a confirmed edit, although the window is idle.
    setMode(Mode::Idle, true);
    cmdAggiungi->setFocus();
}

// Nothing was written before Conferma, so emptying the fields is enough; the row being changed
// still has its old texts in the grid.
void frmCompilaElenco::onAnnulla()
{
    clearFields();
    setMode(Mode::Idle);
    cmdAggiungi->setFocus();
}

// Deletes the check shown, after a question whose default answer is no.
void frmCompilaElenco::onElimina()
{
    if (shownRow_ < 0) {
        showMessage(Texts::get(Text::SelezionareRigaGriglia), MsgTitle::Program, MsgIcon::Exclamation);
        return;
    }
    const int row = shownRow_;
    // A reference into the model's rows. refresh waits while the question is open, so row and
    // check still mean the same check when the answer comes; after removeRenumbering the reference
    // must not be used.
    const EntryGridModel::Row &check = model_->at(row);
    // Without its key the row cannot be told from the others in the archive.
    if (check.unreadable.contains(u"Indice"_s)) {
        showMessage(Texts::get(Text::AssegnoSenzaIndice), MsgTitle::Program, MsgIcon::Exclamation);
        return;
    }
    // The question names the check, so that the one answered for is the one
    // deleted: by its key too where its order number cannot be read.
    const bool numbered = !check.unreadable.contains(u"Ordinale"_s);
    QStringList names;
    if (!check.cells.intestazione.isEmpty() && !check.unreadable.contains(u"Intestazione"_s))
        names.append(check.cells.intestazione);
    if (!numbered)
        names.append(u"Indice "_s + QString::number(check.key));
    // Number 7 with payee Alfa reads "7 (Alfa)"; with an unreadable number and key 12 it reads "?
    // (Alfa, Indice 12)".
    const QString which = Texts::get(Text::AssegnoDaEliminare) + u' ' +
                          (numbered ? QString::number(check.ordinale) : u"?"_s) +
                          (names.isEmpty() ? QString() : u" ("_s + names.join(u", "_s) + u')');
    if (showMessage(Texts::get(Text::ConfermaEliminaRecord) + u'\n' + which, MsgTitle::Program, MsgIcon::None,
                    MsgButtons::YesNoDefaultNo) != MsgAnswer::Yes)
        return;
    // If the archive refuses, the row stays in the grid and in the fields.
    if (!ListOperations::deleteEntry(code_, check.key))
        return;
    // The row taking the deleted one's place is not shown until the user picks it.
    model_->removeRenumbering(row);
    clearFields();
    // Passes Annulla's present state, so a deletion leaves that button as it was.
    setMode(Mode::Idle, cmdAnnulla->isEnabled());
    showMessage(Texts::get(Text::CancellazioneEseguita), MsgTitle::Program, MsgIcon::None);
}

// The report is prepared from the archive by the list's code, not from the grid's rows. Without a
// chosen printer nothing happens.
void frmCompilaElenco::onStampa()
{
    if (model_->isBlank())
        return;
    const std::unique_ptr<PrintDevice> printer = prompt().choosePrinter();
    if (!printer)
        return;
    RunListReport(code_, Texts::get(Text::ReportElencoCompilazione), *printer);
}

void frmCompilaElenco::onEsci()
{
    // Closes through done, since reject has no effect in this window.
    done(QDialog::Accepted);
}

// When the list cannot be read the window is never shown. exec returns once the window is closed,
// and its result is not used.
void OpenCompilation(qint32 code, QWidget *parent)
{
    frmCompilaElenco window(parent);
    if (window.load(code))
        window.exec();
}
