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

// The average character width, in pixels, of the type the twips widths fit.
constexpr double TwipsTypeCharWidth = 5.0;

// Widths of the grid's columns in twips; the last holds the hidden key.
constexpr int ColumnTwips[EntryGridModel::ColumnCount] = {400, 800, 800, 3000, 1300, 1300, 1300, 1};

// The grid of the checks. The first arrow key on a grid where nothing is
// highlighted highlights the row the view made current when it took the focus,
// rather than the one beside it.
class EntryGrid : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const QModelIndex before = currentIndex();
        if (!selectionModel()->hasSelection() && before.isValid() &&
            (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
            selectRow(before.row());
            return;
        }
        QTableView::keyPressEvent(event);
    }
};

// The grid's rows of the list, in order; a row that cannot be read stands in
// its place among them.
QList<EntryGridModel::Row> gridRows(const ListOperations::Contents &list)
{
    QList<EntryGridModel::Row> rows;
    rows.reserve(list.entries.size() + list.unreadable.size());
    auto unreadable = list.unreadable.cbegin();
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

void frmCompilaElenco::buildWindow()
{
    menuBar_ = new QMenuBar(this);
    QMenu *file = menuBar_->addMenu(QString());
    mnuFile = file->menuAction();
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileImposta = named(new QAction(this), "mnuFileImposta");
    mnuFilefine = named(new QAction(this), "mnuFilefine");
    file->addAction(mnuFileImposta);
    file->addSeparator();
    file->addAction(mnuFilefine);
    mnuManuale = named(new QAction(this), "mnuManuale");
    menuBar_->addAction(mnuManuale);

    lblTitolo = named(new QLabel(this), "lblTitolo");
    QFont heading = lblTitolo->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    lblTitolo->setFont(heading);
    lblSottotitolo = named(new QLabel(this), "lblSottotitolo");
    lblSottotitolo->setTextFormat(Qt::PlainText); // a description is shown as typed
    QFont sub = lblSottotitolo->font();
    sub.setBold(true);
    lblSottotitolo->setFont(sub);

    model_ = new EntryGridModel(this);
    auto *grid = new EntryGrid(this);
    Grid1 = named(grid, "Grid1");
    Grid1->setModel(model_);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setTabKeyNavigation(false);
    Grid1->setWordWrap(false);
    Grid1->verticalHeader()->hide();
    // Rows of one height: the view never measures the rows it does not show.
    Grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->verticalHeader()->setDefaultSectionSize(Grid1->fontMetrics().height() + 6);
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid1->horizontalHeader()->setHighlightSections(false);
    // The widths in twips were made for a smaller type than today's: they grow
    // with the average character, so that a city or a date still shows whole.
    const double scale = std::max(1.0, Grid1->fontMetrics().averageCharWidth() / TwipsTypeCharWidth);
    const auto scaled = [scale](int twips) { return static_cast<int>(ScreenTwips::toPixels(twips) * scale); };
    // A date shows whole in any regional form.
    const int dateWidth = Grid1->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12;
    int width = 0;
    for (int c = 0; c < EntryGridModel::ColumnCount; ++c) {
        const int w = c == EntryGridModel::Data ? std::max(dateWidth, scaled(ColumnTwips[c])) : scaled(ColumnTwips[c]);
        Grid1->setColumnWidth(c, w);
        if (c < EntryGridModel::Indice) {
            width += w + scaled(20);
            columnFloors_.append(w);
        }
    }
    Grid1->setColumnHidden(EntryGridModel::Indice, true);
    // The columns follow what they show: a longer city or payee widens its
    // column out of the room the others leave, and the grid is filled.
    Grid1->viewport()->installEventFilter(this);
    connect(model_, &QAbstractItemModel::modelReset, this, &frmCompilaElenco::fitColumns);
    connect(model_, &QAbstractItemModel::dataChanged, this, &frmCompilaElenco::fitColumns);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &frmCompilaElenco::fitColumns);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &frmCompilaElenco::fitColumns);
    // The columns' widths plus 20 twips for each column, and the scroll bar.
    Grid1->setFixedWidth(width + scaled(20) + Grid1->verticalScrollBar()->sizeHint().width());
    Grid1->setMinimumHeight(ScreenTwips::toPixels(3600));

    const auto field = [this](const char *name, int maxLength) {
        auto *box = named(new QLineEdit(this), name);
        if (maxLength > 0)
            limitToCharacters(box, maxLength);
        return box;
    };
    txtCitta = field("txtCittà", EntryLengths::Citta);
    txtData = field("txtData", 10);
    txtIntestazione = field("txtIntestazione", EntryLengths::Intestazione);
    txtImporto = field("txtImporto", 0);
    txtCausale = field("txtCausale", EntryLengths::Causa);
    txtFirma = field("txtFirma", EntryLengths::Firma);
    txtImporto->setAlignment(Qt::AlignRight);
    lblCitta = named(new QLabel(this), "lblCittà");
    lblData = named(new QLabel(this), "lblData");
    lblIntestazione = named(new QLabel(this), "lblIntestazione");
    lblImporto = named(new QLabel(this), "lblImporto");
    lblCausa = named(new QLabel(this), "lblCausa");
    lblFirma = named(new QLabel(this), "lblFirma");
    const QList<std::pair<QLabel *, QLineEdit *>> pairs{
        {lblCitta, txtCitta},     {lblData, txtData},     {lblIntestazione, txtIntestazione},
        {lblImporto, txtImporto}, {lblCausa, txtCausale}, {lblFirma, txtFirma}};
    for (const auto &[label, box] : pairs)
        label->setBuddy(box);

    cmdAggiungi = named(new QPushButton(this), "cmdAggiungi");
    cmdModifica = named(new QPushButton(this), "cmdModifica");
    cmdConferma = named(new QPushButton(this), "cmdConferma");
    cmdAnnulla = named(new QPushButton(this), "cmdAnnulla");
    cmdElimina = named(new QPushButton(this), "cmdElimina");
    cmdStampa = named(new QPushButton(this), "cmdStampa");
    cmdEsci = named(new QPushButton(this), "cmdEsci");
    const QList<QPushButton *> buttons{cmdAggiungi, cmdModifica, cmdConferma, cmdAnnulla,
                                       cmdElimina,  cmdStampa,   cmdEsci};
    // Enter belongs to the fields (it moves on, and confirms in the last one),
    // never to whichever button was last pressed.
    for (QPushButton *b : buttons) {
        b->setAutoDefault(false);
        b->setMinimumWidth(FontSizes::buttonWidth(b));
    }

    // The fields below the grid, two to a line: city and date, payee, amount
    // and cause, signature.
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->addWidget(lblCitta, 0, 0);
    fields->addWidget(txtCitta, 0, 1);
    fields->addWidget(lblData, 0, 2);
    fields->addWidget(txtData, 0, 3);
    fields->addWidget(lblIntestazione, 1, 0);
    fields->addWidget(txtIntestazione, 1, 1, 1, 3);
    fields->addWidget(lblImporto, 2, 0);
    fields->addWidget(txtImporto, 2, 1);
    fields->addWidget(lblCausa, 2, 2);
    fields->addWidget(txtCausale, 2, 3);
    fields->addWidget(lblFirma, 3, 0);
    fields->addWidget(txtFirma, 3, 1);
    fields->setColumnStretch(1, 3);
    fields->setColumnStretch(3, 2);

    auto *left = new QVBoxLayout;
    left->addWidget(lblTitolo);
    left->addWidget(lblSottotitolo);
    left->addWidget(Grid1, 1);
    left->addSpacing(6);
    left->addLayout(fields);
    auto *right = new QVBoxLayout;
    right->addSpacing(lblTitolo->sizeHint().height() * 2);
    for (QPushButton *b : {cmdAggiungi, cmdModifica, cmdConferma, cmdAnnulla, cmdElimina})
        right->addWidget(b);
    right->addSpacing(12);
    right->addWidget(cmdStampa);
    right->addStretch();
    right->addWidget(cmdEsci);
    auto *outer = new QHBoxLayout(this);
    outer->setMenuBar(menuBar_);
    outer->addLayout(left, 1);
    outer->addSpacing(8);
    outer->addLayout(right);

    // Tab follows the window: the grid, the fields as they stand, the buttons.
    QWidget *previous = Grid1;
    for (QWidget *w : std::initializer_list<QWidget *>{txtCitta, txtData, txtIntestazione, txtImporto, txtCausale,
                                                       txtFirma, cmdAggiungi, cmdModifica, cmdConferma, cmdAnnulla,
                                                       cmdElimina, cmdStampa, cmdEsci}) {
        setTabOrder(previous, w);
        previous = w;
    }

    txtCitta->installEventFilter(this);
    txtData->installEventFilter(this);
    for (QLineEdit *box : {txtCitta, txtData, txtIntestazione, txtImporto, txtCausale})
        connect(box, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(txtFirma, &QLineEdit::returnPressed, this, &frmCompilaElenco::onConferma);

    // The fields, Modifica and Elimina follow the highlighted row, however it
    // came to be highlighted (a click, a drag, Ctrl and a click, the keys) or
    // lost (a click on the empty part of the grid).
    connect(Grid1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &frmCompilaElenco::followSelection);
    connect(cmdAggiungi, &QPushButton::clicked, this, &frmCompilaElenco::onAggiungi);
    connect(cmdModifica, &QPushButton::clicked, this, &frmCompilaElenco::onModifica);
    connect(cmdConferma, &QPushButton::clicked, this, &frmCompilaElenco::onConferma);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmCompilaElenco::onAnnulla);
    connect(cmdElimina, &QPushButton::clicked, this, &frmCompilaElenco::onElimina);
    connect(cmdStampa, &QPushButton::clicked, this, &frmCompilaElenco::onStampa);
    connect(cmdEsci, &QPushButton::clicked, this, &frmCompilaElenco::onEsci);
    connect(mnuFilefine, &QAction::triggered, this, &frmCompilaElenco::onEsci);
    connect(mnuFileImposta, &QAction::triggered, this, [] { prompt().setupPrinter(); });
    connect(mnuManuale, &QAction::triggered, this,
            [] { prompt().showHelp(HelpFiles::forCurrentLanguage(), HelpFiles::Context, 6); });
}

