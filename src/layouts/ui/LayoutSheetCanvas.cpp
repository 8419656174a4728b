/*
 * Shows the sheet with its boxes and turns mouse and keys into new places and widths. All boxes
 * lie in one array, `fields_`, the layout's fields first and the number's places after them; the
 * public methods and signals translate between those indexes and the two enums. Values stay in the
 * layout's unit and pass through millimetres to pixels only for drawing and hit tests. The setters
 * store, repaint and emit nothing, while a drag or key changes the array first and then emits, so
 * an owner may write a reported value straight back without starting a loop.
 */
#include "layouts/ui/LayoutSheetCanvas.h"

#include "shell/Texts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor CheckYellow(0xff, 0xff, 0xc0);
const QColor FieldBlue(0x00, 0x00, 0xff);
const QColor StubRed(0x80, 0x00, 0x00);

// Around the sheet, in pixels.
constexpr int Margin = 8;
// The height of a field's box: the printed text's, 8 points.
constexpr double BoxHeightMm = 8 * 25.4 / 72;
// A box narrower than this is still drawn this wide, so that it can be taken.
constexpr double MinBoxWidthMm = 2;
// Where a drag widens rather than moves: this close to the right edge, in pixels.
constexpr double EdgePixels = 4;
// Limits for the sheet drawn without a scan: an empty or half-typed layout still shows 60 mm, and
// a huge one stops at 2000 mm, which is 16000 pixels at the largest zoom.
constexpr double MinSheetHeightMm = 60;
constexpr double MaxSheetHeightMm = 2000;
// The checks drawn at most, below the first; beyond them the sheet is plain.
constexpr int MaxChecksDrawn = 20;
// Pixels per millimetre. zoomIn() and zoomOut() search this by halves, so it has to stay in
// ascending order.
constexpr double ZoomSteps[] = {1, 1.5, 2, 3, 4, 6, 8};

constexpr int numberIndex(NumberField place)
{
    return LayoutFieldCount + static_cast<int>(place);
}

bool isCounterfoil(int index)
{
    if (index >= LayoutFieldCount)
        return index == numberIndex(NumberField::Counterfoil);
    const auto f = static_cast<LayoutField>(index);
    return f == LayoutField::BisData || f == LayoutField::BisImporto || f == LayoutField::BisIntestazione ||
           f == LayoutField::BisCausa;
}

// The caption of a box: the field's name, or the frame's of the number's place.
QString label(int index)
{
    if (index < LayoutFieldCount)
        return LayoutRecord::fieldLabel(static_cast<LayoutField>(index));
    return Texts::get(index == numberIndex(NumberField::Check) ? Text::CampoNumeroAssegno : Text::CampoNumeroMatrice);
}

// Drags and keys never take a length below nothing, nor beyond what its box takes.
qint32 bounded(qint64 value, qint32 least)
{
    // The value comes in as 64 bits so that a sum of two 32-bit numbers is clamped before it can
    // overflow; the upper limit of nine digits fits in qint32.
    return static_cast<qint32>(std::clamp<qint64>(value, least, 999999999));
}

} // namespace

LayoutSheetCanvas::LayoutSheetCanvas(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"picFoglio"_s);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    resizeToSheet();
}

// Changes only the scale: the stored values are not converted, so the owner has to set them again
// in the new unit. The factor must not be zero, since a drag divides by it.
void LayoutSheetCanvas::setUnitMillimetres(double mmPerUnit)
{
    mmPerUnit_ = mmPerUnit;
    resizeToSheet();
}

void LayoutSheetCanvas::setField(LayoutField field, std::optional<FieldPosition> position)
{
    fields_[static_cast<int>(field)] = position;
    update();
}

void LayoutSheetCanvas::setNumberPlace(NumberField place, std::optional<FieldPosition> position)
{
    fields_[numberIndex(place)] = position;
    update();
}

void LayoutSheetCanvas::setSheet(qint32 header, qint32 checkHeight, qint32 checks)
{
    header_ = header;
    checkHeight_ = checkHeight;
    checks_ = checks;
    resizeToSheet();
}

// The scaled copy belongs to the old picture and has to go with it. A null picture also clears the
// width, and sheetMm() then falls back to the plain sheet.
void LayoutSheetCanvas::setScan(const QImage &picture, double widthMm)
{
    scan_ = picture;
    scanWidthMm_ = picture.isNull() ? 0 : widthMm;
    scaled_ = QPixmap();
    resizeToSheet();
}

