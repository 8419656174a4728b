/*
 * Builds the boxes in which a layout's numbers are edited and converts between their text and
 * LayoutRecord or LayoutNumbering. The FieldOrder table drives the frames, captions, messages and
 * reading order, while fields_ and numberFrames_ are indexed by enum value. The boxes themselves
 * hold the state: the show methods write into them, the drawn methods read them leniently for the
 * picture, and readLayout and readNumbering read them strictly for storing. localise() has to run
 * before checkRequired(), because it fills the list of required boxes. Changes of text are
 * signalled by field, by number place or for the sheet as a whole.
 */
#include "layouts/ui/LayoutFieldBoxes.h"

#include "archive/StoredValue.h"
#include "shell/Digits.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <optional>
#include <type_traits>

namespace {

// Blue marks the fields on the check, red those on the counterfoil and purple the general data.
const QColor DarkBlue(0x00, 0x00, 0x80);
const QColor DarkRed(0x80, 0x00, 0x00);
const QColor Purple(0x80, 0x00, 0x80);

// Digits a box takes: as many as its column holds whatever they are (9999 fits
// a 16-bit column, 99999 does not; 999999999 fits a 32-bit one).
constexpr int ShortColumnDigits = 4;
constexpr int LongColumnDigits = 9;

// What is fixed about one field. The names are UTF-8 because some have accents, so they go through
// fromUtf8; captions and messages are Text keys, looked up in localise() and not when the frame is
// built.
struct FieldFacts {
    LayoutField field;
    const char *frame;
    const char *box; // the boxes are this followed by X, Y and Larghezza
    bool counterfoil;
    Text title;
    // The messages naming an empty X, Y or width box, in that order; none for
    // a field that may be left out.
    std::optional<std::array<Text, 3>> emptyMessages;
};

// The frames in the window's order, which is also the order of the messages.
constexpr FieldFacts FieldOrder[] = {
    {LayoutField::Citta,
     "fraCittà",
     "txtCittà",
     false,
     Text::CampoCitta,
     {{Text::InserireCoordinataXCitta, Text::InserireCoordinataYCitta, Text::InserireLarghezzaCitta}}},
    {LayoutField::Data,
     "fraData",
     "txtData",
     false,
     Text::CampoData,
     {{Text::InserireCoordinataXData, Text::InserireCoordinataYData, Text::InserireLarghezzaData}}},
    {LayoutField::Anno,
     "fraAnno",
     "txtAnno",
     false,
     Text::CampoAnno,
     {{Text::InserireCoordinataXAnno, Text::InserireCoordinataYAnno, Text::InserireLarghezzaAnno}}},
    {LayoutField::Importo,
     "fraImpo",
     "txtImporto",
     false,
     Text::CampoImporto,
     {{Text::InserireCoordinataXImporto, Text::InserireCoordinataYImporto, Text::InserireLarghezzaImporto}}},
    {LayoutField::ImportoLettere,
     "fraImportoLettere",
     "txtImportoLettere",
     false,
     Text::CampoImportoLettere,
     {{Text::InserireCoordinataXImportoLettere, Text::InserireCoordinataYImportoLettere,
       Text::InserireLarghezzaImportoLettere}}},
    {LayoutField::Intestazione,
     "fraIntestazione",
     "txtIntestazione",
     false,
     Text::CampoIntestazione,
     {{Text::InserireCoordinataXIntestazione, Text::InserireCoordinataYIntestazione,
       Text::InserireLarghezzaIntestazione}}},
    {LayoutField::Firma, "fraFirma", "txtFirma", false, Text::CampoFirma, std::nullopt},
    {LayoutField::BisData, "fraBisData", "txtBisData", true, Text::CampoDataMatrice, std::nullopt},
    {LayoutField::BisIntestazione, "fraBisIntestazione", "txtBisIntestazione", true, Text::CampoIntestazioneMatrice,
     std::nullopt},
    {LayoutField::BisImporto, "fraBisImporto", "txtBisImporto", true, Text::CampoImportoMatrice, std::nullopt},
    {LayoutField::BisCausa, "fraCausale", "txtCausale", true, Text::CampoCausale, std::nullopt},
};

// The colour is set in the palette, which child widgets inherit; plainLabel exists to undo that
// for the labels inside.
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

// Creates a box that accepts at most `digits` characters from the keyboard. The limit is only a
// first one: showNumber raises it when a longer number has to be displayed.
QLineEdit *lengthBox(QWidget *parent, const QString &name, int digits)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(digits);
    // Room for the digits usually typed, in whatever font size.
    const int shown = digits == ShortColumnDigits ? 5 : 6;
    // Gives 4-digit boxes the width of five zeros and 9-digit boxes that of six, plus 14 pixels
    // for border and margins. A longer number scrolls inside the box.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(shown, u'0')) + 14);
    return box;
}

