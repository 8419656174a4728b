#include "layouts/ui/frmImpostazioneModuli.h"

#include "archive/ArchiveConnection.h"
#include "archive/StoredValue.h"
#include "layouts/LayoutImageStore.h"
#include "layouts/LayoutLookup.h"
#include "layouts/LayoutOperations.h"
#include "layouts/ui/LayoutDescriptionDialog.h"
#include "layouts/ui/LayoutSampleDrawing.h"
#include "layouts/ui/LayoutSheetView.h"
#include "shell/AppState.h"
#include "shell/Digits.h"
#include "shell/HelpFiles.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/FontSizes.h"
#include "shell/ui/LeavingBox.h"
#include "shell/ui/Mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>
#include <type_traits>

namespace {

const QColor DarkBlue(0x00, 0x00, 0x80);
const QColor DarkRed(0x80, 0x00, 0x00);
const QColor Purple(0x80, 0x00, 0x80);
const QColor Green(0x00, 0x80, 0x00);
const QColor Olive(0x80, 0x80, 0x00);

// Digits a box takes: as many as its column holds whatever they are (9999 fits
// a 16-bit column, 99999 does not; 999999999 fits a 32-bit one).
constexpr int ShortColumnDigits = 4;
constexpr int LongColumnDigits = 9;

constexpr double MillimetresPerLine = 2.12;

// The sheet beside the boxes when the screen has room: a 300 mm sheet at the
// first zoom, with its scroll bar.
constexpr int SheetViewWidth = 640;
// Below the boxes, on a screen too narrow for it beside them.
constexpr int SheetViewBelowHeight = 340;

struct FieldNames {
    LayoutField field;
    const char *frame;
    const char *box; // the boxes are this followed by X, Y and Larghezza
    bool counterfoil;
};

// The frames in the window's order, which is also the order of the messages.
constexpr FieldNames FieldOrder[] = {
    {LayoutField::Citta, "fraCittà", "txtCittà", false},
    {LayoutField::Data, "fraData", "txtData", false},
    {LayoutField::Anno, "fraAnno", "txtAnno", false},
    {LayoutField::Importo, "fraImpo", "txtImporto", false},
    {LayoutField::ImportoLettere, "fraImportoLettere", "txtImportoLettere", false},
    {LayoutField::Intestazione, "fraIntestazione", "txtIntestazione", false},
    {LayoutField::Firma, "fraFirma", "txtFirma", false},
    {LayoutField::BisData, "fraBisData", "txtBisData", true},
    {LayoutField::BisIntestazione, "fraBisIntestazione", "txtBisIntestazione", true},
    {LayoutField::BisImporto, "fraBisImporto", "txtBisImporto", true},
    {LayoutField::BisCausa, "fraCausale", "txtCausale", true},
};

void paintText(QWidget *w, const QColor &colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    w->setPalette(pal);
}

QGroupBox *frame(QWidget *parent, const QString &name, const QColor &colour)
{
    auto *box = new QGroupBox(parent);
    box->setObjectName(name);
    paintText(box, colour);
    return box;
}

// Labels inside a coloured frame keep the ordinary text colour: only the caption is coloured.
QLabel *plainLabel(QWidget *parent, const QString &text = {})
{
    auto *label = new QLabel(text, parent);
    paintText(label, QApplication::palette().color(QPalette::WindowText));
    return label;
}

QLineEdit *lengthBox(QWidget *parent, const QString &name, int digits)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(digits);
    // Room for the digits usually typed, in whatever font size.
    const int shown = digits == ShortColumnDigits ? 5 : 6;
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(shown, u'0')) + 14);
    return box;
}

QAction *action(QObject *parent, const char *name)
{
    auto *a = new QAction(parent);
    a->setObjectName(QString::fromUtf8(name));
    return a;
}