void frmCompilaElenco::localise()
{
    setWindowTitle(Texts::get(Text::CompilazioneElencoAssegni));
    Grid1->setAccessibleName(Texts::get(Text::CompilazioneElencoAssegni));
    lblTitolo->setText(Texts::get(Text::CompilazioneElencoAssegni));
    lblCitta->setText(Texts::get(Text::Citta) + u':');
    lblData->setText(Texts::get(Text::Data) + u':');
    lblIntestazione->setText(Texts::get(Text::AFavoreDi) + u':');
    lblImporto->setText(Texts::get(Text::Importo) + u':');
    lblCausa->setText(Texts::get(Text::Causale) + u':');
    lblFirma->setText(Texts::get(Text::Firma) + u':');
    cmdAggiungi->setText(Texts::get(Text::Aggiungi));
    cmdModifica->setText(Texts::get(Text::Modifica));
    cmdConferma->setText(Texts::get(Text::Conferma));
    cmdAnnulla->setText(Texts::get(Text::Annulla));
    cmdElimina->setText(Texts::get(Text::Elimina));
    cmdStampa->setText(Texts::get(Text::Stampa));
    cmdEsci->setText(Texts::get(Text::Esci));
    mnuFile->setText(QStringLiteral("&File"));
    mnuFileImposta->setText(Texts::get(Text::ImpostaStampante));
    mnuFilefine->setText(Texts::get(Text::Fine));
    mnuManuale->setText(Texts::get(Text::MenuAiuto));
    Mnemonics::assign(this);
}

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

