/*
 * Imports checks from a text file into a list, with a preview of what the current choices make of
 * the first lines. Choosing a file lets proposeFromFile set the separator, header and positions;
 * request then gathers the choices for both the preview and the run, so the two read the file
 * alike. confirm validates the choices, checks the list again and asks mayImport before runImport
 * starts. Three flags tie the methods together: proposing_ holds back the preview, running_ holds
 * back checks, a second run and closing, and stopRequested_ carries the wish to stop to the
 * observer.
 */
#include "lists/ui/frmImportaElenco.h"

#include "archive/ArchiveConnection.h"
#include "lists/ImportReading.h"
#include "lists/ImportRun.h"
#include "lists/ui/ImportFieldControls.h"
#include "lists/ui/frmNuovoElencoAssegni.h"
#include "lookup/ui/frmHelp.h"
#include "shell/AppState.h"
#include "shell/HelpFiles.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/ConfirmRow.h"
#include "shell/ui/FontSizes.h"
#include "shell/ui/LeavingBox.h"
#include "shell/ui/Mnemonics.h"
#include "shell/ui/Named.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ImportFieldControls::Fields;

namespace {

// The gauge as the import moves it; the window's events run at each step, so
// that it repaints and Annulla can ask the run to stop.
class GaugeObserver : public ImportRun::Observer {
public:
    GaugeObserver(QProgressBar *gauge, const bool &stop)
        : gauge_(gauge)
        , stop_(stop)
    {
        // Started here because elapsed has no meaning on a timer that was never started, and
        // stopRequested reads it at its first call.
        sinceEvents_.start();
    }
    void gauge(int value) override
    {
        gauge_->setValue(value);
        runEvents();
    }
    bool stopRequested() override
    {
        // Running the events at each call would slow the import, so they run only when 50 ms have
        // passed since the last time: a call after 20 ms just gives the flag, one after 60 ms runs
        // the events first. The flag is read after them, so that a click handled in this very call
        // already counts.
        if (sinceEvents_.elapsed() >= EventsEveryMs)
            runEvents();
        return stop_;
    }

private:
    static constexpr qint64 EventsEveryMs = 50;
    void runEvents()
    {
        QCoreApplication::processEvents();
        sinceEvents_.restart();
    }
    QProgressBar *gauge_;
    // A reference to the window's stopRequested_, not a copy: reject and closeEvent set it during
    // processEvents, and the observer must see the change.
    const bool &stop_;
    QElapsedTimer sinceEvents_;
};

} // namespace

frmImportaElenco::frmImportaElenco(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmImportaElenco"_s);
    setModal(true);
    buildWindow();
    Mnemonics::assign(this);
    // Tall enough for every line of the preview where the screen has room.
    const int rows = grdAnteprima->verticalHeader()->defaultSectionSize();
    // The height wanted is capped by the room on the screen less four rows, but never falls below
    // the size hint. With rows of 30 pixels, a hint of 500 and 1040 available, the room is 920: a
    // wish for 1010 gives 920, a wish for 800 gives 800.
    const int room = screen()->availableGeometry().height() - 4 * rows;
    const QSize least = sizeHint();
    resize(least.width(),
           std::max(least.height(), std::min(least.height() + rows * (ImportRun::PreviewLines - 3), room)));
    CentreWindow(this);
}

