#include "lists/ui/frmCompilaElenco.h"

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

} // namespace

frmCompilaElenco::frmCompilaElenco(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmCompilaElenco"));
    setModal(true);
    buildWindow();
    localise();
}

void frmCompilaElenco::buildWindow()
{
    menuBar_ = new QMenuBar(this);
    QMenu *file = menuBar_->addMenu(QString());
    mnuFile_ = file->menuAction();
    mnuFile_->setObjectName(QStringLiteral("mnuFile"));
    mnuFileImposta_ = named(new QAction(this), "mnuFileImposta");
    mnuFilefine_ = named(new QAction(this), "mnuFilefine");
    file->addAction(mnuFileImposta_);
    file->addSeparator();
    file->addAction(mnuFilefine_);
    mnuManuale_ = named(new QAction(this), "mnuManuale");
    menuBar_->addAction(mnuManuale_);

    lblTitolo_ = named(new QLabel(this), "lblTitolo");
    QFont heading = lblTitolo_->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    lblTitolo_->setFont(heading);
    lblSottotitolo_ = named(new QLabel(this), "lblSottotitolo");
    lblSottotitolo_->setTextFormat(Qt::PlainText); // a description is shown as typed
    QFont sub = lblSottotitolo_->font();
    sub.setBold(true);
    lblSottotitolo_->setFont(sub);

    model_ = new EntryGridModel(this);
    auto *grid = new EntryGrid(this);
    Grid1_ = named(grid, "Grid1");
    Grid1_->setModel(model_);
    Grid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1_->setTabKeyNavigation(false);
    Grid1_->setWordWrap(false);
    Grid1_->verticalHeader()->hide();
    // Rows of one height: the view never measures the rows it does not show.
    Grid1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1_->verticalHeader()->setDefaultSectionSize(Grid1_->fontMetrics().height() + 6);
    Grid1_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid1_->horizontalHeader()->setHighlightSections(false);
    // The widths in twips were made for a smaller type than today's: they grow
    // with the average character, so that a city or a date still shows whole.
    const double scale = std::max(1.0, Grid1_->fontMetrics().averageCharWidth() / TwipsTypeCharWidth);
    const auto scaled = [scale](int twips) { return static_cast<int>(ScreenTwips::toPixels(twips) * scale); };
    // A date shows whole in any regional form.
    const int dateWidth = Grid1_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12;
    int width = 0;
    for (int c = 0; c < EntryGridModel::ColumnCount; ++c) {
        const int w = c == EntryGridModel::Data ? std::max(dateWidth, scaled(ColumnTwips[c])) : scaled(ColumnTwips[c]);
        Grid1_->setColumnWidth(c, w);
        if (c < EntryGridModel::Indice) {
            width += w + scaled(20);
            columnFloors_.append(w);
        }
    }
    Grid1_->setColumnHidden(EntryGridModel::Indice, true);
    // The columns follow what they show: a longer city or payee widens its
    // column out of the room the others leave, and the grid is filled.
    Grid1_->viewport()->installEventFilter(this);
    connect(model_, &QAbstractItemModel::modelReset, this, &frmCompilaElenco::fitColumns);
    connect(model_, &QAbstractItemModel::dataChanged, this, &frmCompilaElenco::fitColumns);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &frmCompilaElenco::fitColumns);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &frmCompilaElenco::fitColumns);
    // The columns' widths plus 20 twips for each column, and the scroll bar.
    Grid1_->setFixedWidth(width + scaled(20) + Grid1_->verticalScrollBar()->sizeHint().width());
    Grid1_->setMinimumHeight(ScreenTwips::toPixels(3600));

    const auto field = [this](const char *name, int maxLength) {
        auto *box = named(new QLineEdit(this), name);
        if (maxLength > 0)
            limitToCharacters(box, maxLength);
        return box;
    };
    txtCitta_ = field("txtCittà", 30);
    txtData_ = field("txtData", 10);
    txtIntestazione_ = field("txtIntestazione", 50);
    txtImporto_ = field("txtImporto", 0);
    txtCausale_ = field("txtCausale", 20);
    txtFirma_ = field("txtFirma", 30);
    txtImporto_->setAlignment(Qt::AlignRight);
    lblCitta_ = named(new QLabel(this), "lblCittà");
    lblData_ = named(new QLabel(this), "lblData");
    lblIntestazione_ = named(new QLabel(this), "lblIntestazione");
    lblImporto_ = named(new QLabel(this), "lblImporto");
    lblCausa_ = named(new QLabel(this), "lblCausa");
    lblFirma_ = named(new QLabel(this), "lblFirma");
    const QList<std::pair<QLabel *, QLineEdit *>> pairs{
        {lblCitta_, txtCitta_},     {lblData_, txtData_},     {lblIntestazione_, txtIntestazione_},
        {lblImporto_, txtImporto_}, {lblCausa_, txtCausale_}, {lblFirma_, txtFirma_}};
    for (const auto &[label, box] : pairs)
        label->setBuddy(box);

    cmdAggiungi_ = named(new QPushButton(this), "cmdAggiungi");
    cmdModifica_ = named(new QPushButton(this), "cmdModifica");
    cmdConferma_ = named(new QPushButton(this), "cmdConferma");
    cmdAnnulla_ = named(new QPushButton(this), "cmdAnnulla");
    cmdElimina_ = named(new QPushButton(this), "cmdElimina");
    cmdStampa_ = named(new QPushButton(this), "cmdStampa");
    cmdEsci_ = named(new QPushButton(this), "cmdEsci");
    const QList<QPushButton *> buttons{cmdAggiungi_, cmdModifica_, cmdConferma_, cmdAnnulla_,
                                       cmdElimina_,  cmdStampa_,   cmdEsci_};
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
    fields->addWidget(lblCitta_, 0, 0);
    fields->addWidget(txtCitta_, 0, 1);
    fields->addWidget(lblData_, 0, 2);
    fields->addWidget(txtData_, 0, 3);
    fields->addWidget(lblIntestazione_, 1, 0);
    fields->addWidget(txtIntestazione_, 1, 1, 1, 3);
    fields->addWidget(lblImporto_, 2, 0);
    fields->addWidget(txtImporto_, 2, 1);
    fields->addWidget(lblCausa_, 2, 2);
    fields->addWidget(txtCausale_, 2, 3);
    fields->addWidget(lblFirma_, 3, 0);
    fields->addWidget(txtFirma_, 3, 1);
    fields->setColumnStretch(1, 3);
    fields->setColumnStretch(3, 2);

    auto *left = new QVBoxLayout;
    left->addWidget(lblTitolo_);
    left->addWidget(lblSottotitolo_);
    left->addWidget(Grid1_, 1);
    left->addSpacing(6);
    left->addLayout(fields);
    auto *right = new QVBoxLayout;
    right->addSpacing(lblTitolo_->sizeHint().height() * 2);
    for (QPushButton *b : {cmdAggiungi_, cmdModifica_, cmdConferma_, cmdAnnulla_, cmdElimina_})
        right->addWidget(b);
    right->addSpacing(12);
    right->addWidget(cmdStampa_);
    right->addStretch();
    right->addWidget(cmdEsci_);
    auto *outer = new QHBoxLayout(this);
    outer->setMenuBar(menuBar_);
    outer->addLayout(left, 1);
    outer->addSpacing(8);
    outer->addLayout(right);

    // Tab follows the window: the grid, the fields as they stand, the buttons.
    QWidget *previous = Grid1_;
    for (QWidget *w : std::initializer_list<QWidget *>{txtCitta_, txtData_, txtIntestazione_, txtImporto_, txtCausale_,
                                                       txtFirma_, cmdAggiungi_, cmdModifica_, cmdConferma_, cmdAnnulla_,
                                                       cmdElimina_, cmdStampa_, cmdEsci_}) {
        setTabOrder(previous, w);
        previous = w;
    }

    txtCitta_->installEventFilter(this);
    txtData_->installEventFilter(this);
    for (QLineEdit *box : {txtCitta_, txtData_, txtIntestazione_, txtImporto_, txtCausale_})
        connect(box, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(txtFirma_, &QLineEdit::returnPressed, this, &frmCompilaElenco::onConferma);

    // The fields, Modifica and Elimina follow the highlighted row, however it
    // came to be highlighted (a click, a drag, Ctrl and a click, the keys) or
    // lost (a click on the empty part of the grid).
    connect(Grid1_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &frmCompilaElenco::followSelection);
    connect(cmdAggiungi_, &QPushButton::clicked, this, &frmCompilaElenco::onAggiungi);
    connect(cmdModifica_, &QPushButton::clicked, this, &frmCompilaElenco::onModifica);
    connect(cmdConferma_, &QPushButton::clicked, this, &frmCompilaElenco::onConferma);
    connect(cmdAnnulla_, &QPushButton::clicked, this, &frmCompilaElenco::onAnnulla);
    connect(cmdElimina_, &QPushButton::clicked, this, &frmCompilaElenco::onElimina);
    connect(cmdStampa_, &QPushButton::clicked, this, &frmCompilaElenco::onStampa);
    connect(cmdEsci_, &QPushButton::clicked, this, &frmCompilaElenco::onEsci);
    connect(mnuFilefine_, &QAction::triggered, this, &frmCompilaElenco::onEsci);
    connect(mnuFileImposta_, &QAction::triggered, this, [] { prompt().setupPrinter(); });
    connect(mnuManuale_, &QAction::triggered, this,
            [] { prompt().showHelp(HelpFiles::forCurrentLanguage(), HelpFiles::Context, 6); });
}