// Writes a number into a box. A number the program did not type there (one
// stored by another program, or a converted length) may have more digits than
// the box takes from the keyboard; it is shown whole, and confirmation still
// refuses what the column cannot hold.
void showNumber(QLineEdit *box, qint64 value)
{
    const QString text = QString::number(value);
    box->setMaxLength(std::max<int>(box->maxLength(), static_cast<int>(text.size())));
    box->setText(text);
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
    for (QLineEdit *b : boxesInOrder())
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

    fraDatiGenerali = frame(this, QStringLiteral("fraDatiGenerali"), Purple);
    lblNumeroAssegni = plainLabel(fraDatiGenerali);
    lblAltezzaAssegno = plainLabel(fraDatiGenerali);
    lblRigheIniziali = plainLabel(fraDatiGenerali);
    txtNumeroAssegni = lengthBox(fraDatiGenerali, QStringLiteral("txtNumeroAssegni"), ShortColumnDigits);
    txtaltezzaAssegno = lengthBox(fraDatiGenerali, QStringLiteral("txtaltezzaAssegno"), ShortColumnDigits);
    txtRigheIniziali = lengthBox(fraDatiGenerali, QStringLiteral("txtRigheIniziali"), ShortColumnDigits);
    auto *general = new QGridLayout(fraDatiGenerali);
    general->addWidget(lblNumeroAssegni, 0, 0);
    general->addWidget(txtNumeroAssegni, 0, 1);
    general->addWidget(lblAltezzaAssegno, 1, 0);
    general->addWidget(txtaltezzaAssegno, 1, 1);
    general->addWidget(lblRigheIniziali, 2, 0);
    general->addWidget(txtRigheIniziali, 2, 1);

    for (const FieldNames &names : FieldOrder) {
        FieldFrame &f = fields_[static_cast<int>(names.field)];
        f.frame = frame(this, QString::fromUtf8(names.frame), names.counterfoil ? DarkRed : DarkBlue);
        const QString prefix = QString::fromUtf8(names.box);
        f.boxes = {lengthBox(f.frame, prefix + u'X', LongColumnDigits),
                   lengthBox(f.frame, prefix + u'Y', LongColumnDigits),
                   lengthBox(f.frame, prefix + QStringLiteral("Larghezza"), LongColumnDigits)};
        f.labels = {plainLabel(f.frame, QStringLiteral("X:")), plainLabel(f.frame, QStringLiteral("Y:")),
                    plainLabel(f.frame)};
        auto *grid = new QGridLayout(f.frame);
        grid->setHorizontalSpacing(4);
        grid->addWidget(f.labels[X], 0, 0);
        grid->addWidget(f.boxes[X], 0, 1);
        grid->addWidget(f.labels[Y], 0, 2, Qt::AlignRight);
        grid->addWidget(f.boxes[Y], 0, 3);
        grid->addWidget(f.labels[Width], 1, 0, 1, 3);
        grid->addWidget(f.boxes[Width], 1, 3);
    }

    QGroupBox *year = fields_[static_cast<int>(LayoutField::Anno)].frame;
    optDue = new QRadioButton(year);
    optDue->setObjectName(QStringLiteral("optDue"));
    optQuattro = new QRadioButton(year);
    optQuattro->setObjectName(QStringLiteral("optQuattro"));
    auto *yearGroup = new QButtonGroup(this);
    yearGroup->addButton(optDue);
    yearGroup->addButton(optQuattro);
    auto *yearGrid = static_cast<QGridLayout *>(year->layout());
    yearGrid->setColumnMinimumWidth(4, 12);
    yearGrid->addWidget(optDue, 0, 5);
    yearGrid->addWidget(optQuattro, 1, 5);

    // After the boxes, so that Tab reaches the sheet when it leaves them.
    fraFoglio = new LayoutSheetView(this);

    lblUnitaMisura = new QLabel(this);
    lblUnitaMisura->setObjectName(QStringLiteral("lblUnitàMisura"));
    QFont bold = lblUnitaMisura->font();
    bold.setBold(true);
    lblUnitaMisura->setFont(bold);
    paintText(lblUnitaMisura, Green);
    cmdConferma = new QPushButton(this);
    cmdConferma->setObjectName(QStringLiteral("cmdConferma"));
    cmdConferma->setFont(bold);
    QPalette olive = cmdConferma->palette();
    olive.setColor(QPalette::Button, Olive);
    cmdConferma->setPalette(olive);
    cmdAnnulla = new QPushButton(this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAnnulla->setFont(bold);
    // Return in a box must not store the layout behind the user's back.
    for (QPushButton *b : {cmdConferma, cmdAnnulla}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(FontSizes::buttonWidth(b));
    }

    const auto frameOf = [this](LayoutField f) { return fields_[static_cast<int>(f)].frame; };
    const auto row = [&](std::initializer_list<LayoutField> list) {
        auto *r = new QHBoxLayout;
        for (LayoutField f : list)
            r->addWidget(frameOf(f));
        r->addStretch();
        return r;
    };
    auto *top = new QHBoxLayout;
    top->addWidget(picDisegno, 0, Qt::AlignTop);
    top->addWidget(fraDatiGenerali, 1, Qt::AlignTop);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblUnitaMisura);
    bottom->addStretch();
    bottom->addWidget(cmdConferma);
    bottom->addWidget(cmdAnnulla);

    // The title, the drawing and the frames scroll when the screen is too small
    // for them (a large font); the unit and the buttons stay in sight below.
    auto *body = new QWidget;
    auto *fields = new QVBoxLayout(body);
    fields->setContentsMargins(8, 4, 8, 0);
    fields->addWidget(lblTitolo);
    fields->addLayout(top);
    fields->addLayout(row({LayoutField::Citta, LayoutField::Data, LayoutField::Anno}));
    fields->addLayout(
        row({LayoutField::Importo, LayoutField::ImportoLettere, LayoutField::Intestazione, LayoutField::Firma}));
    fields->addLayout(
        row({LayoutField::BisData, LayoutField::BisIntestazione, LayoutField::BisImporto, LayoutField::BisCausa}));
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrFields"));
    // The fields inside take the keys; the area only scrolls them into sight.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    bottom->setContentsMargins(8, 0, 8, 8);

    // The numeric boxes on the left, the sheet they place the fields on at the right.
    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(scroll);
    columns->addWidget(fraFoglio, 1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(columns, 1);
    outer->addLayout(bottom);

    // The boxes are visited in the order of the window, as the user reads it.
    const QList<QLineEdit *> boxes = boxesInOrder();
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        boxes[i]->installEventFilter(this);
        if (i > 0)
            setTabOrder(boxes[i - 1], boxes[i]);
    }
    // The year's two options stand right of its boxes, before the next row.
    setTabOrder(box(LayoutField::Anno, Width), optDue);
    setTabOrder(optDue, optQuattro);

    connect(cmdConferma, &QPushButton::clicked, this, &frmImpostazioneModuli::confirm);
    // Annulla and Fine leave at once, unasked, and check no box on the way.
    LeavingBox::markLeaveOnly(cmdAnnulla);
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { done(Rejected); });
    connectSheet();
}

