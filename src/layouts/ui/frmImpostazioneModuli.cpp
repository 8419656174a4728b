#include "layouts/ui/frmImpostazioneModuli.h"

#include "archive/ArchiveConnection.h"
#include "layouts/LayoutImageStore.h"
#include "layouts/LayoutLookup.h"
#include "layouts/LayoutOperations.h"
#include "layouts/ui/LayoutDescriptionDialog.h"
#include "layouts/ui/LayoutFieldBoxes.h"
#include "layouts/ui/LayoutSampleDrawing.h"
#include "layouts/ui/LayoutSheetView.h"
#include "shell/AppState.h"
#include "shell/Digits.h"
#include "shell/HelpFiles.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/ConfirmRow.h"
#include "shell/ui/FontSizes.h"
#include "shell/ui/LeavingBox.h"
#include "shell/ui/Mnemonics.h"

#include <QAction>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QColor DarkBlue(0x00, 0x00, 0x80);
const QColor Green(0x00, 0x80, 0x00);
const QColor Olive(0x80, 0x80, 0x00);

constexpr double MillimetresPerLine = 2.12;

// The sheet beside the boxes when the screen has room: a 300 mm sheet at the
// first zoom, with its scroll bar.
constexpr int SheetViewWidth = 640;
// Below the boxes, on a screen too narrow for it beside them.
constexpr int SheetViewBelowHeight = 340;

QAction *action(QObject *parent, const char *name)
{
    auto *a = new QAction(parent);
    a->setObjectName(QString::fromUtf8(name));
    return a;
}

} // namespace

frmImpostazioneModuli::frmImpostazioneModuli(qint32 key, const QString &description, QWidget *parent)
    : QDialog(parent)
    , key_(key)
{
    setObjectName(QStringLiteral("frmImpostazioneModuli"));
    setModal(true);
    buildWindow();
    buildMenus();
    lblTitolo->setText(description);
    localise();
    loadLayout();
    opened_ = values();
    CentreWindow(this);
}

frmImpostazioneModuli::~frmImpostazioneModuli()
{
    // The boxes outlive this object's own destructor; they must not call back into it.
    for (QLineEdit *b : boxes_->boxesInOrder())
        b->removeEventFilter(this);
}

void frmImpostazioneModuli::buildWindow()
{
    lblTitolo = new QLabel(this);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setTextFormat(Qt::PlainText);
    lblTitolo->setAlignment(Qt::AlignCenter);
    // A description of up to 100 characters takes two lines rather than widening the window.
    lblTitolo->setWordWrap(true);
    QFont titleFont = lblTitolo->font();
    titleFont.setPointSizeF(13.5);
    titleFont.setBold(true);
    lblTitolo->setFont(titleFont);
    paintText(lblTitolo, DarkBlue);

    picDisegno = new LayoutSampleDrawing(this);

    boxes_ = new LayoutFieldBoxes(picDisegno, this);

    // After the boxes, so that Tab reaches the sheet when it leaves them.
    fraFoglio = new LayoutSheetView(this);

    lblUnitaMisura = new QLabel(this);
    lblUnitaMisura->setObjectName(QStringLiteral("lblUnitàMisura"));
    QFont bold = lblUnitaMisura->font();
    bold.setBold(true);
    lblUnitaMisura->setFont(bold);
    paintText(lblUnitaMisura, Green);
    buttons_ = new ConfirmRow(this);
    buttons_->insertWidget(0, lblUnitaMisura);
    cmdConferma = buttons_->conferma();
    cmdAnnulla = buttons_->annulla();
    QPalette olive = cmdConferma->palette();
    olive.setColor(QPalette::Button, Olive);
    cmdConferma->setPalette(olive);
    // Return in a box must not store the layout behind the user's back.
    for (QPushButton *b : {cmdConferma, cmdAnnulla}) {
        b->setFont(bold);
        b->setAutoDefault(false);
        b->setMinimumWidth(FontSizes::buttonWidth(b));
    }

    // The title, the drawing and the frames scroll when the screen is too small
    // for them (a large font); the unit and the buttons stay in sight below.
    auto *body = new QWidget;
    auto *fields = new QVBoxLayout(body);
    fields->setContentsMargins(8, 4, 8, 0);
    fields->addWidget(lblTitolo);
    fields->addWidget(boxes_);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrFields"));
    // The fields inside take the keys; the area only scrolls them into sight.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    buttons_->setContentsMargins(8, 0, 8, 8);

    // The numeric boxes on the left, the sheet they place the fields on at the right.
    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(scroll);
    columns->addWidget(fraFoglio, 1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(columns, 1);
    outer->addLayout(buttons_);

    for (QLineEdit *b : boxes_->boxesInOrder())
        b->installEventFilter(this);

    connect(cmdConferma, &QPushButton::clicked, this, &frmImpostazioneModuli::confirm);
    // Annulla and Fine leave at once, unasked, and check no box on the way.
    LeavingBox::markLeaveOnly(cmdAnnulla);
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { done(Rejected); });
    connectSheet();
}