void frmCompilaElenco::localise()
{
    setWindowTitle(Texts::get(78));
    Grid1_->setAccessibleName(Texts::get(78));
    lblTitolo_->setText(Texts::get(78));
    lblCitta_->setText(Texts::get(72) + u':');
    lblData_->setText(Texts::get(73) + u':');
    lblIntestazione_->setText(Texts::get(74) + u':');
    lblImporto_->setText(Texts::get(75) + u':');
    lblCausa_->setText(Texts::get(76) + u':');
    lblFirma_->setText(Texts::get(77) + u':');
    cmdAggiungi_->setText(Texts::get(3));
    cmdModifica_->setText(Texts::get(24));
    cmdConferma_->setText(Texts::get(4));
    cmdAnnulla_->setText(Texts::get(5));
    cmdElimina_->setText(Texts::get(6));
    cmdStampa_->setText(Texts::get(27));
    cmdEsci_->setText(Texts::get(2));
    mnuFile_->setText(QStringLiteral("&File"));
    mnuFileImposta_->setText(Texts::get(11));
    mnuFilefine_->setText(Texts::get(12));
    mnuManuale_->setText(Texts::get(857));
    Mnemonics::assign(this);
}

bool frmCompilaElenco::load(qint32 code)
{
    code_ = code;
    std::optional<ListOperations::Contents> list = ListOperations::ReadList(code);
    if (!list)
        return false;
    lblSottotitolo_->setText(list->description);
    QList<EntryGridModel::Row> rows;
    rows.reserve(list->entries.size() + list->unreadable.size());
    // One pass over the list's checks, each made into its texts once; a row
    // that cannot be read stands in its place among them.
    auto unreadable = list->unreadable.cbegin();
    const auto addUnreadableBefore = [&](qsizetype readableRows) {
        for (; unreadable != list->unreadable.cend() && unreadable->before <= readableRows; ++unreadable)
            rows.append(EntryGridModel::rowOf(*unreadable));
    };
    for (qsizetype i = 0; i < list->entries.size(); ++i) {
        addUnreadableBefore(i);
        const EntryRecord &e = list->entries[i];
        rows.append({e.indice, e.ordinale, EntryTexts::of(e), {}});
    }
    addUnreadableBefore(list->entries.size());
    model_->setRows(std::move(rows));
    setMode(Mode::Idle);
    CentreWindow(this);
    if (!list->unreadable.isEmpty())
        showMessage(EntryTexts::unreadableText(code, list->unreadable, 604), MsgTitle::Program, MsgIcon::Exclamation);
    return true;
}