void frmImpostazioneModuli::connectSheet()
{
    LayoutSheetCanvas *canvas = fraFoglio->canvas();
    for (QLineEdit *b : {txtNumeroAssegni, txtaltezzaAssegno, txtRigheIniziali})
        connect(b, &QLineEdit::textChanged, this, &frmImpostazioneModuli::showSheetSize);
    for (int i = 0; i < LayoutFieldCount; ++i)
        for (QLineEdit *b : fields_[i].boxes)
            connect(b, &QLineEdit::textChanged, this, [this, i] { showFieldOnSheet(static_cast<LayoutField>(i)); });
    // What the user does on the sheet shows at once in the boxes; only the
    // values the drag changed are written.
    connect(canvas, &LayoutSheetCanvas::fieldMoved, this, [this](LayoutField f, qint32 x, qint32 y) {
        showNumber(box(f, X), x);
        showNumber(box(f, Y), y);
    });
    connect(canvas, &LayoutSheetCanvas::fieldWidened, this,
            [this](LayoutField f, qint32 width) { showNumber(box(f, Width), width); });
    showSheetSize();
    for (int i = 0; i < LayoutFieldCount; ++i)
        showFieldOnSheet(static_cast<LayoutField>(i));
}

namespace {

// A box's value for the drawing: empty is 0, as confirmation stores it; a
// text that is no length leaves the field out.
std::optional<qint32> drawnValue(const QLineEdit *b)
{
    const QString text = b->text().trimmed();
    if (text.isEmpty())
        return 0;
    const std::optional<qint64> value = ReadWholeNumber(text, 0, StoredValue::LongMax);
    return value ? std::optional<qint32>(static_cast<qint32>(*value)) : std::nullopt;
}

} // namespace

