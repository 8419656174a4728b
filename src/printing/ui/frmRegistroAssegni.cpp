/*
 * Lists the register of printed checks through a filter and lets the user void a check or print,
 * preview and export the rows. refresh() turns the boxes into a RegisterFilter and hands it to
 * model_. From then on the model's filter, not the boxes, decides what is exported, printed,
 * previewed and read again, so text typed but not yet searched for does not affect these. Writes
 * to the register reach the window through ArchiveWatch and a short timer, which leads to
 * followRegister(). Voiding writes to the archive first and then reads the grid afresh.
 */
#include "printing/ui/frmRegistroAssegni.h"

#include "archive/ArchiveConnection.h"
#include "archive/ArchiveWatch.h"
#include "archive/EntryLengths.h"
#include "lists/ui/ListReportRun.h"
#include "printing/CheckRegister.h"
#include "printing/RegisterReport.h"
#include "printing/RegisterText.h"
#include "printing/ui/RegisterModel.h"
#include "shell/AppState.h"
#include "shell/PrintDevice.h"
#include "shell/Prompt.h"
#include "shell/TextForms.h"
#include "shell/Texts.h"
#include "shell/WriteGuard.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/LeavingBox.h"
#include "shell/ui/Mnemonics.h"
#include "shell/ui/Named.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr Text TitleText = Text::RegistroAssegni;

void registerMessage(const QString &text)
{
    showMessage(text, MsgTitle::Program, MsgIcon::Exclamation);
}

} // namespace