void frmCompilaElenco::setMode(Mode mode, bool annullaStaysOn)
{
    mode_ = mode;
    const bool idle = mode == Mode::Idle;
    cmdAggiungi_->setEnabled(idle);
    cmdModifica_->setEnabled(idle);
    cmdConferma_->setEnabled(!idle);
    cmdAnnulla_->setEnabled(!idle || annullaStaysOn);
    cmdElimina_->setEnabled(idle);
    for (QLineEdit *box : {txtCitta_, txtData_, txtIntestazione_, txtImporto_, txtCausale_, txtFirma_})
        box->setEnabled(!idle);
    // A grid holding only its blank row offers nothing to pick.
    Grid1_->setEnabled(idle && !model_->isBlank());
}

void frmCompilaElenco::clearFields()
{
    for (QLineEdit *box : {txtCitta_, txtData_, txtIntestazione_, txtImporto_, txtCausale_, txtFirma_})
        box->clear();
    // No row stays highlighted that the fields no longer show.
    Grid1_->selectionModel()->clearSelection();
    shownRow_ = -1;
}

void frmCompilaElenco::followSelection()
{
    if (mode_ != Mode::Idle)
        return;
    // Whole rows, one at most: the indexes of one row, a handful of columns.
    const QModelIndexList selected = Grid1_->selectionModel()->selectedIndexes();
    const int row = selected.isEmpty() ? -1 : selected.first().row();
    if (row >= 0 && std::all_of(selected.cbegin(), selected.cend(),
                                [row](const QModelIndex &index) { return index.row() == row; })) {
        showRow(row);
        return;
    }
    for (QLineEdit *box : {txtCitta_, txtData_, txtIntestazione_, txtImporto_, txtCausale_, txtFirma_})
        box->clear();
    shownRow_ = -1;
}