void LayoutSheetCanvas::setSelectedField(std::optional<LayoutField> field)
{
    selected_ = field ? std::optional<int>(static_cast<int>(*field)) : std::nullopt;
    update();
}

void LayoutSheetCanvas::setSelectedNumberPlace(NumberField place)
{
    selected_ = numberIndex(place);
    update();
}

std::optional<LayoutField> LayoutSheetCanvas::selectedField() const
{
    if (!selected_ || *selected_ >= LayoutFieldCount)
        return std::nullopt;
    return static_cast<LayoutField>(*selected_);
}

std::optional<NumberField> LayoutSheetCanvas::selectedNumberPlace() const
{
    if (!selected_ || *selected_ < LayoutFieldCount)
        return std::nullopt;
    return static_cast<NumberField>(*selected_ - LayoutFieldCount);
}

void LayoutSheetCanvas::zoomIn()
{
    // The first step above the current one: 3 from 2. At 8 there is none and nothing changes.
    const auto *next = std::upper_bound(std::begin(ZoomSteps), std::end(ZoomSteps), zoom_);
    if (next != std::end(ZoomSteps)) {
        zoom_ = *next;
        scaled_ = QPixmap();
        resizeToSheet();
    }
}

void LayoutSheetCanvas::zoomOut()
{
    // Finds the current step itself, so the one before it is the next smaller: from 2 to 1.5. At 1
    // there is nothing before it.
    const auto *at = std::lower_bound(std::begin(ZoomSteps), std::end(ZoomSteps), zoom_);
    if (at != std::begin(ZoomSteps)) {
        zoom_ = *(at - 1);
        scaled_ = QPixmap();
        resizeToSheet();
    }
}

QSizeF LayoutSheetCanvas::sheetMm() const
{
    if (!scan_.isNull() && scanWidthMm_ > 0)
        return {scanWidthMm_, scanWidthMm_ * scan_.height() / std::max(1, scan_.width())};
    // Worked out in double, as the product could overflow 32 bits. A space of 10 and 3 checks of
    // 90 at 1 mm make 280 mm.
    const double checksMm = (double(header_) + double(checks_) * checkHeight_) * mmPerUnit_;
    return {PlainSheetWidthMm, std::clamp(checksMm, MinSheetHeightMm, MaxSheetHeightMm)};
}

QRectF LayoutSheetCanvas::fieldMm(int index) const
{
    // A placed box is at least 2 mm wide and has a height, so a null rectangle always means a
    // field that is not placed; the callers rely on that.
    const std::optional<FieldPosition> &f = fields_[index];
    if (!f)
        return {};
    // The first check of the sheet, below the space at its top.
    return {f->x * mmPerUnit_, (double(header_) + f->y) * mmPerUnit_, std::max(f->width * mmPerUnit_, MinBoxWidthMm),
            BoxHeightMm};
}

// At zoom 2 a point 10 mm in lies at pixel 28. The mouse handlers undo this by hand, so a change
// here has to be made there too.
QPointF LayoutSheetCanvas::toPixels(QPointF mm) const
{
    return mm * zoom_ + QPointF(Margin, Margin);
}

QRectF LayoutSheetCanvas::boxRect(int index) const
{
    const QRectF mm = fieldMm(index);
    if (mm.isNull())
        return {};
    return {toPixels(mm.topLeft()), mm.size() * zoom_};
}

QRectF LayoutSheetCanvas::fieldRect(LayoutField field) const
{
    return boxRect(static_cast<int>(field));
}

QRectF LayoutSheetCanvas::numberRect(NumberField place) const
{
    return boxRect(numberIndex(place));
}

QSize LayoutSheetCanvas::sizeHint() const
{
    const QSizeF sheet = sheetMm() * zoom_;
    return {int(std::ceil(sheet.width())) + 2 * Margin, int(std::ceil(sheet.height())) + 2 * Margin};
}

// The repaint is asked for separately because resize() does nothing when the size stays the same,
// as when a scan fixes it and only the space at the top changes.
void LayoutSheetCanvas::resizeToSheet()
{
    resize(sizeHint());
    updateGeometry();
    update();
}

void LayoutSheetCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QSizeF sheet = sheetMm();
    const QRectF page(toPixels({0, 0}), sheet * zoom_);
    p.fillRect(rect(), palette().color(QPalette::Mid));
    if (!scan_.isNull() && scanWidthMm_ > 0) {
        // Smooth scaling is slow, so it is done at the first paint after a new scan or zoom and
        // reused by the many repaints of a drag.
        if (scaled_.isNull())
            scaled_ =
                QPixmap::fromImage(scan_.scaled(page.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        p.drawPixmap(page.topLeft(), scaled_);
    } else {
        p.fillRect(page, Qt::white);
        p.setPen(Qt::black);
        p.setBrush(CheckYellow);
        // One rectangle per check, a handful on any sheet.
        const double height = checkHeight_ * mmPerUnit_;
        for (int i = 0; i < std::min<qint32>(checks_, MaxChecksDrawn) && height > 0; ++i) {
            const double top = (header_ * mmPerUnit_) + i * height;
            if (top >= sheet.height())
                break;
            p.drawRect(
                QRectF(toPixels({0, top}), QSizeF(sheet.width(), std::min(height, sheet.height() - top)) * zoom_));
        }
        // A centimetre grid, for the eye: one line per centimetre of the sheet.
        p.setPen(QPen(QColor(0, 0, 0, 30), 0));
        for (double x = 10; x < sheet.width(); x += 10)
            p.drawLine(toPixels({x, 0}), toPixels({x, sheet.height()}));
        for (double y = 10; y < sheet.height(); y += 10)
            p.drawLine(toPixels({0, y}), toPixels({sheet.width(), y}));
    }

    QFont font = p.font();
    font.setPointSizeF(7);
    p.setFont(font);
    // Thirteen boxes on the first check and a faint copy on each check below it.
    for (int i = 0; i < BoxCount; ++i) {
        const QRectF mm = fieldMm(i);
        if (mm.isNull())
            continue;
        const QColor colour = isCounterfoil(i) ? StubRed : FieldBlue;
        QColor faint = colour;
        faint.setAlpha(70);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(faint, 0, Qt::DotLine));
        const double height = checkHeight_ * mmPerUnit_;
        // Starts at 1, as the first check gets the solid box below. With 3 checks of 90 mm the
        // copies lie 90 and 180 mm further down; they are only drawn, and fieldAt() does not find
        // them.
        for (int n = 1; n < std::min<qint32>(checks_, MaxChecksDrawn) && height > 0; ++n)
            p.drawRect(QRectF(toPixels(mm.topLeft() + QPointF(0, n * height)), mm.size() * zoom_));
        const QRectF box(toPixels(mm.topLeft()), mm.size() * zoom_);
        const bool chosen = selected_ == i;
        if (chosen) {
            QColor fill = colour;
            fill.setAlpha(40);
            p.fillRect(box, fill);
        }
        p.setPen(QPen(colour, chosen ? 2 : 1));
        p.drawRect(box);
        p.drawText(box.topLeft() + QPointF(1, -2), label(i));
    }
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// `onRightEdge` is written only on a hit, so callers set it beforehand.
std::optional<int> LayoutSheetCanvas::fieldAt(QPointF pixel, bool *onRightEdge) const
{
    // The chosen field first, so that it can be taken from under another; then
    // the others, the last drawn (on top) first.
    QList<int> order;
    if (selected_)
        order.append(*selected_);
    for (int i = BoxCount - 1; i >= 0; --i)
        if (selected_ != i)
            order.append(i);
    for (int i : order) {
        const QRectF box = boxRect(i);
        if (box.isNull())
            continue;
        // The right side reaches out as far as the edge's own tolerance, so with the edge at pixel
        // 100 a press from 96 to 104 widens.
        const QRectF reach = box.adjusted(-2, -2, EdgePixels, 2);
        if (!reach.contains(pixel))
            continue;
        *onRightEdge = std::abs(pixel.x() - box.right()) <= EdgePixels;
        return i;
    }
    return std::nullopt;
}

void LayoutSheetCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    bool edge = false;
    const std::optional<int> hit = fieldAt(event->position(), &edge);
    if (!hit)
        return;
    selected_ = *hit;
    drag_ = edge ? Drag::Widen : Drag::Move;
    // The start is kept, in millimetres and layout units, and every move is measured from it;
    // adding up small steps would lose what rounding cuts off.
    pressMm_ = (event->position() - QPointF(Margin, Margin)) / zoom_;
    pressed_ = *fields_[*hit];
    update();
    // There is no such signal for a place of the number; selectedNumberPlace() tells of it.
    if (*hit < LayoutFieldCount)
        Q_EMIT fieldSelected(static_cast<LayoutField>(*hit));
}

void LayoutSheetCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (drag_ == Drag::None || !selected_) {
        bool edge = false;
        const std::optional<int> hit = fieldAt(event->position(), &edge);
        setCursor(!hit ? Qt::ArrowCursor : edge ? Qt::SizeHorCursor : Qt::SizeAllCursor);
        return;
    }
    const int i = *selected_;
    // The owner may have emptied the field in the middle of a drag.
    if (!fields_[i])
        return;
    // A drag follows the pointer in whole units of the layout: the nearest one.
    const QPointF deltaMm = (event->position() - QPointF(Margin, Margin)) / zoom_ - pressMm_;
    // With a unit of 2.12 mm and zoom 2, 10 pixels are 5 mm or 2.36 units, so the box moves by 2.
    const qint64 dx = std::llround(deltaMm.x() / mmPerUnit_);
    const qint64 dy = std::llround(deltaMm.y() / mmPerUnit_);
    FieldPosition &f = *fields_[i];
    if (drag_ == Drag::Move) {
        const qint32 x = bounded(pressed_.x + dx, 0);
        const qint32 y = bounded(pressed_.y + dy, 0);
        if (x != f.x || y != f.y) {
            f.x = x;
            f.y = y;
            update();
            reportMoved(i);
        }
    } else {
        const qint32 width = bounded(pressed_.width + dx, 1);
        if (width != f.width) {
            f.width = width;
            update();
            reportWidened(i);
        }
    }
}

// Only the left button ends a drag. Nothing is reported here, as each change was already sent
// while moving.
void LayoutSheetCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        drag_ = Drag::None;
    QWidget::mouseReleaseEvent(event);
}

// The box must have a value, which keyPressEvent() checks. At 0 a step left gives 0 again, and
// nothing is reported.
void LayoutSheetCanvas::moveBy(int index, qint32 dx, qint32 dy)
{
    FieldPosition &f = *fields_[index];
    const qint32 x = bounded(qint64(f.x) + dx, 0);
    const qint32 y = bounded(qint64(f.y) + dy, 0);
    if (x == f.x && y == f.y)
        return;
    f.x = x;
    f.y = y;
    update();
    reportMoved(index);
}

void LayoutSheetCanvas::widenBy(int index, qint32 dw)
{
    FieldPosition &f = *fields_[index];
    const qint32 width = bounded(qint64(f.width) + dw, 1);
    if (width == f.width)
        return;
    f.width = width;
    update();
    reportWidened(index);
}

void LayoutSheetCanvas::reportMoved(int index)
{
    const FieldPosition f = *fields_[index];
    if (index < LayoutFieldCount)
        Q_EMIT fieldMoved(static_cast<LayoutField>(index), f.x, f.y);
    else
        Q_EMIT numberMoved(static_cast<NumberField>(index - LayoutFieldCount), f.x, f.y);
}

void LayoutSheetCanvas::reportWidened(int index)
{
    const qint32 width = fields_[index]->width;
    if (index < LayoutFieldCount)
        Q_EMIT fieldWidened(static_cast<LayoutField>(index), width);
    else
        Q_EMIT numberWidened(static_cast<NumberField>(index - LayoutFieldCount), width);
}

void LayoutSheetCanvas::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Plus) {
        zoomIn();
        return;
    }
    if (event->key() == Qt::Key_Minus) {
        zoomOut();
        return;
    }
    const bool arrow = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right || event->key() == Qt::Key_Up ||
                       event->key() == Qt::Key_Down;
    // Arrows are left out during a drag, whose next move would overwrite their change from the
    // values at the press.
    if (!arrow || !selected_ || !fields_[*selected_] || drag_ != Drag::None) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int i = *selected_;
    const qint32 step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    const qint32 sign = event->key() == Qt::Key_Left || event->key() == Qt::Key_Up ? -1 : 1;
    // Ctrl with Up or Down is taken but changes nothing, as a box has no height of its own to set.
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
            widenBy(i, sign * step);
    } else if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        moveBy(i, sign * step, 0);
    } else {
        moveBy(i, 0, sign * step);
    }
}

void LayoutSheetCanvas::wheelEvent(QWheelEvent *event)
{
    // An ignored event goes on to the parent, so a scroll area around the sheet can scroll.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    if (event->angleDelta().y() > 0)
        zoomIn();
    else if (event->angleDelta().y() < 0)
        zoomOut();
}
