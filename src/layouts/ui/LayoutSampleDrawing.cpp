/*
 * Draws a fixed-size picture of one check sheet and lays text labels over it. The constructor
 * makes the labels, still empty, at set points; localise() gives them their texts and then shifts
 * those whose place depends on the width of a word, so it has to run before anything can be read
 * and again after a change of language. paintEvent() draws the papers, lines and axes beneath the
 * labels. Both sides use the same pixel coordinates, written out by hand, so a line that moves
 * needs its caption moved with it, and the other way round.
 */
#include "layouts/ui/LayoutSampleDrawing.h"

#include "shell/Clock.h"
#include "shell/Texts.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor CheckYellow(0xff, 0xff, 0xc0);
const QColor FieldBlue(0x00, 0x00, 0xff);
const QColor StubRed(0x80, 0x00, 0x00);

// Where things stand in the picture, in pixels.
constexpr int Width = 410;
constexpr int Height = 136;
// The corner where both axes start: left of the counterfoil, whose edge is at x 24, and below both
// papers, which end near y 116. The 12 pixels left under it hold the letter of the X axis.
constexpr QPoint Origin(16, 124);
const QRect Counterfoil(24, 8, 88, 108);
const QRect CheckBody(118, 8, 284, 108);
constexpr int DateLineLeft = 202;

// Makes one label owned by `parent`, with its top left corner at `at`. It gets no text and so no
// fitting size here; localise() has to set both. A label takes its text colour from the palette's
// WindowText role, so that is the one changed.
QLabel *caption(QWidget *parent, const QString &name, const QPoint &at, const QColor &colour, bool italic)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSizeF(7.5);
    font.setItalic(italic);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->move(at);
    return label;
}

} // namespace

LayoutSampleDrawing::LayoutSampleDrawing(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picDisegno"));
    setFixedSize(Width, Height);

    // Each field's caption sits just above the line it is printed on.
    lblDisegnoCitta = caption(this, QStringLiteral("lblDisegnoCittà"), {124, 18}, FieldBlue, true);
    lblDisegnoIL = caption(this, QStringLiteral("lblDisegnoIL"), {186, 20}, Qt::black, false);
    lblDisegnoData = caption(this, QStringLiteral("lblDisegnoData"), {204, 18}, FieldBlue, true);
    lblDisegno19 = caption(this, QStringLiteral("lblDisegno19"), {246, 20}, Qt::black, false);
    lblDisegnoAnno = caption(this, QStringLiteral("lblDisegnoAnno"), {260, 18}, FieldBlue, true);
    lblDisegnoLit = caption(this, QStringLiteral("lblDisegnoLit"), {296, 20}, Qt::black, false);
    lblDisegnoImporto = caption(this, QStringLiteral("lblDisegnoImporto"), {322, 18}, FieldBlue, true);
    lblDisegnoLire = caption(this, QStringLiteral("lblDisegnoLire"), {124, 44}, Qt::black, false);
    lblDisegnoImportoLettere = caption(this, QStringLiteral("lblDisegnoImportoLettere"), {160, 42}, FieldBlue, true);
    lblDisegnoA = caption(this, QStringLiteral("lblDisegnoA"), {124, 68}, Qt::black, false);
    lblDisegnoIntestazione = caption(this, QStringLiteral("lblDisegnoIntestazione"), {138, 66}, FieldBlue, true);
    lblDisegnoFirma = caption(this, QStringLiteral("lblDisegnoFirma"), {304, 86}, FieldBlue, true);
    lblDisegnoFirma2 = caption(this, QStringLiteral("lblDisegnoFirma2"), {330, 102}, Qt::black, false);
    lblDisegnoDataM = caption(this, QStringLiteral("lblDisegnoDataM"), {29, 16}, StubRed, true);
    lblDisegnoImportoM = caption(this, QStringLiteral("lblDisegnoImportoM"), {29, 40}, StubRed, true);
    lblDisegnoIntestazioneM = caption(this, QStringLiteral("lblDisegnoIntestazioneM"), {29, 64}, StubRed, true);
    lblDisegnoCausale = caption(this, QStringLiteral("lblDisegnoCausale"), {29, 88}, StubRed, true);
}

QSize LayoutSampleDrawing::sizeHint() const
{
    return {Width, Height};
}