void frmImpostazioneModuli::showFieldOnSheet(LayoutField field)
{
    const std::optional<qint32> x = drawnValue(box(field, X));
    const std::optional<qint32> y = drawnValue(box(field, Y));
    const std::optional<qint32> width = drawnValue(box(field, Width));
    // A field not placed yet (its three boxes empty) is not drawn.
    const bool placed = !(box(field, X)->text().trimmed().isEmpty() && box(field, Y)->text().trimmed().isEmpty() &&
                          box(field, Width)->text().trimmed().isEmpty());
    if (placed && x && y && width)
        fraFoglio->canvas()->setField(field, FieldPosition{*x, *y, *width});
    else
        fraFoglio->canvas()->setField(field, std::nullopt);
}

void frmImpostazioneModuli::showSheetSize()
{
    fraFoglio->canvas()->setSheet(drawnValue(txtRigheIniziali).value_or(0), drawnValue(txtaltezzaAssegno).value_or(0),
                                  drawnValue(txtNumeroAssegni).value_or(0));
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
    setWindowTitle(Texts::get(105));
    fraDatiGenerali->setTitle(Texts::get(106));
    const auto title = [this](LayoutField f, const QString &text) {
        fields_[static_cast<int>(f)].frame->setTitle(text);
    };
    title(LayoutField::Citta, Texts::get(107));
    title(LayoutField::Data, Texts::get(108));
    title(LayoutField::Anno, Texts::get(109));
    title(LayoutField::Importo, Texts::get(110));
    title(LayoutField::ImportoLettere, Texts::get(111));
    title(LayoutField::Intestazione, Texts::get(112));
    title(LayoutField::Firma, Texts::get(113));
    title(LayoutField::BisData, Texts::get(114));
    title(LayoutField::BisImporto, Texts::get(115));
    title(LayoutField::BisIntestazione, Texts::get(116));
    title(LayoutField::BisCausa, Texts::get(117));
    lblNumeroAssegni->setText(Texts::get(118));
    lblAltezzaAssegno->setText(Texts::get(119));
    lblRigheIniziali->setText(Texts::get(120));
    for (const FieldFrame &f : fields_)
        f.labels[Width]->setText(Texts::get(121));
    optDue->setText(Texts::get(122));
    optQuattro->setText(Texts::get(123));
    cmdConferma->setText(Texts::get(4));
    cmdAnnulla->setText(Texts::get(5));
    mnuFileMisura->setText(Texts::get(124));
    mnuFileFine->setText(Texts::get(12));
    mnuManuale->setText(Texts::get(857));
    picDisegno->localise();
    fraFoglio->localise();
    Mnemonics::assign(this);

    const auto field = [this](LayoutField f, Coordinate c) { return box(f, c); };
    required_ = {
        {txtNumeroAssegni, Texts::get(133)},
        {txtaltezzaAssegno, Texts::get(134)},
        {txtRigheIniziali, Texts::get(135)},
        {field(LayoutField::Citta, X), Texts::get(136)},
        {field(LayoutField::Citta, Y), Texts::get(137)},
        {field(LayoutField::Citta, Width), Texts::get(138)},
        {field(LayoutField::Data, X), Texts::get(139)},
        {field(LayoutField::Data, Y), Texts::get(140)},
        {field(LayoutField::Data, Width), Texts::get(141)},
        {field(LayoutField::Anno, X), Texts::get(142)},
        {field(LayoutField::Anno, Y), Texts::get(143)},
        {field(LayoutField::Anno, Width), Texts::get(144)},
        {field(LayoutField::Importo, X), Texts::get(145)},
        {field(LayoutField::Importo, Y), Texts::get(146)},
        {field(LayoutField::Importo, Width), Texts::get(147)},
        {field(LayoutField::ImportoLettere, X), Texts::get(148)},
        {field(LayoutField::ImportoLettere, Y), Texts::get(149)},
        {field(LayoutField::ImportoLettere, Width), Texts::get(150)},
        {field(LayoutField::Intestazione, X), Texts::get(151)},
        {field(LayoutField::Intestazione, Y), Texts::get(152)},
        {field(LayoutField::Intestazione, Width), Texts::get(153)},
    };
}