// Writes a number into a box. A number the program did not type there (one
// stored by another program, or a converted length) may have more digits than
// the box takes from the keyboard; it is shown whole, and confirmation still
// refuses what the column cannot hold.
void showNumber(QLineEdit *box, qint64 value)
{
    // setText cuts a text off at the maximum length, so the limit is raised first: 12340 in a box
    // of 4 digits would otherwise appear as 1234. The limit is not lowered again afterwards. A
    // changed text emits textChanged, so showing a number also sets off the change signals of this
    // widget.
    const QString text = QString::number(value);
    box->setMaxLength(std::max<int>(box->maxLength(), static_cast<int>(text.size())));
    box->setText(text);
}

// A box's value for the drawing: empty is 0, as confirmation stores it; a
// text that is no length leaves the field out.
std::optional<qint32> drawnValue(const QLineEdit *b)
{
    const QString text = b->text().trimmed();
    if (text.isEmpty())
        return 0;
    // Bounded by the range of a Long column, so the cast to 32 bits below loses nothing.
    const std::optional<qint64> value = readWholeNumber(text, 0, StoredValue::LongMax);
    return value ? std::optional<qint32>(static_cast<qint32>(*value)) : std::nullopt;
}

// Reads one box into `out`: empty counts as 0 (only the optional boxes can
// still be empty here); anything but digits, or a number the column cannot
// hold, is refused.
template <typename T> bool readBox(QLineEdit *b, qint64 max, T &out)
{
    const QString text = b->text().trimmed();
    // Digits alone: "+7" and "-80" are no lengths.
    const std::optional<qint64> value = text.isEmpty() ? std::optional<qint64>(0) : readWholeNumber(text, 0, max);
    // On a refusal the user gets the message, the focus goes to the box at fault and `out` keeps
    // its old value.
    if (!value) {
        showMessage(Texts::get(Text::FormatoErrato), MsgTitle::Program, MsgIcon::Exclamation);
        b->setFocus();
        return false;
    }
    // Callers pair `max` with the type of `out`, IntegerMax with 16-bit members and LongMax with
    // 32-bit ones; that pairing is what keeps this cast from truncating.
    out = static_cast<T>(*value);
    return true;
}

} // namespace

// Starts from the widget's own palette and replaces one role, so its other colours stay as they
// are.
void paintText(QWidget *w, const QColor &colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    w->setPalette(pal);
}

