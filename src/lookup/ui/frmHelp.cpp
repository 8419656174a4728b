/*
 * Runs a modal search over one archive table and hands back the code of the row the user picks.
 * The constructor builds the widgets and connects them: search() turns the typed root into a query
 * and fills the model, choose() emits the current row's code and accepts the dialog, and
 * OpenLookup() catches that code for its caller. Geometry is worked out in twips for the outer
 * window and turned to pixels in layOut(), which leaves the columns to layoutGrid(). O.K. stays
 * disabled until a search has found rows.
 */
#include "lookup/ui/frmHelp.h"

#include "lookup/Lookup.h"
#include "lookup/ui/LookupLayout.h"
#include "lookup/ui/LookupModel.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/Mnemonics.h"
#include "shell/ui/Named.h"
#include "shell/ui/ScreenTwips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using ScreenTwips::PerPixel;
using ScreenTwips::toPixels;

// The window's frame, which the design's outer sizes include: its borders and title bar.
constexpr int FrameWidth = 120;
constexpr int FrameHeight = 570;

} // namespace

frmHelp::frmHelp(Request request, QWidget *parent)
    : QDialog(parent)
    , request_(std::move(request))
{
    setObjectName(u"frmHelp"_s);
    setModal(true);
    setWindowTitle(Texts::get(Text::FinestraRicercaCodici));
    // The parameter was moved from in the initialiser list, so the headings have to come from
    // request_.
    model_ = new LookupModel(request_.headings, this);

    lblRadice = named(new QLabel(Texts::get(Text::Radice), this), "lblRadice");
    txtRadice = named(new QLineEdit(this), "txtRadice");
    cmdAvvia = named(new QPushButton(Texts::get(Text::AvviaRicerca), this), "cmdAvvia");
    lblResoconto = named(new QLabel(this), "lblResoconto");
    lblResoconto->setTextFormat(Qt::PlainText);
    QFont italic = lblResoconto->font();
    italic.setItalic(true);
    lblResoconto->setFont(italic);
    QPalette palette = lblResoconto->palette();
    palette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    lblResoconto->setPalette(palette);

    lblRadice->setBuddy(txtRadice);
    Griglia = named(new QTableView(this), "Griglia");
    Griglia->setAccessibleName(Texts::get(Text::FinestraRicercaCodici));
    Griglia->setModel(model_);
    Griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    Griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    Griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Griglia->setWordWrap(false);
    Griglia->verticalHeader()->hide();
    // Fixed row heights: the view never measures the rows, however many.
    Griglia->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Griglia->verticalHeader()->setDefaultSectionSize(Griglia->fontMetrics().height() + 6);
    Griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Griglia->horizontalHeader()->setHighlightSections(false);
    Griglia->installEventFilter(this);
    // The columns follow the grid's inside, which is known only once it is shown.
    Griglia->viewport()->installEventFilter(this);

    cmdOk = named(new QPushButton(u"O.K."_s, this), "cmdOk");
    cmdOk->setEnabled(false);
    cmdAnnulla = named(new QPushButton(Texts::get(Text::Annulla), this), "cmdAnnulla");
    // Enter belongs to the root box and the grid, never to a default button.
    for (QPushButton *b : {cmdAvvia, cmdOk, cmdAnnulla}) {
        // Qt makes the buttons of a dialog auto-default. Without this, Enter in the root box would
        // emit returnPressed and then click a button as well.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    connect(cmdAvvia, &QPushButton::clicked, this, &frmHelp::search);
    connect(txtRadice, &QLineEdit::returnPressed, this, &frmHelp::search);
    connect(cmdOk, &QPushButton::clicked, this, &frmHelp::choose);
    connect(Griglia, &QTableView::doubleClicked, this, &frmHelp::choose);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(txtRadice, cmdAvvia);
    setTabOrder(cmdAvvia, Griglia);
    setTabOrder(Griglia, cmdOk);
    setTabOrder(cmdOk, cmdAnnulla);

    setMinimumSize(toPixels(LookupLayout::MinimumWidth - FrameWidth),
                   toPixels(LookupLayout::MinimumHeight - FrameHeight));
    resize(toPixels(7200 - FrameWidth), toPixels(5400 - FrameHeight));
    // A hidden widget gets its resize event only when it is shown, so the first placement is made
    // here directly.
    layOut();
    Mnemonics::assign(this);
    CentreWindow(this);
    txtRadice->setFocus();
}

void frmHelp::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void frmHelp::layOut()
{
    // The inside size in pixels goes back to the outer size in twips, undoing the subtraction in
    // the constructor: 7200 - 120 = 7080 twips inside gives 7080 + 120 = 7200 again, apart from
    // pixel rounding.
    const int outerWidth = width() * PerPixel + FrameWidth;
    const int outerHeight = height() * PerPixel + FrameHeight;
    const LookupLayout::Placement p = LookupLayout::place(outerWidth, outerHeight);
    // The prompt keeps its whole text: a longer one (another language, a larger
    // font) moves the root box right, never under the search button.
    const QRect label = toPixels(QRect(120, 150, 1050, 255));
    lblRadice->setGeometry(label.x(), label.y(), std::max(label.width(), lblRadice->sizeHint().width()),
                           label.height());
    QRect radice = toPixels(p.radice);
    const QRect avvia = toPixels(p.avvia);
    // moveLeft() keeps the width and may push the right edge under the button, so the right edge
    // is cut afterwards. The reverse order would undo the cut.
    radice.moveLeft(std::max(radice.left(), lblRadice->geometry().right() + 6));
    radice.setRight(std::min(radice.right(), avvia.left() - 6));
    txtRadice->setGeometry(radice);
    cmdAvvia->setGeometry(toPixels(p.avvia));
    lblResoconto->setGeometry(toPixels(QRect(120, 540, p.griglia.width(), 255)));
    Griglia->setGeometry(toPixels(p.griglia));
    cmdOk->setGeometry(toPixels(p.ok));
    cmdAnnulla->setGeometry(toPixels(p.annulla));
    layoutGrid();
}

void frmHelp::layoutGrid()
{
    // The columns share the room inside the grid's frame and scroll bar.
    const int width = Griglia->viewport()->width() * PerPixel;
    const QList<int> widths = LookupLayout::columnWidths(width, static_cast<int>(request_.headings.size()));
    for (int i = 0; i < widths.size(); ++i)
        Griglia->setColumnWidth(i, toPixels(widths[i]));
}

bool frmHelp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Griglia->viewport() && event->type() == QEvent::Resize)
        layoutGrid();
    if (watched == Griglia && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main Enter key and the keypad's choose the row. Returning true keeps the key
        // from the grid and from the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each early return comes before the model is touched, so a search that fails or finds nothing
// leaves the earlier rows, their count and the O.K. button as they were.
void frmHelp::search()
{
    if (request_.archivePath.isEmpty()) {
        showMessage(Texts::get(Text::DatabaseNonAperto), MsgTitle::None, MsgIcon::Critical);
        return;
    }
    Lookup::Query query;
    query.archivePath = request_.archivePath;
    query.table = request_.table;
    // One field per heading: three fields with two headings select just the first two.
    query.fields = request_.fields.mid(0, request_.headings.size());
    query.root = txtRadice->text();
    query.extraCondition = request_.extraCondition;
    BusyPointer busy;
    StoreResult<Lookup::Rows> found = Lookup::search(query);
    switch (found.status()) {
    case StoreStatus::Failed:
        showMessage(Texts::get(Text::RicercaImpossibile), MsgTitle::Main, MsgIcon::Critical);
        return;
    case StoreStatus::NotFound:
        showMessage(Texts::get(Text::NessunDatoSelezionato), MsgTitle::None, MsgIcon::None);
        return;
    case StoreStatus::Done: break;
    }
    // Taken before the rows are moved into the model, since the count is needed again below to
    // find the last row.
    const qsizetype count = found.value().size();
    cmdOk->setEnabled(true);
    lblResoconto->setText(Lookup::countText(count));
    model_->setRows(std::move(found).value());
    layoutGrid();
    // Choosing at once picks the last row found.
    Griglia->setFocus();
    // Rows count from 0, so with 5 rows found row 4 becomes current. As the grid has the focus,
    // Enter now reaches choose() through eventFilter().
    Griglia->setCurrentIndex(model_->index(static_cast<int>(count) - 1, 1));
}

void frmHelp::choose()
{
    const QModelIndex current = Griglia->currentIndex();
    // With no current row, as before the first search, the window just stays open.
    if (!current.isValid())
        return;
    // Emitted before accept(), so the caller's slot has run by the time exec() returns.
    Q_EMIT codeChosen(model_->code(current.row()));
    accept();
}

std::optional<QString> OpenLookup(QWidget *parent, const QString &sourceArchive, const QString &table,
                                  const QString &fieldList, const QString &headingList, QWidget *target,
                                  const QString &archivePath, const QString &extraCondition)
{
    frmHelp::Request request;
    request.archivePath = archivePath.isEmpty() ? sourceArchive : archivePath;
    request.table = table;
    request.fields = Lookup::SplitList(fieldList, u',');
    request.headings = Lookup::SplitList(headingList, u',');
    request.extraCondition = extraCondition;
    frmHelp window(request, parent);
    std::optional<QString> chosen;
    // The slot runs inside exec(), while chosen is still alive, so capturing it by reference is
    // enough.
    QObject::connect(&window, &frmHelp::codeChosen, &window, [&chosen, target](const QString &code) {
        chosen = code;
        if (auto *box = qobject_cast<QLineEdit *>(target))
            box->setText(code);
        else if (auto *label = qobject_cast<QLabel *>(target))
            label->setText(code);
    });
    // The dialog's result is not looked at: cancelling emits no code and so leaves chosen empty.
    window.exec();
    return chosen;
}