QLineEdit *frmImpostazioneModuli::box(LayoutField field, Coordinate coordinate) const
{
    return fields_[static_cast<int>(field)].boxes[coordinate];
}

QList<QLineEdit *> frmImpostazioneModuli::boxesInOrder() const
{
    QList<QLineEdit *> boxes{txtNumeroAssegni, txtaltezzaAssegno, txtRigheIniziali};
    for (const FieldNames &names : FieldOrder)
        for (QLineEdit *b : fields_[static_cast<int>(names.field)].boxes)
            boxes.append(b);
    return boxes;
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
    const StoreResult<LayoutRecord> loaded = LoadLayout(key_);
    if (!loaded.isDone()) {
        unit_ = Millimetres;
        showUnit();
        return;
    }
    const LayoutRecord &layout = loaded.value();
    showNumber(txtNumeroAssegni, layout.numeroAssegni);
    showNumber(txtaltezzaAssegno, layout.altezzaAssegno);
    showNumber(txtRigheIniziali, layout.pretestata);
    for (int i = 0; i < LayoutFieldCount; ++i) {
        showNumber(fields_[i].boxes[X], layout.fields[i].x);
        showNumber(fields_[i].boxes[Y], layout.fields[i].y);
        showNumber(fields_[i].boxes[Width], layout.fields[i].width);
    }
    (layout.tipoAnno == 2 ? optDue : optQuattro)->setChecked(true);
    unit_ = layout.unitaMisura == u'0' ? Millimetres : Lines;
    mnuFileMisuraMM->setChecked(unit_ == Millimetres);
    mnuFileMisuraLine->setChecked(unit_ == Lines);
    showUnit();
    loadScan();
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
            showMessage(Texts::get(984), MsgTitle::Program, MsgIcon::Exclamation);
    }
    fraFoglio->showStoredScan(image);
}