void LayoutSampleDrawing::localise()
{
    lblDisegnoCitta->setText(Texts::get(Text::CampoCitta));
    lblDisegnoData->setText(Texts::get(Text::CampoData));
    lblDisegnoAnno->setText(Texts::get(Text::CampoAnno));
    lblDisegnoImporto->setText(Texts::get(Text::CampoImporto));
    lblDisegnoImportoLettere->setText(Texts::get(Text::CampoImportoLettere));
    lblDisegnoIntestazione->setText(Texts::get(Text::CampoIntestazione));
    lblDisegnoFirma->setText(Texts::get(Text::CampoFirma));
    lblDisegnoDataM->setText(Texts::get(Text::DataM));
    lblDisegnoImportoM->setText(Texts::get(Text::ImportoM));
    lblDisegnoIntestazioneM->setText(Texts::get(Text::IntestazioneM));
    lblDisegnoCausale->setText(Texts::get(Text::CampoCausale));
    lblDisegnoIL->setText(Texts::get(Text::Li));
    lblDisegnoLit->setText(Texts::get(Text::SimboloEuro));
    lblDisegnoLire->setText(Texts::get(Text::Euro));
    lblDisegnoA->setText(Texts::get(Text::PreposizioneA));
    lblDisegnoFirma2->setText(Texts::get(Text::CampoFirma));
    // The century pre-printed before the year field.
    lblDisegno19->setText(QString::number(Clock::today().year()).left(2));
    // The labels must have their new sizes before the moves below, which read widths and right
    // edges.
    for (QLabel *label : findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        label->adjustSize();
    // A field's caption follows the pre-printed word before it, whose length depends on the language.
    const auto after = [](QLabel *word, QLabel *field, int gap) {
        // right() is the last column inside the word: a word 20 pixels wide at x 296 ends at 315,
        // and a gap of 4 puts the caption at 319. The place is worked out from the word and not
        // from the caption's old x, so running localise() again does not add up shifts.
        field->move(word->geometry().right() + gap, field->y());
    };
    // The century stands right after the date's line, so the word before the
    // date ends where that line begins rather than pushing the date's caption
    // into the century ("fecha").
    lblDisegnoIL->move(DateLineLeft - 2 - lblDisegnoIL->width(), lblDisegnoIL->y());
    after(lblDisegnoLit, lblDisegnoImporto, 4);
    after(lblDisegnoLire, lblDisegnoImportoLettere, 6);
    after(lblDisegnoA, lblDisegnoIntestazione, 4);
    update();
}

void LayoutSampleDrawing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);

    p.setBrush(Qt::white);
    p.drawRect(Counterfoil);
    // The counterfoil's four lines: date, amount, payee, cause.
    for (int y : {32, 56, 80, 104})
        p.drawLine(Counterfoil.left() + 6, y, Counterfoil.right() - 6, y);

    p.setBrush(CheckYellow);
    p.drawRect(CheckBody);
    // QRect::right() is left + width - 1, so this is 118 + 284 - 1 - 6 = 395, where the lines of
    // the amount, the words and the signature all end.
    const int r = CheckBody.right() - 6;
    p.drawLine(124, 34, 188, 34);          // city
    p.drawLine(DateLineLeft, 34, 240, 34); // day and month
    p.drawLine(256, 34, 290, 34);          // year
    p.drawLine(320, 34, r, 34);            // amount
    p.drawLine(150, 58, r, 58);            // amount in words
    p.drawLine(136, 82, 292, 82);          // payee
    p.drawLine(300, 102, r, 102);          // signature

    // The axes, from the lower left corner of the sheet.
    const QPoint xEnd(Width - 4, Origin.y());
    const QPoint yEnd(Origin.x(), 2);
    p.drawLine(Origin, xEnd);
    p.drawLine(Origin, yEnd);
    p.setBrush(Qt::black);
    // Both arrowheads are closed triangles in one path, tip at the axis end, 7 pixels long and 6
    // across, filled by the black brush just set.
    QPainterPath arrows;
    arrows.moveTo(xEnd);
    arrows.lineTo(xEnd + QPoint(-7, -3));
    arrows.lineTo(xEnd + QPoint(-7, 3));
    arrows.closeSubpath();
    arrows.moveTo(yEnd);
    arrows.lineTo(yEnd + QPoint(-3, 7));
    arrows.lineTo(yEnd + QPoint(3, 7));
    arrows.closeSubpath();
    p.drawPath(arrows);
    QFont font = p.font();
    font.setPointSizeF(7.5);
    font.setBold(true);
    p.setFont(font);
    // drawText() takes the left end of the baseline: the X stands at 396, 135, its baseline on the
    // last row of the picture, and the Y at 4, 12, left of its axis.
    p.drawText(QPoint(xEnd.x() - 10, Origin.y() + 11), QStringLiteral("X"));
    p.drawText(QPoint(Origin.x() - 12, yEnd.y() + 10), QStringLiteral("Y"));
}