void frmCompilaElenco::showRow(int row)
{
    if (mode_ != Mode::Idle || model_->isBlank() || row < 0 || row >= model_->checkCount())
        return;
    const EntryTexts::Cells &cells = model_->at(row).cells;
    txtCitta_->setText(cells.citta);
    txtData_->setText(cells.data);
    txtIntestazione_->setText(cells.intestazione);
    txtImporto_->setText(cells.importo);
    txtCausale_->setText(cells.causa);
    txtFirma_->setText(cells.firma);
    shownRow_ = row;
}

void frmCompilaElenco::proposeCity()
{
    if (mode_ == Mode::Adding && txtCitta_->text().isEmpty())
        txtCitta_->setText(model_->lastRowText(EntryGridModel::Citta));
}

void frmCompilaElenco::proposeDate()
{
    if (mode_ != Mode::Adding || !txtData_->text().isEmpty())
        return;
    const QString last = model_->lastRowText(EntryGridModel::Data);
    txtData_->setText(EntryTexts::proposedDate(last));
}

void frmCompilaElenco::checkDateOnLeaving()
{
    // Annulla throws the typing away: nothing to check on the way there.
    if (mode_ == Mode::Idle || QApplication::focusWidget() == cmdAnnulla_)
        return;
    const QString typed = txtData_->text().trimmed();
    if (typed.isEmpty())
        return;
    if (!IsDateText(typed)) {
        showMessage(Texts::get(25), MsgTitle::Program, MsgIcon::Exclamation);
        txtData_->setFocus();
        return;
    }
    const QString rewritten = EntryTexts::rewrittenDate(typed);
    if (rewritten != typed)
        txtData_->setText(rewritten);
}

void frmCompilaElenco::fitColumns()
{
    // The view measures at most a thousand rows a column: the cost does not
    // grow with a long list.
    const QAbstractItemView *view = Grid1_;
    QList<int> contents;
    for (int c = 0; c < columnFloors_.size(); ++c)
        contents.append(std::max(view->sizeHintForColumn(c), Grid1_->horizontalHeader()->sectionSizeHint(c)));
    const QList<int> widths = GridColumns::share(columnFloors_, contents, Grid1_->viewport()->width());
    for (int c = 0; c < widths.size(); ++c)
        if (Grid1_->columnWidth(c) != widths[c])
            Grid1_->setColumnWidth(c, widths[c]);
}

bool frmCompilaElenco::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Grid1_->viewport()) {
        if (event->type() == QEvent::Resize)
            fitColumns();
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtCitta_)
            proposeCity();
        else if (watched == txtData_)
            proposeDate();
    } else if (watched == txtData_ && LeavingBox::isLeave(event)) {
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
    showMessage(Texts::get(925), MsgTitle::Program, MsgIcon::Exclamation);
    return true;
}

void frmCompilaElenco::onAggiungi()
{
    if (listIsFull())
        return;
    clearFields();
    setMode(Mode::Adding);
    txtCitta_->setFocus();
    proposeCity(); // also when the window is not active and no focus event comes
}