void frmImpostazioneModuli::showUnit()
{
    fraFoglio->canvas()->setUnitMillimetres(unit_ == Millimetres ? 1.0 : MillimetresPerLine);
    lblUnitaMisura->setText(Texts::get(132) + u' ' +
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
    QList<QLineEdit *> boxes = boxesInOrder();
    boxes.removeOne(txtNumeroAssegni); // a count, not a length
    for (QLineEdit *b : boxes) {
        const std::optional<qint64> value = ReadWholeNumber(b->text().trimmed(), 0, StoredValue::IntegerMax);
        if (!value)
            continue;
        const double result = std::round(double(*value) * factor);
        // A length the box's column cannot hold is left as it was.
        if (result < StoredValue::IntegerMin || result > StoredValue::IntegerMax)
            continue;
        showNumber(b, static_cast<qint64>(result));
    }
}

bool frmImpostazioneModuli::CheckRequiredFields()
{
    for (const auto &[b, message] : required_) {
        if (b->text().trimmed().isEmpty()) {
            showMessage(message, MsgTitle::Program, MsgIcon::Exclamation);
            b->setFocus();
            return false;
        }
    }
    return true;
}

bool frmImpostazioneModuli::readValues(LayoutRecord &layout)
{
    // Reads one box into `out`: empty counts as 0 (only the optional boxes can
    // still be empty here); anything but digits, or a number the column cannot
    // hold, is refused.
    const auto read = [](QLineEdit *b, qint64 max, auto &out) {
        const QString text = b->text().trimmed();
        // Digits alone: "+7" and "-80" are no lengths.
        const std::optional<qint64> value = text.isEmpty() ? std::optional<qint64>(0) : ReadWholeNumber(text, 0, max);
        if (!value) {
            showMessage(Texts::get(25), MsgTitle::Program, MsgIcon::Exclamation);
            b->setFocus();
            return false;
        }
        out = static_cast<std::remove_reference_t<decltype(out)>>(*value);
        return true;
    };
    // The columns' own ranges: Integer for the general data, Long for the fields.
    using StoredValue::IntegerMax;
    using StoredValue::LongMax;
    if (!read(txtNumeroAssegni, IntegerMax, layout.numeroAssegni) ||
        !read(txtaltezzaAssegno, IntegerMax, layout.altezzaAssegno) ||
        !read(txtRigheIniziali, IntegerMax, layout.pretestata))
        return false;
    // The fields in the order of the window, so that the box named is the first wrong one.
    for (const FieldNames &names : FieldOrder) {
        const FieldFrame &f = fields_[static_cast<int>(names.field)];
        FieldPosition &p = layout.field(names.field);
        if (!read(f.boxes[X], LongMax, p.x) || !read(f.boxes[Y], LongMax, p.y) ||
            !read(f.boxes[Width], LongMax, p.width))
            return false;
    }
    return true;
}

void frmImpostazioneModuli::confirm()
{
    if (!CheckRequiredFields())
        return;
    LayoutRecord layout;
    if (!readValues(layout))
        return;
    layout.indice = key_;
    layout.descrizione = lblTitolo->text().trimmed();
    layout.tipoAnno = optDue->isChecked() ? 2 : 4;
    layout.unitaMisura = QString::number(unit_);
    if (!fraFoglio->checkScanWidth() || !store(layout))
        return;
    Q_EMIT layoutStored(layout.descrizione, key_ == 0);
    accept();
}

bool frmImpostazioneModuli::store(LayoutRecord &layout)
{
    LayoutOperations::ScanChange scan;
    scan.changed = fraFoglio->scanChanged();
    if (scan.changed)
        scan.image = fraFoglio->scan();
    const LayoutOperations::Result stored = LayoutOperations::StoreLayout(layout, scan);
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
    QStringList all;
    for (const QLineEdit *b : boxesInOrder()) // 36 boxes
        all.append(b->text());
    all.append(QString::number(optDue->isChecked()) + QString::number(optQuattro->isChecked()));
    all.append(QString::number(unit_));
    all.append(QString::number(fraFoglio->scanChanged()) + fraFoglio->typedWidthText());
    return all;
}

void frmImpostazioneModuli::reject()
{
    if (values() != opened_ && showMessage(Texts::get(911), MsgTitle::Program, MsgIcon::Exclamation,
                                           MsgButtons::YesNoDefaultNo) != MsgAnswer::Yes)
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
    if (event->type() == QEvent::FocusIn)
        for (int i = 0; i < LayoutFieldCount; ++i)
            if (std::find(fields_[i].boxes.begin(), fields_[i].boxes.end(), watched) != fields_[i].boxes.end())
                fraFoglio->canvas()->setSelectedField(static_cast<LayoutField>(i));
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
    showMessage(Texts::get(25), MsgTitle::Program, MsgIcon::Exclamation);
    box->setFocus();
    checkingBox_ = false;
}

void OpenLayoutEditor(qint32 key, const QString &description, LayoutDescriptionDialog &caller)
{
    frmImpostazioneModuli editor(key, description, &caller);
    QObject::connect(&editor, &frmImpostazioneModuli::layoutStored, &caller, &LayoutDescriptionDialog::layoutStored);
    editor.exec();
}