void frmImpostazioneModuli::connectSheet()
{
    LayoutSheetCanvas *canvas = fraFoglio->canvas();
    connect(boxes_, &LayoutFieldBoxes::sheetChanged, this, &frmImpostazioneModuli::showSheetSize);
    connect(boxes_, &LayoutFieldBoxes::fieldChanged, this, &frmImpostazioneModuli::showFieldOnSheet);
    connect(boxes_, &LayoutFieldBoxes::numberChanged, this, &frmImpostazioneModuli::showNumberOnSheet);
    // What the user does on the sheet shows at once in the boxes; only the
    // values the drag changed are written.
    connect(canvas, &LayoutSheetCanvas::fieldMoved, boxes_, &LayoutFieldBoxes::showMoved);
    connect(canvas, &LayoutSheetCanvas::fieldWidened, boxes_, &LayoutFieldBoxes::showWidened);
    connect(canvas, &LayoutSheetCanvas::numberMoved, boxes_, &LayoutFieldBoxes::showNumberMoved);
    connect(canvas, &LayoutSheetCanvas::numberWidened, boxes_, &LayoutFieldBoxes::showNumberWidened);
    showSheetSize();
    for (int i = 0; i < LayoutFieldCount; ++i)
        showFieldOnSheet(static_cast<LayoutField>(i));
    for (NumberField place : {NumberField::Check, NumberField::Counterfoil})
        showNumberOnSheet(place);
}

void frmImpostazioneModuli::showFieldOnSheet(LayoutField field)
{
    fraFoglio->canvas()->setField(field, boxes_->drawnField(field));
}

void frmImpostazioneModuli::showNumberOnSheet(NumberField place)
{
    fraFoglio->canvas()->setNumberPlace(place, boxes_->drawnNumber(place));
}

void frmImpostazioneModuli::showSheetSize()
{
    fraFoglio->canvas()->setSheet(boxes_->drawnSkip(), boxes_->drawnHeight(), boxes_->drawnCount());
}

void frmImpostazioneModuli::buildMenus()
{
    auto *bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    mnuFile = file->menuAction();
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    QMenu *unit = file->addMenu(QString());
    mnuFileMisura = unit->menuAction();
    mnuFileMisura->setObjectName(QStringLiteral("mnuFileMisura"));
    mnuFileMisuraMM = action(this, "mnuFileMisuraMM");
    mnuFileMisuraMM->setText(QStringLiteral("mm"));
    mnuFileMisuraLine = action(this, "mnuFileMisuraLine");
    mnuFileMisuraLine->setText(QStringLiteral("line (= 2,12 mm)"));
    for (QAction *a : {mnuFileMisuraMM, mnuFileMisuraLine}) {
        a->setCheckable(true);
        unit->addAction(a);
    }
    file->addSeparator();
    mnuFileFine = action(this, "mnuFileFine");
    file->addAction(mnuFileFine);
    mnuManuale = action(this, "mnuManuale");
    // "?" has no letter for Alt to take; the help is F1, as everywhere.
    mnuManuale->setShortcut(Qt::Key_F1);
    bar->addAction(mnuManuale);

    connect(mnuFileMisuraMM, &QAction::triggered, this, [this] { pickUnit(Millimetres); });
    connect(mnuFileMisuraLine, &QAction::triggered, this, [this] { pickUnit(Lines); });
    connect(mnuFileFine, &QAction::triggered, this, [this] { done(Rejected); });
    connect(mnuManuale, &QAction::triggered, this, &frmImpostazioneModuli::showHelp);
}