// Creates the widgets, arranges them, sets the tab order and connects the signals, in that order,
// since the later steps use pointers the earlier ones fill. Captions stay empty until localise().
// The drawing is placed in this widget's layout, which makes it a child of this widget.
LayoutFieldBoxes::LayoutFieldBoxes(QWidget *drawing, QWidget *parent)
    : QWidget(parent)
{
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

    // The slot is the enum value and not the position in FieldOrder, so the table can follow the
    // window while lookups stay direct. Every LayoutField needs an entry here, or its slot would
    // have no widgets.
    for (const FieldFacts &facts : FieldOrder)
        fields_[static_cast<int>(facts.field)] =
            fieldFrame(QString::fromUtf8(facts.frame), QString::fromUtf8(facts.box), facts.counterfoil);

    QGroupBox *year = fields_[static_cast<int>(LayoutField::Anno)].frame;
    optDue = new QRadioButton(year);
    optDue->setObjectName(QStringLiteral("optDue"));
    optQuattro = new QRadioButton(year);
    optQuattro->setObjectName(QStringLiteral("optQuattro"));
    // Makes the two options exclusive, so showLayout can check one and leave the clearing of the
    // other to Qt.
    auto *yearGroup = new QButtonGroup(this);
    yearGroup->addButton(optDue);
    yearGroup->addButton(optQuattro);
    // The cast holds because fieldFrame gives each frame a QGridLayout. Its labels and boxes take
    // columns 0 to 3; column 4 becomes a gap of 12 pixels and column 5 holds the options.
    auto *yearGrid = static_cast<QGridLayout *>(year->layout());
    yearGrid->setColumnMinimumWidth(4, 12);
    yearGrid->addWidget(optDue, 0, 5);
    yearGrid->addWidget(optQuattro, 1, 5);

    // Has to come before the tab order, which needs the number boxes and chkNumerati.
    QHBoxLayout *numberRow = buildNumberFrames();

    const auto frameOf = [this](LayoutField f) { return fields_[static_cast<int>(f)].frame; };
    // Lines up finished frames from left to right and ends with a stretch, so they keep to the
    // left. The lists passed below follow FieldOrder; if one is rearranged without the other, the
    // tab order and the order of messages no longer match what is seen.
    const auto row = [&](std::initializer_list<LayoutField> list) {
        auto *r = new QHBoxLayout;
        for (LayoutField f : list)
            r->addWidget(frameOf(f));
        r->addStretch(1);
        return r;
    };
    auto *top = new QHBoxLayout;
    // Stretch 0 against 1: spare width goes to the general data, and the drawing is not widened.
    top->addWidget(drawing, 0, Qt::AlignTop);
    top->addWidget(fraDatiGenerali, 1, Qt::AlignTop);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(top);
    rows->addLayout(row({LayoutField::Citta, LayoutField::Data, LayoutField::Anno}));
    rows->addLayout(
        row({LayoutField::Importo, LayoutField::ImportoLettere, LayoutField::Intestazione, LayoutField::Firma}));
    rows->addLayout(
        row({LayoutField::BisData, LayoutField::BisIntestazione, LayoutField::BisImporto, LayoutField::BisCausa}));
    rows->addLayout(numberRow);

    // The boxes are visited in the order of the window, as the user reads it.
    const QList<QLineEdit *> boxes = boxesInOrder();
    for (qsizetype i = 1; i < boxes.size(); ++i)
        setTabOrder(boxes[i - 1], boxes[i]);
    // The year's two options stand right of its boxes, before the next row.
    setTabOrder(box(LayoutField::Anno, Width), optDue);
    // Extends the insertion: the chain now runs from the year's width box through both options and
    // on to the first box of Importo.
    setTabOrder(optDue, optQuattro);
    // Whether the checks are numbered comes right of the number's boxes on the check.
    setTabOrder(numberBox(NumberField::Check, Width), chkNumerati);
    setTabOrder(chkNumerati, numberBox(NumberField::Counterfoil, X));

    // These three concern the sheet as a whole, so they share one signal without an argument.
    for (QLineEdit *b : {txtNumeroAssegni, txtaltezzaAssegno, txtRigheIniziali})
        connect(b, &QLineEdit::textChanged, this, &LayoutFieldBoxes::sheetChanged);
    // The index is captured by value, so each connection keeps the field it was made for after the
    // loop has ended.
    for (int i = 0; i < LayoutFieldCount; ++i)
        for (QLineEdit *b : fields_[i].boxes)
            connect(b, &QLineEdit::textChanged, this, [this, i] { Q_EMIT fieldChanged(static_cast<LayoutField>(i)); });
    for (int i = 0; i < NumberFieldCount; ++i) {
        const auto changed = [this, i] { Q_EMIT numberChanged(static_cast<NumberField>(i)); };
        for (QLineEdit *b : numberFrames_[i].boxes)
            connect(b, &QLineEdit::textChanged, this, changed);
        // Connected once per number place, so one toggle emits numberChanged for the check and for
        // the counterfoil. Both are needed, as drawnNumber depends on this box for either place.
        connect(chkNumerati, &QCheckBox::toggled, this, changed);
    }
}