void frmCompilaElenco::onModifica()
{
    if (shownRow_ < 0) {
        showMessage(Texts::get(85), MsgTitle::Program, MsgIcon::Exclamation);
        return;
    }
    if (!model_->at(shownRow_).readable()) {
        showMessage(Texts::get(606), MsgTitle::Program, MsgIcon::Exclamation);
        return;
    }
    setMode(Mode::Changing);
    txtCitta_->setFocus();
}

void frmCompilaElenco::onConferma()
{
    if (mode_ == Mode::Idle)
        return;
    const EntryTexts::Reading reading = EntryTexts::read({txtCitta_->text(), txtData_->text(), txtIntestazione_->text(),
                                                          txtImporto_->text(), txtCausale_->text(), txtFirma_->text()});
    if (reading.refusal != 0) {
        showMessage(Texts::get(reading.refusal), MsgTitle::Program, MsgIcon::Exclamation);
        switch (reading.box) {
        case EntryTexts::Box::Intestazione: txtIntestazione_->setFocus(); break;
        case EntryTexts::Box::Importo: txtImporto_->setFocus(); break;
        case EntryTexts::Box::Citta: txtCitta_->setFocus(); break;
        case EntryTexts::Box::Data: txtData_->setFocus(); break;
        case EntryTexts::Box::Causa: txtCausale_->setFocus(); break;
        case EntryTexts::Box::Firma: txtFirma_->setFocus(); break;
        }
        return;
    }
    EntryRecord entry = reading.entry;
    entry.elenco = code_;
    if (mode_ == Mode::Adding) {
        if (listIsFull())
            return;
        const std::optional<EntryRecord> stored = ListOperations::AddEntry(entry);
        if (!stored)
            return;
        model_->append({stored->indice, stored->ordinale, EntryTexts::of(*stored), {}});
        Grid1_->scrollToBottom();
    } else {
        const EntryGridModel::Row &row = model_->at(shownRow_);
        entry.indice = row.key;
        entry.ordinale = static_cast<qint16>(row.ordinale);
        // A cause or signature cleared is stored empty on a check changed.
        entry.causa = entry.causa.value_or(QString());
        entry.firma = entry.firma.value_or(QString());
        if (!ListOperations::ChangeEntry(entry))
            return;
        model_->replaceCells(shownRow_, EntryTexts::of(entry));
    }
    clearFields();
    setMode(Mode::Idle, true);
    cmdAggiungi_->setFocus();
}

void frmCompilaElenco::onAnnulla()
{
    clearFields();
    setMode(Mode::Idle);
    cmdAggiungi_->setFocus();
}

void frmCompilaElenco::onElimina()
{
    if (shownRow_ < 0) {
        showMessage(Texts::get(85), MsgTitle::Program, MsgIcon::Exclamation);
        return;
    }
    const int row = shownRow_;
    const EntryGridModel::Row &check = model_->at(row);
    // Without its key the row cannot be told from the others in the archive.
    if (check.unreadable.contains(u"Indice"_s)) {
        showMessage(Texts::get(607), MsgTitle::Program, MsgIcon::Exclamation);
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
    const QString which = Texts::get(302) + u' ' + (numbered ? QString::number(check.ordinale) : u"?"_s) +
                          (names.isEmpty() ? QString() : u" ("_s + names.join(u", "_s) + u')');
    if (showMessage(Texts::get(86) + u'\n' + which, MsgTitle::Program, MsgIcon::None, MsgButtons::YesNoDefaultNo) !=
        MsgAnswer::Yes)
        return;
    if (!ListOperations::DeleteEntry(code_, check.key))
        return;
    // The row taking the deleted one's place is not shown until the user picks it.
    model_->removeRenumbering(row);
    clearFields();
    setMode(Mode::Idle, cmdAnnulla_->isEnabled());
    showMessage(Texts::get(14), MsgTitle::Program, MsgIcon::None);
}

void frmCompilaElenco::onStampa()
{
    if (model_->isBlank())
        return;
    const std::unique_ptr<PrintDevice> printer = prompt().choosePrinter();
    if (!printer)
        return;
    RunListReport(code_, Texts::get(87), *printer);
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