frmRegistroAssegni::frmRegistroAssegni(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmRegistroAssegni"_s);
    setWindowTitle(Texts::get(TitleText));
    lblElenco = named(new QLabel(Texts::get(Text::Elenco), this), "lblElenco");
    txtElenco = named(new QLineEdit(this), "txtElenco");
    lblDallaData = named(new QLabel(Texts::get(Text::StampatiDal), this), "lblDallaData");
    txtDallaData = named(new QLineEdit(this), "txtDallaData");
    lblAllaData = named(new QLabel(Texts::get(Text::Al), this), "lblAllaData");
    txtAllaData = named(new QLineEdit(this), "txtAllaData");
    lblNumero = named(new QLabel(Texts::get(Text::NumeroAssegno), this), "lblNumero");
    txtNumero = named(new QLineEdit(this), "txtNumero");
    lblIntestazione = named(new QLabel(Texts::get(Text::Beneficiario), this), "lblIntestazione");
    txtIntestazione = named(new QLineEdit(this), "txtIntestazione");
    lblStato = named(new QLabel(Texts::get(Text::Stato), this), "lblStato");
    cmbStato = named(new QComboBox(this), "cmbStato");
    // This first entry carries no data, which refresh() takes as no filter on the state. The
    // others carry their RegisterState as a number.
    cmbStato->addItem(Texts::get(Text::Tutti));
    for (RegisterState s : {RegisterState::Printed, RegisterState::Void, RegisterState::Replaced})
        cmbStato->addItem(RegisterText::stateWord(s), int(s));
    cmdCerca = named(new QPushButton(Texts::get(Text::Cerca), this), "cmdCerca");
    cmdCerca->setDefault(true);
    lblElenco->setBuddy(txtElenco);
    lblDallaData->setBuddy(txtDallaData);
    lblAllaData->setBuddy(txtAllaData);
    lblNumero->setBuddy(txtNumero);
    lblIntestazione->setBuddy(txtIntestazione);
    lblStato->setBuddy(cmbStato);
    const int digit = fontMetrics().horizontalAdvance(u'0');
    // Eleven characters hold the longest value refresh() can read as an int, -2147483648 with its
    // sign.
    txtElenco->setMaxLength(11);
    txtElenco->setMinimumWidth(12 * digit);
    txtNumero->setMaxLength(12);
    txtNumero->setMinimumWidth(14 * digit);
    for (QLineEdit *date : {txtDallaData, txtAllaData}) {
        date->setMaxLength(10);
        date->setMinimumWidth(12 * digit);
    }
    txtIntestazione->setMaxLength(EntryLengths::Intestazione);
    txtIntestazione->setMinimumWidth(25 * fontMetrics().averageCharWidth());

    model_ = new RegisterModel(this);
    grdRegistro = named(new QTableView(this), "grdRegistro");
    grdRegistro->setModel(model_);
    grdRegistro->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRegistro->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRegistro->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next button, in the order set below, instead of moving from cell
    // to cell.
    grdRegistro->setTabKeyNavigation(false);
    grdRegistro->verticalHeader()->hide();
    grdRegistro->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    grdRegistro->horizontalHeader()->setStretchLastSection(true);
    // Columns as wide as their heading and the first rows: a measure of a few
    // hundred rows, whatever the register's length.
    grdRegistro->horizontalHeader()->setResizeContentsPrecision(200);
    grdRegistro->setMinimumSize(120 * fontMetrics().averageCharWidth(), 16 * fontMetrics().height());

    cmdAnnullaAssegno = named(new QPushButton(Texts::get(Text::AnnullaAssegno), this), "cmdAnnullaAssegno");
    cmdStampa = named(new QPushButton(Texts::get(Text::Stampa), this), "cmdStampa");
    cmdAnteprima = named(new QPushButton(Texts::get(Text::Anteprima), this), "cmdAnteprima");
    cmdEsporta = named(new QPushButton(Texts::get(Text::EsportaCsv), this), "cmdEsporta");
    cmdEsci = named(new QPushButton(Texts::get(Text::Esci), this), "cmdEsci");
    LeavingBox::markLeaveOnly(cmdEsci);

    auto *filters = new QGridLayout;
    filters->addWidget(lblElenco, 0, 0);
    filters->addWidget(txtElenco, 0, 1);
    filters->addWidget(lblDallaData, 0, 2);
    filters->addWidget(txtDallaData, 0, 3);
    filters->addWidget(lblAllaData, 0, 4);
    filters->addWidget(txtAllaData, 0, 5);
    filters->addWidget(lblNumero, 1, 0);
    filters->addWidget(txtNumero, 1, 1);
    filters->addWidget(lblIntestazione, 1, 2);
    filters->addWidget(txtIntestazione, 1, 3, 1, 3);
    filters->addWidget(lblStato, 1, 6);
    filters->addWidget(cmbStato, 1, 7);
    filters->addWidget(cmdCerca, 0, 7);
    filters->setColumnStretch(8, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdAnnullaAssegno);
    buttons->addWidget(cmdStampa);
    buttons->addWidget(cmdAnteprima);
    buttons->addWidget(cmdEsporta);
    buttons->addStretch();
    buttons->addWidget(cmdEsci);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(filters);
    outer->addWidget(grdRegistro, 1);
    outer->addLayout(buttons);

    connect(cmdCerca, &QPushButton::clicked, this, [this] { refresh(); });
    connect(cmdAnnullaAssegno, &QPushButton::clicked, this, &frmRegistroAssegni::voidSelected);
    connect(cmdStampa, &QPushButton::clicked, this, &frmRegistroAssegni::printShown);
    connect(cmdAnteprima, &QPushButton::clicked, this, &frmRegistroAssegni::previewShown);
    connect(cmdEsporta, &QPushButton::clicked, this, &frmRegistroAssegni::exportShown);
    connect(cmdEsci, &QPushButton::clicked, this, &QDialog::reject);
    // Rows are also read while the grid scrolls, where fetchMore() has no result to return, so
    // such a failure arrives as a signal. A failed reload() answers false, and refresh() gives the
    // message itself.
    connect(model_, &RegisterModel::readFailed, this,
            [] { showMessage(Texts::get(Text::ErroreAccessoDati), MsgTitle::None, MsgIcon::Exclamation); });
    setTabOrder(txtElenco, txtDallaData);
    setTabOrder(txtDallaData, txtAllaData);
    setTabOrder(txtAllaData, txtNumero);
    setTabOrder(txtNumero, txtIntestazione);
    setTabOrder(txtIntestazione, cmbStato);
    setTabOrder(cmbStato, cmdCerca);
    setTabOrder(cmdCerca, grdRegistro);
    setTabOrder(grdRegistro, cmdAnnullaAssegno);
    setTabOrder(cmdAnnullaAssegno, cmdStampa);
    setTabOrder(cmdStampa, cmdAnteprima);
    setTabOrder(cmdAnteprima, cmdEsporta);
    setTabOrder(cmdEsporta, cmdEsci);
    txtElenco->setFocus();
    Mnemonics::assign(this);
    CentreWindow(this);
    // The boxes are still empty here, so the window opens on the register without a search typed
    // by the user.
    refresh();
    // A run's sheets are recorded one after another: read once for them all.
    followSoon_ = new QTimer(this);
    followSoon_->setSingleShot(true);
    // The first change starts the wait and later ones do not restart it: changes at 0, 50 and 150
    // ms give one reading at 200 ms. Restarting at each change would let a steady run of writes
    // put the reading off until its end.
    followSoon_->setInterval(200);
    connect(followSoon_, &QTimer::timeout, this, &frmRegistroAssegni::followRegister);
    ArchiveWatch::instance().follow(this, [this](const ArchiveChange &change) {
        if (change.concerns(Archive::RegisterTable) && !followSoon_->isActive())
            followSoon_->start();
    });
}