QHBoxLayout *LayoutFieldBoxes::buildNumberFrames()
{
    // The number's places are optional fields as the signature and the
    // counterfoil's are: three boxes each, empty or 0, 0 printing nothing.
    auto *line = new QHBoxLayout;
    // Plays the part FieldOrder plays for the ordinary fields. Box names are built from the column
    // prefix, so the names follow the numbering store.
    const struct {
        NumberField field;
        const char *frame;
        bool counterfoil;
    } names[] = {{NumberField::Check, "fraNumero", false}, {NumberField::Counterfoil, "fraBisNumero", true}};
    for (const auto &n : names) {
        FieldFrame &f = numberFrames_[static_cast<int>(n.field)];
        f = fieldFrame(QString::fromUtf8(n.frame), QStringLiteral("txt") + LayoutNumberingStore::columnPrefix(n.field),
                       n.counterfoil);
        line->addWidget(f.frame);
    }
    QGroupBox *onCheck = numberFrames_[static_cast<int>(NumberField::Check)].frame;
    chkNumerati = new QCheckBox(onCheck);
    chkNumerati->setObjectName(QStringLiteral("chkNumerati"));
    // Same arrangement as the year options: the grid comes from fieldFrame, whose columns 0 to 3
    // are in use.
    auto *grid = static_cast<QGridLayout *>(onCheck->layout());
    grid->setColumnMinimumWidth(4, 12);
    grid->addWidget(chkNumerati, 0, 5);
    // The room left goes to the stretch alone: without a stretch factor the
    // row shares it out and widens the narrower frame beyond the others.
    line->addStretch(1);
    return line;
}

// Returns plain pointers to widgets that belong to the frame through Qt's parent chain, so copying
// or dropping a FieldFrame destroys nothing.
LayoutFieldBoxes::FieldFrame LayoutFieldBoxes::fieldFrame(const QString &name, const QString &boxPrefix,
                                                          bool counterfoil)
{
    FieldFrame f;
    f.frame = frame(this, name, counterfoil ? DarkRed : DarkBlue);
    // Boxes and labels are listed as X, Y, width because they are indexed with Coordinate; another
    // order here would mix up the values silently.
    f.boxes = {lengthBox(f.frame, boxPrefix + u'X', LongColumnDigits),
               lengthBox(f.frame, boxPrefix + u'Y', LongColumnDigits),
               lengthBox(f.frame, boxPrefix + QStringLiteral("Larghezza"), LongColumnDigits)};
    f.labels = {plainLabel(f.frame, QStringLiteral("X:")), plainLabel(f.frame, QStringLiteral("Y:")),
                plainLabel(f.frame)};
    auto *grid = new QGridLayout(f.frame);
    grid->setHorizontalSpacing(4);
    grid->addWidget(f.labels[X], 0, 0);
    grid->addWidget(f.boxes[X], 0, 1);
    grid->addWidget(f.labels[Y], 0, 2, Qt::AlignRight);
    grid->addWidget(f.boxes[Y], 0, 3);
    // The width label spans the three columns to the left of its box, so the width box stands
    // directly under the Y box. Its text comes from localise().
    grid->addWidget(f.labels[Width], 1, 0, 1, 3);
    grid->addWidget(f.boxes[Width], 1, 3);
    return f;
}