void frmCompilaElenco::refresh()
{
    // Not under a question or message of this window: what it asks about
    // stays as it was until it is answered.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this) {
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
    const qint32 shownKey = shownRow_ >= 0 && shownRow_ < model_->checkCount() ? model_->at(shownRow_).key : 0;
    lblSottotitolo->setText(list.value().description);
    model_->refresh(gridRows(list.value()));
    // The check shown in the fields is found by its key; one being changed
    // keeps what is typed, whatever moved around it.
    shownRow_ = shownKey != 0 ? model_->rowOf(shownKey) : -1;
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
    showRow(shownRow_);
}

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

void frmCompilaElenco::proposeCity()
{
    if (mode_ == Mode::Adding && txtCitta->text().isEmpty())
        txtCitta->setText(model_->lastRowText(EntryGridModel::Citta));
}

void frmCompilaElenco::proposeDate()
{
    if (mode_ != Mode::Adding || !txtData->text().isEmpty())
        return;
    const QString last = model_->lastRowText(EntryGridModel::Data);
    txtData->setText(EntryTexts::proposedDate(last));
}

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
        txtData->setFocus();
        return;
    }
    const QString rewritten = EntryTexts::rewrittenDate(typed);
    if (rewritten != typed)
        txtData->setText(rewritten);
}