// Reads the same search again after a write to the register. A failure passes without a message,
// since the user asked for nothing.
void frmRegistroAssegni::followRegister()
{
    // Not under a question of this window: the row it asks about stays in place.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this) {
        // The timer fires once for each start, so it is started again here and the reading is
        // tried every 200 ms until the window on top has closed.
        followSoon_->start();
        return;
    }
    // A copy, as filter() returns a reference to the model's own member, the one reload() is about
    // to set.
    const RegisterFilter filter = model_->filter();
    // Taken before the reload, which can take the grid's current index away. It is -1 when no row
    // is selected, and the grid is then left without a selection.
    const int keptRow = grdRegistro->currentIndex().row();
    if (!model_->reload(filter))
        return;
    // The selection returns by position, not by check. With 10 rows left, row 12 becomes row 9;
    // and as reload() reads one page of 500, a kept row 700 becomes row 499.
    if (model_->rowCount() > 0 && keptRow >= 0)
        grdRegistro->selectRow(std::clamp(keptRow, 0, model_->rowCount() - 1));
}

// The whole filter is built in a local before the model is touched. A box that cannot be read
// stops the search with the focus on it, while the grid and the model's filter stay as the last
// good search left them.
bool frmRegistroAssegni::refresh()
{
    RegisterFilter filter;
    // Answers false so that each check can give the message and leave refresh() in a single
    // statement.
    const auto refuse = [](QWidget *box, Text text) {
        registerMessage(Texts::get(text));
        box->setFocus();
        return false;
    };
    // An empty box leaves the list out of the filter. Text such as 12a clears `whole` and is
    // refused, and the value already put in the filter is dropped with it.
    if (const QString list = txtElenco->text().trimmed(); !list.isEmpty()) {
        bool whole = false;
        filter.list = list.toInt(&whole);
        if (!whole)
            return refuse(txtElenco, Text::FormatoErrato);
    }
    // Each box is paired with the address of its own bound in the filter, so one loop reads both
    // dates; an empty box leaves its bound open.
    for (const auto &[box, date] :
         {std::pair{txtDallaData, &filter.fromDate}, std::pair{txtAllaData, &filter.toDate}}) {
        if (box->text().trimmed().isEmpty())
            continue;
        *date = TextForms::parseDate(box->text());
        if (!*date)
            return refuse(box, Text::FormatoErrato);
    }
    if (!txtNumero->text().trimmed().isEmpty()) {
        // An empty result means the text is no check number, which is refused here instead of
        // passing for a search without a number.
        filter.number = CheckRegister::numberFromText(txtNumero->text());
        if (!filter.number)
            return refuse(txtNumero, Text::FormatoErrato);
    }
    filter.payee = txtIntestazione->text();
    if (const QVariant state = cmbStato->currentData(); state.isValid())
        filter.state = RegisterState(state.toInt());
    const int keptRow = grdRegistro->currentIndex().row();
    if (!model_->reload(filter)) {
        showMessage(Texts::get(Text::ErroreAccessoDati), MsgTitle::None, MsgIcon::Exclamation);
        return false;
    }
    // Columns are measured again for a search the user asked for, but not in followRegister(), so
    // they do not shift under someone reading when another desk writes.
    grdRegistro->resizeColumnsToContents();
    // On opening the kept row is -1, which the clamp turns into 0: a search with rows always ends
    // with one selected.
    if (model_->rowCount() > 0)
        grdRegistro->selectRow(std::clamp(keptRow, 0, model_->rowCount() - 1));
    return true;
}