// Can be called again after a change of language: each caption is set anew and the required list
// is replaced, not extended.
void LayoutFieldBoxes::localise()
{
    fraDatiGenerali->setTitle(Texts::get(Text::DatiGenerali));
    for (const FieldFacts &facts : FieldOrder)
        fields_[static_cast<int>(facts.field)].frame->setTitle(Texts::get(facts.title));
    lblNumeroAssegni->setText(Texts::get(Text::NumeroAssegniFoglio));
    lblAltezzaAssegno->setText(Texts::get(Text::AltezzaAssegno));
    lblRigheIniziali->setText(Texts::get(Text::SpazioInizialeSaltare));
    for (const FieldFrame &f : fields_)
        f.labels[Width]->setText(Texts::get(Text::Larghezza));
    numberFrames_[static_cast<int>(NumberField::Check)].frame->setTitle(Texts::get(Text::CampoNumeroAssegno));
    numberFrames_[static_cast<int>(NumberField::Counterfoil)].frame->setTitle(Texts::get(Text::CampoNumeroMatrice));
    for (const FieldFrame &f : numberFrames_)
        f.labels[Width]->setText(Texts::get(Text::Larghezza));
    chkNumerati->setText(Texts::get(Text::AssegniNumerati));
    optDue->setText(Texts::get(Text::DueCifre));
    optQuattro->setText(Texts::get(Text::QuattroCifre));

    // Holds 21 boxes once complete: these three and the X, Y and width of the six fields that have
    // messages. The signature and the counterfoil fields have none and may stay empty. The order
    // decides which empty box is reported first.
    required_ = {
        {txtNumeroAssegni, Texts::get(Text::InserireNumeroAssegni)},
        {txtaltezzaAssegno, Texts::get(Text::InserireAltezzaAssegno)},
        {txtRigheIniziali, Texts::get(Text::InserireNumeroRigheSaltare)},
    };
    for (const FieldFacts &facts : FieldOrder)
        if (facts.emptyMessages)
            for (int c = X; c <= Width; ++c)
                required_.append({box(facts.field, Coordinate(c)), Texts::get((*facts.emptyMessages)[c])});
}

QLineEdit *LayoutFieldBoxes::box(LayoutField field, Coordinate coordinate) const
{
    return fields_[static_cast<int>(field)].boxes[coordinate];
}

QLineEdit *LayoutFieldBoxes::numberBox(NumberField field, Coordinate coordinate) const
{
    return numberFrames_[static_cast<int>(field)].boxes[coordinate];
}

// The one order shared by the tab chain, rescale and values(): 3 general boxes, 11 fields of three
// boxes and 2 number places of three, 42 in all.
QList<QLineEdit *> LayoutFieldBoxes::boxesInOrder() const
{
    QList<QLineEdit *> boxes{txtNumeroAssegni, txtaltezzaAssegno, txtRigheIniziali};
    for (const FieldFacts &facts : FieldOrder)
        for (QLineEdit *b : fields_[static_cast<int>(facts.field)].boxes)
            boxes.append(b);
    for (const FieldFrame &f : numberFrames_)
        for (QLineEdit *b : f.boxes)
            boxes.append(b);
    return boxes;
}

// Finds the field by comparing pointers. Empty for the general boxes and the number boxes;
// numberPlaceOf answers for the latter.
std::optional<LayoutField> LayoutFieldBoxes::fieldOf(const QObject *box) const
{
    for (int i = 0; i < LayoutFieldCount; ++i)
        if (std::find(fields_[i].boxes.begin(), fields_[i].boxes.end(), box) != fields_[i].boxes.end())
            return static_cast<LayoutField>(i);
    return std::nullopt;
}

std::optional<NumberField> LayoutFieldBoxes::numberPlaceOf(const QObject *box) const
{
    for (int i = 0; i < NumberFieldCount; ++i)
        if (std::find(numberFrames_[i].boxes.begin(), numberFrames_[i].boxes.end(), box) !=
            numberFrames_[i].boxes.end())
            return static_cast<NumberField>(i);
    return std::nullopt;
}

// Fills each box from the record, zeros included, so an optional field stored as 0 shows three
// zeros and not empty boxes. Only a tipoAnno of 2 selects two digits; any other value selects four
// and is read back as 4. Listeners are signalled while filling is still under way.
void LayoutFieldBoxes::showLayout(const LayoutRecord &layout)
{
    showNumber(txtNumeroAssegni, layout.numeroAssegni);
    showNumber(txtaltezzaAssegno, layout.altezzaAssegno);
    showNumber(txtRigheIniziali, layout.pretestata);
    for (int i = 0; i < LayoutFieldCount; ++i) {
        showNumber(fields_[i].boxes[X], layout.fields[i].x);
        showNumber(fields_[i].boxes[Y], layout.fields[i].y);
        showNumber(fields_[i].boxes[Width], layout.fields[i].width);
    }
    (layout.tipoAnno == 2 ? optDue : optQuattro)->setChecked(true);
}