void frmImpostazioneModuli::localise()
{
    setWindowTitle(Texts::get(Text::ImpostazioneModuliAssegni));
    boxes_->localise();
    buttons_->localise();
    mnuFileMisura->setText(Texts::get(Text::UnitaMisura));
    mnuFileFine->setText(Texts::get(Text::Fine));
    mnuManuale->setText(Texts::get(Text::MenuAiuto));
    picDisegno->localise();
    fraFoglio->localise();
    Mnemonics::assign(this);
}

void frmImpostazioneModuli::loadLayout()
{
    if (key_ == 0) {
        // A new layout starts in the unit customary for the language; no entry is ticked yet.
        unit_ = AppState::linguaCorrente == AppState::English ? Lines : Millimetres;
        showUnit();
        return;
    }
    // A failure has had its message; the boxes then stay empty, as for a layout gone.
    const StoreResult<LayoutRecord> loaded = ::loadLayout(key_);
    if (!loaded.isDone()) {
        unit_ = Millimetres;
        showUnit();
        return;
    }
    const LayoutRecord &layout = loaded.value();
    boxes_->showLayout(layout);
    unit_ = layout.unitaMisura == u'0' ? Millimetres : Lines;
    mnuFileMisuraMM->setChecked(unit_ == Millimetres);
    mnuFileMisuraLine->setChecked(unit_ == Lines);
    showUnit();
    loadScan();
    loadNumbering();
}

void frmImpostazioneModuli::loadNumbering()
{
    StoreResult<LayoutNumbering> read = StoreResult<LayoutNumbering>::failed();
    {
        ArchiveConnection archive(AppState::databasePath);
        read = LayoutNumberingStore::load(archive, key_);
    }
    // Unread, the boxes stay empty; storing then keeps the stored numbering
    // unless the user changes it here.
    if (!read.isDone()) {
        showMessage(Texts::get(Text::ErroreAccessoDati), MsgTitle::None, MsgIcon::Exclamation);
        return;
    }
    numbering_ = read.value();
    boxes_->showNumbering(numbering_);
}

void frmImpostazioneModuli::loadScan()
{
    std::optional<LayoutImage> image;
    {
        ArchiveConnection archive(AppState::databasePath);
        const StoreResult<LayoutImage> read = LayoutImageStore::load(archive, key_);
        if (read.isDone())
            image = read.value();
        else if (read.isFailed())
            showMessage(Texts::get(Text::ImmagineFoglioIlleggibile), MsgTitle::Program, MsgIcon::Exclamation);
    }
    fraFoglio->showStoredScan(image);
}

void frmImpostazioneModuli::showUnit()
{
    fraFoglio->canvas()->setUnitMillimetres(unit_ == Millimetres ? 1.0 : MillimetresPerLine);
    lblUnitaMisura->setText(Texts::get(Text::UnitaMisuraCorrente) + u' ' +
                            (unit_ == Millimetres ? QStringLiteral("mm") : QStringLiteral("line")));
}

void frmImpostazioneModuli::pickUnit(Unit unit)
{
    if (unit != unit_) {
        unit_ = unit;
        ConvertUnits();
    }
    mnuFileMisuraMM->setChecked(unit_ == Millimetres);
    mnuFileMisuraLine->setChecked(unit_ == Lines);
    showUnit();
}

void frmImpostazioneModuli::ConvertUnits()
{
    const double factor = unit_ == Millimetres ? MillimetresPerLine : 1.0 / MillimetresPerLine;
    boxes_->rescale(factor);
}

bool frmImpostazioneModuli::CheckRequiredFields()
{
    return boxes_->checkRequired();
}

void frmImpostazioneModuli::confirm()
{
    if (!CheckRequiredFields())
        return;
    LayoutRecord layout;
    LayoutNumbering numbering;
    numbering = numbering_;
    if (!boxes_->readLayout(layout) || !boxes_->readNumbering(numbering))
        return;
    layout.indice = key_;
    layout.descrizione = lblTitolo->text().trimmed();
    layout.unitaMisura = QString::number(unit_);
    if (!fraFoglio->checkScanWidth() || !store(layout, numbering))
        return;
    Q_EMIT layoutStored(layout.descrizione, key_ == 0);
    accept();
}

bool frmImpostazioneModuli::store(LayoutRecord &layout, const LayoutNumbering &numbering)
{
    LayoutOperations::ScanChange scan;
    scan.changed = fraFoglio->scanChanged();
    if (scan.changed)
        scan.image = fraFoglio->scan();
    LayoutOperations::NumberingChange numbers;
    numbers.changed = numbering != numbering_;
    numbers.numbered = numbering.numbered;
    numbers.places = numbering.places;
    const LayoutOperations::Result stored = LayoutOperations::storeLayout(layout, scan, numbers);
    if (stored.outcome != LayoutOperations::Outcome::Done)
        return false;
    layout.indice = stored.key;
    return true;
}