// The shown row is checked first, to spare the user needless questions, but the archive has the
// last word: another desk may have changed the row since it was read.
void frmRegistroAssegni::voidSelected()
{
    const QModelIndex current = grdRegistro->currentIndex();
    if (!current.isValid()) {
        registerMessage(Texts::get(Text::ScegliereRigaRegistro));
        grdRegistro->setFocus();
        return;
    }
    // A copy, because registerRow() returns a reference into the model's list, which a reload can
    // replace while the row is still needed below.
    const RegisterRow row = model_->registerRow(current.row());
    if (row.stato != RegisterState::Printed) {
        registerMessage(Texts::get(Text::RigaNonStampataNonAnnullata).arg(row.indice));
        return;
    }
    const std::optional<QString> typed =
        prompt().askText(Texts::get(Text::MotivoAnnullamento), Texts::get(TitleText), QString());
    // Giving up the question is no mistake, so it ends without a message.
    if (!typed)
        return;
    // Trimmed before it is measured, so a reason made of blanks counts as empty and blanks at the
    // ends do not use up the length allowed.
    const QString reason = typed->trimmed();
    if (reason.isEmpty() || reason.size() > CheckRegister::ReasonLength) {
        registerMessage(Texts::get(Text::IndicareMotivoAnnullamento));
        return;
    }
    const QString question = Texts::get(Text::ConfermaAnnullaAssegno)
                                 .arg(row.ordinale)
                                 .arg(row.intestazione, TextForms::moneyText(row.importo))
                                 .arg(row.indice);
    // No is the default answer, so pressing Enter out of habit voids nothing.
    if (showMessage(question, TitleText, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo) != MsgAnswer::Yes)
        return;
    // Starts as failed because it is declared outside the block, which ends the archive connection
    // before a message waits for the user.
    StoreResult<bool> voided = StoreResult<bool>::failed();
    {
        ArchiveConnection archive(AppState::databasePath);
        voided = CheckRegister::voidRow(archive, row.indice, reason);
    }
    // A row that is gone has its own message, so it is tested ahead of the general failure. Done
    // with a false value means the row was no longer in the printed state; done with true needs no
    // message, as the grid will show it.
    if (voided.isNotFound())
        registerMessage(Texts::get(Text::RigaRegistroInesistente).arg(row.indice));
    else if (!voided.isDone())
        showMessage(Texts::get(Text::ErroreAccessoDati), MsgTitle::None, MsgIcon::Exclamation);
    else if (!voided.value())
        registerMessage(Texts::get(Text::RigaNonStampataNonAnnullata).arg(row.indice));
    // Done whatever the outcome, since a refusal too means that the grid is out of date. It reads
    // the boxes as they stand, so a filter typed but not yet searched for takes effect here.
    refresh();
}

// Exports the rows straight from the archive, not from the grid, which may hold just the pages
// scrolled to so far.
void frmRegistroAssegni::exportShown()
{
    FileRequest request;
    request.title = Texts::get(Text::EsportaRegistro);
    request.filter = Texts::get(Text::FiltroCsv) + u"|*.csv"_s;
    request.fileName = u"registro.csv"_s;
    const std::optional<QString> path = prompt().saveFile(request);
    if (!path || !WriteGuard::mayWrite(*path))
        return;
    // Whole or not at all: written beside its name, moved into place at the end.
    QSaveFile file(*path);
    // Remembers the first failure: from then on put() writes nothing more, though the reading
    // below runs to its end.
    bool written = file.open(QIODevice::WriteOnly);
    const auto put = [&](const QStringList &fields) {
        if (written)
            written = file.write(RegisterText::csvRecord(fields).toUtf8()) >= 0;
    };
    put(RegisterText::header());
    // Failed until the reading says otherwise; the connection ends with the block, before the file
    // is moved into place.
    StoreOutcome read = StoreOutcome::failed();
    {
        ArchiveConnection archive(AppState::databasePath);
        read = CheckRegister::forEachRow(archive, model_->filter(),
                                         [&](const RegisterRow &r) { put(RegisterText::fields(r)); });
    }
    // An incomplete register must not look like a whole one: the rows already written are thrown
    // away, and an earlier file of that name stays as it was.
    if (!read.isDone()) {
        file.cancelWriting();
        showMessage(Texts::get(Text::ErroreAccessoDati), MsgTitle::None, MsgIcon::Exclamation);
        return;
    }
    // The commit is not tried after a failed write, and QSaveFile drops what was not committed
    // when it goes out of scope.
    if (!written || !file.commit())
        showMessage(Texts::get(Text::FileNonScritto) + u" <"_s + *path + u">"_s, MsgTitle::Main, MsgIcon::Exclamation);
}

void frmRegistroAssegni::printShown()
{
    // The printer is asked for first, so giving up costs no reading of the register. The report is
    // then prepared from the whole filter, not from the rows the grid has loaded.
    const std::unique_ptr<PrintDevice> printer = prompt().choosePrinter();
    if (!printer)
        return;
    const std::optional<ListReport> report = RegisterReport::prepare(model_->filter());
    if (!report)
        return;
    // The print queue lists the job under the window's title.
    printer->setDocumentName(Texts::get(TitleText));
    report->printOn(*printer);
}

// Prepares its report just as printShown() does, from the same filter, so the preview holds what
// printing would give as long as the register does not change in between.
void frmRegistroAssegni::previewShown()
{
    if (const std::optional<ListReport> report = RegisterReport::prepare(model_->filter()))
        previewListReport(*report, Texts::get(TitleText));
}