// Boxes of a skipped place are not cleared, so this expects them to be empty beforehand, as they
// are after construction.
void LayoutFieldBoxes::showNumbering(const LayoutNumbering &numbering)
{
    chkNumerati->setChecked(numbering.numbered);
    for (int i = 0; i < NumberFieldCount; ++i) {
        const FieldPosition &p = numbering.places[i];
        // A place never given stays empty, as an optional field left out.
        if (p == FieldPosition{})
            continue;
        showNumber(numberFrames_[i].boxes[X], p.x);
        showNumber(numberFrames_[i].boxes[Y], p.y);
        showNumber(numberFrames_[i].boxes[Width], p.width);
    }
}

// Each box signals on its own: when both coordinates change, a listener is first told while X is
// new and Y still old, and then again with both new.
void LayoutFieldBoxes::showMoved(LayoutField field, qint32 x, qint32 y)
{
    showNumber(box(field, X), x);
    showNumber(box(field, Y), y);
}

void LayoutFieldBoxes::showWidened(LayoutField field, qint32 width)
{
    showNumber(box(field, Width), width);
}

// The counterpart of showMoved for a number place, with the same two separate signals.
void LayoutFieldBoxes::showNumberMoved(NumberField place, qint32 x, qint32 y)
{
    showNumber(numberBox(place, X), x);
    showNumber(numberBox(place, Y), y);
}

void LayoutFieldBoxes::showNumberWidened(NumberField place, qint32 width)
{
    showNumber(numberBox(place, Width), width);
}

// Belongs before readLayout, which would take an empty required box as 0 without complaint. Stops
// at the first empty box, so one message appears at a time; spaces alone count as empty.
bool LayoutFieldBoxes::checkRequired()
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

// Writes into the record as it goes, so after a false some members are new and others old and the
// record should not be stored. Members without a box here, such as the description and the unit,
// are left untouched.
bool LayoutFieldBoxes::readLayout(LayoutRecord &layout)
{
    // The columns' own ranges: Integer for the general data, Long for the fields.
    using StoredValue::IntegerMax;
    using StoredValue::LongMax;
    // The || stops at the first refusal, so only one message is shown and the focus stays on that
    // box.
    if (!readBox(txtNumeroAssegni, IntegerMax, layout.numeroAssegni) ||
        !readBox(txtaltezzaAssegno, IntegerMax, layout.altezzaAssegno) ||
        !readBox(txtRigheIniziali, IntegerMax, layout.pretestata))
        return false;
    // The fields in the order of the window, so that the box named is the first wrong one.
    for (const FieldFacts &facts : FieldOrder) {
        const FieldFrame &f = fields_[static_cast<int>(facts.field)];
        FieldPosition &p = layout.field(facts.field);
        if (!readBox(f.boxes[X], LongMax, p.x) || !readBox(f.boxes[Y], LongMax, p.y) ||
            !readBox(f.boxes[Width], LongMax, p.width))
            return false;
    }
    layout.tipoAnno = optDue->isChecked() ? 2 : 4;
    return true;
}

// The places are read even when the checks are not numbered, so positions survive switching
// numbering off, and a malformed text in them is still refused. As in readLayout, a false leaves
// `numbering` partly filled.
bool LayoutFieldBoxes::readNumbering(LayoutNumbering &numbering)
{
    numbering.numbered = chkNumerati->isChecked();
    for (int i = 0; i < NumberFieldCount; ++i) {
        FieldPosition &p = numbering.places[i];
        const FieldFrame &f = numberFrames_[i];
        if (!readBox(f.boxes[X], StoredValue::LongMax, p.x) || !readBox(f.boxes[Y], StoredValue::LongMax, p.y) ||
            !readBox(f.boxes[Width], StoredValue::LongMax, p.width))
            return false;
    }
    return true;
}