void frmCompilaElenco::fitColumns()
{
    // The view measures at most a thousand rows a column: the cost does not
    // grow with a long list.
    const QAbstractItemView *view = Grid1;
    QList<int> contents;
    for (int c = 0; c < columnFloors_.size(); ++c)
        contents.append(std::max(view->sizeHintForColumn(c), Grid1->horizontalHeader()->sectionSizeHint(c)));
    const QList<int> widths = GridColumns::share(columnFloors_, contents, Grid1->viewport()->width());
    for (int c = 0; c < widths.size(); ++c)
        if (Grid1->columnWidth(c) != widths[c])
            Grid1->setColumnWidth(c, widths[c]);
}

bool frmCompilaElenco::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Grid1->viewport()) {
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

void frmCompilaElenco::reject()
{
    // Escape and the window frame do not close it; Esci and Fine do.
}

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
    clearFields();
    setMode(Mode::Adding);
    txtCitta->setFocus();
    proposeCity(); // also when the window is not active and no focus event comes
}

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
        if (listIsFull())
            return;
        const std::optional<EntryRecord> stored = ListOperations::addEntry(entry);
        if (!stored)
            return;
        model_->append({stored->indice, stored->ordinale, EntryTexts::of(*stored), {}});
        Grid1->scrollToBottom();
    } else {
        if (shownRow_ < 0) { // deleted by another desk while it was changed here
            showMessage(Texts::get(Text::ErroreLetturaTabella) + u" 'DettaglioElenco'"_s, MsgTitle::Program,
                        MsgIcon::Critical);
            return;
        }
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
    setMode(Mode::Idle, true);
    cmdAggiungi->setFocus();
}

void frmCompilaElenco::onAnnulla()
{
    clearFields();
    setMode(Mode::Idle);
    cmdAggiungi->setFocus();
}

void frmCompilaElenco::onElimina()
{
    if (shownRow_ < 0) {
        showMessage(Texts::get(Text::SelezionareRigaGriglia), MsgTitle::Program, MsgIcon::Exclamation);
        return;
    }
    const int row = shownRow_;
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
    const QString which = Texts::get(Text::AssegnoDaEliminare) + u' ' +
                          (numbered ? QString::number(check.ordinale) : u"?"_s) +
                          (names.isEmpty() ? QString() : u" ("_s + names.join(u", "_s) + u')');
    if (showMessage(Texts::get(Text::ConfermaEliminaRecord) + u'\n' + which, MsgTitle::Program, MsgIcon::None,
                    MsgButtons::YesNoDefaultNo) != MsgAnswer::Yes)
        return;
    if (!ListOperations::deleteEntry(code_, check.key))
        return;
    // The row taking the deleted one's place is not shown until the user picks it.
    model_->removeRenumbering(row);
    clearFields();
    setMode(Mode::Idle, cmdAnnulla->isEnabled());
    showMessage(Texts::get(Text::CancellazioneEseguita), MsgTitle::Program, MsgIcon::None);
}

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
    done(QDialog::Accepted);
}

void OpenCompilation(qint32 code, QWidget *parent)
{
    frmCompilaElenco window(parent);
    if (window.load(code))
        window.exec();
}
