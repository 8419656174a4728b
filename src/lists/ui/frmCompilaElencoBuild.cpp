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

} // namespace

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