void frmImpostazioneModuli::showHelp()
{
    prompt().showHelp(HelpFiles::forCurrentLanguage(), HelpFiles::Context, 5);
}

QStringList frmImpostazioneModuli::values() const
{
    QStringList all = boxes_->values();
    all.append(QString::number(unit_));
    all.append(QString::number(fraFoglio->scanChanged()) + fraFoglio->typedWidthText());
    return all;
}

void frmImpostazioneModuli::reject()
{
    if (values() != opened_ && showMessage(Texts::get(Text::ValoriNonConfermati), MsgTitle::Program,
                                           MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo) != MsgAnswer::Yes)
        return;
    done(Rejected);
}

void frmImpostazioneModuli::showEvent(QShowEvent *event)
{
    // The fields' true size is known once they are polished for the screen:
    // the window then takes the whole of them, or as much as the screen
    // allows, the fields scrolling up and down only (room is kept for the
    // scroll bar, so that nothing is hidden at the right).
    if (!sized_) {
        sized_ = true;
        auto *scroll = findChild<QScrollArea *>(QStringLiteral("scrFields"));
        const QSize fields = scroll->widget()->sizeHint();
        const int bar = scroll->verticalScrollBar()->sizeHint().width();
        // The sheet stands beside the fields when the screen has room for
        // both, taking what the fields leave; on a narrower screen it goes
        // below them, scrolling with them.
        const int screenWidth = screen() ? screen()->availableGeometry().width() : 0;
        const int beside = fields.width() + bar + 4 + fraFoglio->minimumSizeHint().width() + 32;
        int width = fields.width() + bar + 4;
        int height = fields.height();
        if (screenWidth > 0 && beside > screenWidth) {
            auto *below = static_cast<QVBoxLayout *>(scroll->widget()->layout());
            fraFoglio->setFixedHeight(SheetViewBelowHeight);
            below->addWidget(fraFoglio);
            height += SheetViewBelowHeight;
        } else {
            scroll->setMinimumWidth(width);
            width += std::min(fraFoglio->sizeHint().width(), SheetViewWidth) + 12;
        }
        resize(width, height + cmdConferma->sizeHint().height() + 16 + layout()->menuBar()->sizeHint().height());
        CentreWindow(this);
    }
    QDialog::showEvent(event);
}

void frmImpostazioneModuli::done(int result)
{
    closing_ = true;
    QDialog::done(result);
}

bool frmImpostazioneModuli::eventFilter(QObject *watched, QEvent *event)
{
    // The field whose box the user is in is the one the sheet's keys move.
    if (event->type() == QEvent::FocusIn) {
        if (const std::optional<LayoutField> field = boxes_->fieldOf(watched))
            fraFoglio->canvas()->setSelectedField(*field);
        // A place of the number that prints nowhere has no box to move: the
        // field chosen before stays chosen.
        else if (const std::optional<NumberField> place = boxes_->numberPlaceOf(watched);
                 place && boxes_->drawnNumber(*place))
            fraFoglio->canvas()->setSelectedNumberPlace(*place);
    }
    if (LeavingBox::isLeave(event) && !checkingBox_ && !closing_)
        LeavingBox::check(event, [this, watched] { leaveBox(static_cast<QLineEdit *>(watched)); });
    return QDialog::eventFilter(watched, event);
}

void frmImpostazioneModuli::leaveBox(QLineEdit *box)
{
    const QString text = box->text().trimmed();
    if (IsAllDigits(text))
        return;
    // The focus goes back to the box; the box it was moving to is not checked on the way.
    checkingBox_ = true;
    showMessage(Texts::get(Text::FormatoErrato), MsgTitle::Program, MsgIcon::Exclamation);
    box->setFocus();
    checkingBox_ = false;
}

void OpenLayoutEditor(qint32 key, const QString &description, LayoutDescriptionDialog &caller)
{
    frmImpostazioneModuli editor(key, description, &caller);
    QObject::connect(&editor, &frmImpostazioneModuli::layoutStored, &caller, &LayoutDescriptionDialog::layoutStored);
    editor.exec();
}