bool frmImportaElenco::eventFilter(QObject *watched, QEvent *event)
{
    // runImport sets running_ before it disables the boxes. The one with the focus loses it then,
    // and without this test that would start a check and its message in the middle of the import.
    if (LeavingBox::isLeave(event) && !running_) {
        if (watched == txtPercorso)
            LeavingBox::check(event, [this] { checkPath(); });
        else if (watched == txtelenco)
            LeavingBox::check(event, [this] { checkList(); });
        for (int i = 0; i < ImportFormat::FieldCount; ++i)
            if (watched == positionBoxes_[i])
                LeavingBox::check(event, [this, i] { checkPosition(i); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmImportaElenco::changeEvent(QEvent *event)
{
    // Whatever a file dialog did to it, the current directory is the start one
    // whenever the window is left.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && !AppState::startDirectory.isEmpty())
        QDir::setCurrent(AppState::startDirectory);
    QDialog::changeEvent(event);
}

void frmImportaElenco::checkPath()
{
    const QString path = txtPercorso->text().trimmed();
    if (!path.isEmpty() && !QFileInfo::exists(path)) {
        // The grid is emptied before the message, so that no lines of an earlier file stay behind
        // it.
        showPreview();
        showMessage(Texts::get(Text::FileInesistente), MsgTitle::Program, MsgIcon::Critical);
        txtPercorso->setFocus();
        return;
    }
    proposeFromFile();
    showPreview();
}

void frmImportaElenco::proposeFromFile()
{
    const QString path = txtPercorso->text().trimmed();
    // A path is proposed for once. Leaving the box again, or browsing to the same file, keeps what
    // the user has since changed by hand.
    if (path.isEmpty() || path == proposedFor_)
        return;
    const std::optional<QStringList> lines = ImportRun::firstLines(path, ImportRun::ProposalLines);
    if (!lines)
        return;
    // Remembered only after the file was read, so a path that could not be read is tried again the
    // next time.
    proposedFor_ = path;
    const ImportRun::Proposal proposal = ImportRun::propose(*lines, std::nullopt, chkVirgolette->isChecked());
    // While this is set showPreview returns at once, so changing the controls one by one cannot
    // draw a preview of half the proposal. The guard clears it on each way out, including the
    // early return below, and the callers draw the preview once afterwards.
    proposing_ = true;
    const auto proposed = qScopeGuard([this] { proposing_ = false; });
    if (proposal.separator)
        setSeparator(*proposal.separator);
    chkNomiColonne->setChecked(proposal.header);
    if (!proposal.header)
        return;
    for (int i = 0; i < ImportFormat::FieldCount; ++i) {
        // Positions count from 1, and 0 means that no column was found for the field. Such a field
        // is unticked, but the text in its box stays.
        const int at = proposal.positions.at[i];
        fieldChecks_[i]->setChecked(at > 0);
        if (at > 0)
            positionBoxes_[i]->setText(QString::number(at));
    }
}

std::optional<ImportRun::Request> frmImportaElenco::request() const
{
    // separator takes the first character of this box, so an empty one must be turned away before
    // it is called.
    if (optAltro->isChecked() && txtAltro->text().isEmpty())
        return std::nullopt;
    ImportRun::Request request;
    request.path = txtPercorso->text().trimmed();
    request.list = txtelenco->text().trimmed().toInt();
    request.separator = separator();
    request.quotes = chkVirgolette->isChecked();
    request.header = chkNomiColonne->isChecked();
    // A position still being typed, or refused, chooses nothing yet.
    for (int i = 0; i < ImportFormat::FieldCount; ++i) {
        const QString typed = positionBoxes_[i]->text();
        if (fieldChecks_[i]->isChecked() && !typed.trimmed().isEmpty() && !ImportFormat::positionRefusal(typed))
            request.positions.at[i] = typed.trimmed().toInt();
    }
    return request;
}

void frmImportaElenco::showPreview()
{
    // checkPath and browse call this again once the proposal is complete, so nothing is lost by
    // returning here.
    if (proposing_ || running_)
        return;
    grdAnteprima->clear();
    grdAnteprima->setRowCount(0);
    grdAnteprima->setColumnCount(0);
    const std::optional<ImportRun::Request> wanted = request();
    if (!wanted || wanted->path.isEmpty() || !QFileInfo(wanted->path).isFile())
        return;
    // The lines are collected before the grid is sized, because they may differ in length and the
    // longest sets the number of columns. Lines of 4 and 6 fields give 8 columns: the line number,
    // the outcome and six fields.
    QList<ImportRun::PreviewLine> lines;
    ImportRun::preview(*wanted, ImportRun::PreviewLines,
                       [&lines](const ImportRun::PreviewLine &line) { lines.append(line); });
    qsizetype fields = 0;
    for (const ImportRun::PreviewLine &line : lines)
        fields = std::max(fields, line.fields.size());
    const int columns = static_cast<int>(fields) + 2;
    grdAnteprima->setColumnCount(columns);
    grdAnteprima->setRowCount(static_cast<int>(lines.size()));
    // Each field's column headed by its position and the names of the fields chosen there.
    // The line's number and what it becomes first, where they are in sight
    // however many fields follow.
    QStringList headings{Texts::get(Text::Riga), Texts::get(Text::AnteprimaAssegno)};
    for (int at = 1; at <= fields; ++at) {
        // Fields that share a position are all named in one heading, after its number.
        QStringList heading{QString::number(at)};
        for (int i = 0; i < ImportFormat::FieldCount; ++i)
            if (wanted->positions.at[i] == at)
                heading << Texts::get(Fields[i].caption);
        headings << heading.join(u' ');
    }
    grdAnteprima->setHorizontalHeaderLabels(headings);
    const QBrush refused(QColor(160, 0, 0));
    const QBrush stored(QColor(0, 100, 0));
    const QBrush aside = palette().brush(QPalette::Disabled, QPalette::Text);
    for (int row = 0; row < lines.size(); ++row) {
        const ImportRun::PreviewLine &line = lines[row];
        const auto cell = [&](int column, const QString &text) {
            auto *item = new QTableWidgetItem(text);
            grdAnteprima->setItem(row, column, item);
            return item;
        };
        cell(0, QString::number(line.line));
        // The index f counts from 0 and two columns come first, so the field at position 3 has f =
        // 2 and stands in column 4, under the heading built for position 3.
        for (int f = 0; f < line.fields.size(); ++f)
            cell(f + 2, line.fields[f]);
        // Column 1 tells what the line becomes: the check as it would be stored, the mark of a
        // header line, or the reason for the refusal. The entry is read only for a line that makes
        // a check.
        switch (line.kind) {
        case ImportRun::PreviewLine::Kind::Check:
            cell(1, ImportRun::checkText(*line.entry, wanted->positions))->setForeground(stored);
            break;
        case ImportRun::PreviewLine::Kind::Header:
            cell(1, u'(' + Texts::get(Text::NomiColonne) + u')')->setForeground(aside);
            break;
        case ImportRun::PreviewLine::Kind::Fault:
            cell(1, ImportRun::faultText(line.fault))->setForeground(refused);
            break;
        }
    }
    grdAnteprima->resizeColumnsToContents();
}

QChar frmImportaElenco::separator() const
{
    if (optTab->isChecked())
        return u'\t';
    if (optPipe->isChecked())
        return u'|';
    // The box must not be empty here; request sees to that before it calls.
    if (optAltro->isChecked())
        return txtAltro->text().at(0);
    return u',';
}

// The counterpart of separator: a semicolon, for one, has no button of its own, so it selects
// optAltro and goes into txtAltro, from where separator reads it back.
void frmImportaElenco::setSeparator(QChar separator)
{
    if (separator == u',') {
        optVirgola->setChecked(true);
    } else if (separator == u'\t') {
        optTab->setChecked(true);
    } else if (separator == u'|') {
        optPipe->setChecked(true);
    } else {
        optAltro->setChecked(true);
        txtAltro->setText(separator);
    }
}

void frmImportaElenco::checkList()
{
    const QString code = txtelenco->text().trimmed();
    // A code that already passed is not checked again each time the box is left, so its questions
    // or messages do not come back. An empty box is let through here and left to confirm.
    if (code.isEmpty() || code == acceptedList_)
        return;
    if (!ImportRun::showListCheck(ImportRun::checkList(code), true)) {
        txtelenco->setFocus();
        return;
    }
    acceptedList_ = code;
}

void frmImportaElenco::checkPosition(int field)
{
    QLineEdit *box = positionBoxes_[field];
    if (const std::optional<Text> refusal = ImportFormat::positionRefusal(box->text())) {
        // The cast relies on the boxes standing in the order of the ImportFormat::Field values.
        showMessage(Texts::get(*refusal), MsgTitle::Program,
                    ImportRun::positionIcon(static_cast<ImportFormat::Field>(field)));
        box->setFocus();
    }
}

void frmImportaElenco::browse()
{
    FileRequest request;
    request.title = Texts::get(Text::SelezioneFileSorgente);
    request.filter = Texts::get(Text::FilesDiTesto) + u"  *.csv *.txt|*.csv *.txt|"_s + Texts::get(Text::TuttiIFiles) +
                     u"  *.*|*.*"_s;
    request.filterIndex = 0;
    const std::optional<QString> chosen = prompt().openFile(request);
    // A cancelled dialog gives an empty name.
    txtPercorso->setText(chosen.value_or(QString()));
    proposeFromFile();
    showPreview();
}

void frmImportaElenco::lookUp()
{
    // The code chosen is not marked as accepted, so it still gets its full check before an import.
    OpenLookup(this, AppState::databasePath, Archive::ListTable, u"Indice,Descrizione"_s,
               Texts::get(Text::ColonneRicercaElencoImporta), txtelenco);
    txtelenco->setFocus();
}

void frmImportaElenco::newList()
{
    if (const std::optional<qint32> code = NewListForImport(this)) {
        txtelenco->setText(QString::number(*code));
        // A list just made holds no checks.
        acceptedList_ = txtelenco->text();
    }
    txtelenco->setFocus();
}

void frmImportaElenco::confirm()
{
    // Events run during the import, so a confirmation can arrive while one is under way; it must
    // not start a second.
    if (running_)
        return;
    ImportRun::Typed typed;
    typed.path = txtPercorso->text();
    typed.list = txtelenco->text();
    // Only ticked fields hand over their text, so a wrong position left in the box of an unticked
    // field does not block the import.
    for (int i = 0; i < ImportFormat::FieldCount; ++i)
        if (fieldChecks_[i]->isChecked())
            typed.positions[i] = positionBoxes_[i]->text();
    typed.otherSeparator = optAltro->isChecked();
    typed.otherCharacter = txtAltro->text();
    if (const std::optional<ImportRun::Refusal> refusal = ImportRun::validate(typed)) {
        ImportRun::showRefusal(*refusal);
        switch (refusal->box) {
        case ImportRun::Box::Path: txtPercorso->setFocus(); break;
        case ImportRun::Box::List: txtelenco->setFocus(); break;
        case ImportRun::Box::Position: positionBox(refusal->field)->setFocus(); break;
        case ImportRun::Box::Separator: txtAltro->setFocus(); break;
        case ImportRun::Box::None: break;
        }
        return;
    }
    // Only into a list that passes its check now: one never checked (set by the
    // lookup) is checked as the box would be; an accepted one must still exist.
    const QString code = txtelenco->text().trimmed();
    const bool accepted = code == acceptedList_;
    if (!ImportRun::showListCheck(ImportRun::checkList(code), !accepted)) {
        // Forgetting the code makes the next attempt a full check, even when the same code is
        // typed again.
        acceptedList_.clear();
        txtelenco->setFocus();
        return;
    }
    // Kept even if mayImport then says no or the run fails, so that a new attempt with the same
    // list needs only the lesser check.
    acceptedList_ = code;
    // The choices passed their checks: every one of them is a run's.
    const std::optional<ImportRun::Request> wanted = request();
    if (!wanted)
        return;
    // The same file into the same list again only when the user says so.
    if (ImportRun::mayImport(wanted->path, wanted->list) != ImportRun::Again::Go)
        return;
    runImport(*wanted);
}

void frmImportaElenco::runImport(const ImportRun::Request &request)
{
    // Both flags are set before any events run: from here reject and closeEvent ask for a stop
    // instead of closing, and a stop asked for in an earlier run no longer counts.
    running_ = true;
    stopRequested_ = false;
    // During the run only Annulla and Fine stay live: they stop it after the current line.
    const std::initializer_list<QWidget *> choices{txtPercorso,    cmdSfoglia,    txtelenco,     cmdHelp,
                                                   cmdNuovoElenco, fraSeparatore, chkVirgolette, chkNomiColonne,
                                                   fraDati,        grdAnteprima,  cmdConferma};
    for (QWidget *w : choices)
        w->setEnabled(false);
    Gauge1->show();
    lblStato->show();
    // Lets the gauge and the disabled controls be painted before the first line is read. A stop
    // asked for here is already seen by the observer.
    QCoreApplication::processEvents();
    GaugeObserver observer(Gauge1, stopRequested_);
    const ImportRun::Result result = ImportRun::run(request, &observer);
    // Cleared before the messages and before leave, so the window can close normally again.
    running_ = false;
    switch (result.outcome) {
    case ImportRun::Outcome::Completed:
        showMessage(Texts::get(Text::ImportazioneCompletata), MsgTitle::Program, MsgIcon::Information);
        break;
    case ImportRun::Outcome::Failed:
        // The window stays as it was, so that the file can be mended and imported again.
        ImportRun::showFailure(result);
        for (QWidget *w : choices)
            w->setEnabled(true);
        Gauge1->hide();
        lblStato->hide();
        return;
    case ImportRun::Outcome::Stopped:
        showMessage(Texts::get(Text::ImportazioneInterrotta) + u' ' + QString::number(result.imported),
                    MsgTitle::Program, MsgIcon::Information);
        break;
    }
    // Reached after a completed or a stopped run. The choices stay disabled, since the window is
    // closing.
    leave();
}

void frmImportaElenco::leave()
{
    if (!AppState::startDirectory.isEmpty())
        QDir::setCurrent(AppState::startDirectory);
    // Calls the base method directly, as the window's own reject would come back here. A finished
    // import closes the same way, so the dialog's result does not tell whether anything was
    // imported.
    QDialog::reject();
}

void frmImportaElenco::reject()
{
    // While the import runs, leaving asks it to stop after the current line.
    if (running_) {
        stopRequested_ = true;
        return;
    }
    leave();
}

void frmImportaElenco::closeEvent(QCloseEvent *event)
{
    if (running_) {
        stopRequested_ = true;
        // Without this the window would close while run is still working with its gauge and its
        // stop flag. When idle, QDialog::closeEvent goes through reject and so through leave,
        // which restores the directory.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