// Multiplies the lengths in the boxes by `factor`, for instance when the unit changes. Only the
// displayed text changes, so nothing reaches a record until the next read.
void LayoutFieldBoxes::rescale(double factor)
{
    QList<QLineEdit *> boxes = boxesInOrder();
    boxes.removeOne(txtNumeroAssegni); // a count, not a length
    for (QLineEdit *b : boxes) {
        // Text that is no whole number, or one above IntegerMax, is passed over and keeps standing
        // as typed.
        const std::optional<qint64> value = readWholeNumber(b->text().trimmed(), 0, StoredValue::IntegerMax);
        if (!value)
            continue;
        // Rounds halves away from zero: 5 with a factor of 0.5 is 2.5 and becomes 3. Scaling back
        // by 2 then gives 6, so converting there and back need not restore the first number.
        const double result = std::round(double(*value) * factor);
        // A length the box's column cannot hold is left as it was.
        if (result < StoredValue::IntegerMin || result > StoredValue::IntegerMax)
            continue;
        // Goes through showNumber because the result may be longer than the box accepts: 1234
        // times 10 is 12340, five digits in a box of four.
        showNumber(b, static_cast<qint64>(result));
    }
}

// Lenient reading for the picture: no message and no change of focus, since it may meet a number
// that is only half typed. With X at 100 and the other two empty the place is 100, 0, 0; one box
// with an unreadable text leaves the whole field out.
std::optional<FieldPosition> LayoutFieldBoxes::drawnPlace(const FieldFrame &frame)
{
    const std::optional<qint32> x = drawnValue(frame.boxes[X]);
    const std::optional<qint32> y = drawnValue(frame.boxes[Y]);
    const std::optional<qint32> width = drawnValue(frame.boxes[Width]);
    // A field not placed yet (its three boxes empty) is not drawn.
    const bool placed = !(frame.boxes[X]->text().trimmed().isEmpty() && frame.boxes[Y]->text().trimmed().isEmpty() &&
                          frame.boxes[Width]->text().trimmed().isEmpty());
    // `placed` has to be tested as well, because three empty boxes each read as 0 and would
    // otherwise give a field at the origin.
    if (placed && x && y && width)
        return FieldPosition{*x, *y, *width};
    return std::nullopt;
}

std::optional<FieldPosition> LayoutFieldBoxes::drawnField(LayoutField field) const
{
    return drawnPlace(fields_[static_cast<int>(field)]);
}

// Stricter than drawnField: numbering must be switched on and the place must be one at which a
// number prints.
std::optional<FieldPosition> LayoutFieldBoxes::drawnNumber(NumberField place) const
{
    if (!chkNumerati->isChecked())
        return std::nullopt;
    const std::optional<FieldPosition> p = drawnPlace(numberFrames_[static_cast<int>(place)]);
    if (!p || !LayoutNumbering::printsAt(*p))
        return std::nullopt;
    return p;
}

// Empty and unreadable both give 0, so the drawing goes on while the user types. The height and
// the count follow the same rule, and callers have to cope with a 0 from them.
qint32 LayoutFieldBoxes::drawnSkip() const
{
    return drawnValue(txtRigheIniziali).value_or(0);
}

qint32 LayoutFieldBoxes::drawnHeight() const
{
    return drawnValue(txtaltezzaAssegno).value_or(0);
}

qint32 LayoutFieldBoxes::drawnCount() const
{
    return drawnValue(txtNumeroAssegni).value_or(0);
}

// A snapshot of everything the user can change here, so two of them can be compared to detect an
// edit. Texts are taken as typed, which makes 7 and 07 different.
QStringList LayoutFieldBoxes::values() const
{
    QStringList all;
    for (const QLineEdit *b : boxesInOrder()) // 42 boxes
        all.append(b->text());
    // One more entry packs the three buttons into digits: two-digit year without numbering is 100,
    // four-digit year with numbering is 011.
    all.append(QString::number(optDue->isChecked()) + QString::number(optQuattro->isChecked()) +
               QString::number(chkNumerati->isChecked()));
    return all;
}
