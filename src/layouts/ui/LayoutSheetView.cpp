#include "layouts/ui/LayoutSheetView.h"

#include "shell/Prompt.h"
#include "shell/Texts.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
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
// The sheet drawn when there is no scan: as wide as the printed page.
constexpr double PlainSheetWidthMm = 300;
constexpr double MinSheetHeightMm = 60;
constexpr double MaxSheetHeightMm = 2000;
// The checks drawn at most, below the first; beyond them the sheet is plain.
constexpr int MaxChecksDrawn = 20;
constexpr double ZoomSteps[] = {1, 1.5, 2, 3, 4, 6, 8};

bool isCounterfoil(int index)
{
    const auto f = static_cast<LayoutField>(index);
    return f == LayoutField::BisData || f == LayoutField::BisImporto || f == LayoutField::BisIntestazione ||
           f == LayoutField::BisCausa;
}

// Drags and keys never take a length below nothing, nor beyond what its box takes.
qint32 bounded(qint64 value, qint32 least)
{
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

void LayoutSheetCanvas::setSheet(qint32 header, qint32 checkHeight, qint32 checks)
{
    header_ = header;
    checkHeight_ = checkHeight;
    checks_ = checks;
    resizeToSheet();
}

void LayoutSheetCanvas::setScan(const QImage &picture, double widthMm)
{
    scan_ = picture;
    scanWidthMm_ = picture.isNull() ? 0 : widthMm;
    scaled_ = QPixmap();
    resizeToSheet();
}

void LayoutSheetCanvas::setSelectedField(std::optional<LayoutField> field)
{
    selected_ = field;
    update();
}

void LayoutSheetCanvas::zoomIn()
{
    const auto *next = std::upper_bound(std::begin(ZoomSteps), std::end(ZoomSteps), zoom_);
    if (next != std::end(ZoomSteps)) {
        zoom_ = *next;
        scaled_ = QPixmap();
        resizeToSheet();
    }
}

void LayoutSheetCanvas::zoomOut()
{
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
    const double checksMm = (double(header_) + double(checks_) * checkHeight_) * mmPerUnit_;
    return {PlainSheetWidthMm, std::clamp(checksMm, MinSheetHeightMm, MaxSheetHeightMm)};
}

QRectF LayoutSheetCanvas::fieldMm(int index) const
{
    const std::optional<FieldPosition> &f = fields_[index];
    if (!f)
        return {};
    // The first check of the sheet, below the space at its top.
    return {f->x * mmPerUnit_, (double(header_) + f->y) * mmPerUnit_, std::max(f->width * mmPerUnit_, MinBoxWidthMm),
            BoxHeightMm};
}

QPointF LayoutSheetCanvas::toPixels(QPointF mm) const
{
    return mm * zoom_ + QPointF(Margin, Margin);
}

QRectF LayoutSheetCanvas::fieldRect(LayoutField field) const
{
    const QRectF mm = fieldMm(static_cast<int>(field));
    if (mm.isNull())
        return {};
    return {toPixels(mm.topLeft()), mm.size() * zoom_};
}

QSize LayoutSheetCanvas::sizeHint() const
{
    const QSizeF sheet = sheetMm() * zoom_;
    return {int(std::ceil(sheet.width())) + 2 * Margin, int(std::ceil(sheet.height())) + 2 * Margin};
}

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
    // Eleven boxes on the first check and a faint copy on each check below it.
    for (int i = 0; i < LayoutFieldCount; ++i) {
        const QRectF mm = fieldMm(i);
        if (mm.isNull())
            continue;
        const QColor colour = isCounterfoil(i) ? StubRed : FieldBlue;
        QColor faint = colour;
        faint.setAlpha(70);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(faint, 0, Qt::DotLine));
        const double height = checkHeight_ * mmPerUnit_;
        for (int n = 1; n < std::min<qint32>(checks_, MaxChecksDrawn) && height > 0; ++n)
            p.drawRect(QRectF(toPixels(mm.topLeft() + QPointF(0, n * height)), mm.size() * zoom_));
        const QRectF box(toPixels(mm.topLeft()), mm.size() * zoom_);
        const bool chosen = selected_ && static_cast<int>(*selected_) == i;
        if (chosen) {
            QColor fill = colour;
            fill.setAlpha(40);
            p.fillRect(box, fill);
        }
        p.setPen(QPen(colour, chosen ? 2 : 1));
        p.drawRect(box);
        p.drawText(box.topLeft() + QPointF(1, -2), LayoutRecord::fieldLabel(static_cast<LayoutField>(i)));
    }
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

std::optional<int> LayoutSheetCanvas::fieldAt(QPointF pixel, bool *onRightEdge) const
{
    // The chosen field first, so that it can be taken from under another; then
    // the others, the last drawn (on top) first.
    QList<int> order;
    if (selected_)
        order.append(static_cast<int>(*selected_));
    for (int i = LayoutFieldCount - 1; i >= 0; --i)
        if (!selected_ || i != static_cast<int>(*selected_))
            order.append(i);
    for (int i : order) {
        const QRectF box = fieldRect(static_cast<LayoutField>(i));
        if (box.isNull())
            continue;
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
    selected_ = static_cast<LayoutField>(*hit);
    drag_ = edge ? Drag::Widen : Drag::Move;
    pressMm_ = (event->position() - QPointF(Margin, Margin)) / zoom_;
    pressed_ = *fields_[*hit];
    update();
    Q_EMIT fieldSelected(*selected_);
}

void LayoutSheetCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (drag_ == Drag::None || !selected_) {
        bool edge = false;
        const std::optional<int> hit = fieldAt(event->position(), &edge);
        setCursor(!hit ? Qt::ArrowCursor : edge ? Qt::SizeHorCursor : Qt::SizeAllCursor);
        return;
    }
    const int i = static_cast<int>(*selected_);
    if (!fields_[i])
        return;
    // A drag follows the pointer in whole units of the layout: the nearest one.
    const QPointF deltaMm = (event->position() - QPointF(Margin, Margin)) / zoom_ - pressMm_;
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
            Q_EMIT fieldMoved(*selected_, x, y);
        }
    } else {
        const qint32 width = bounded(pressed_.width + dx, 1);
        if (width != f.width) {
            f.width = width;
            update();
            Q_EMIT fieldWidened(*selected_, width);
        }
    }
}

void LayoutSheetCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        drag_ = Drag::None;
    QWidget::mouseReleaseEvent(event);
}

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
    Q_EMIT fieldMoved(static_cast<LayoutField>(index), x, y);
}

void LayoutSheetCanvas::widenBy(int index, qint32 dw)
{
    FieldPosition &f = *fields_[index];
    const qint32 width = bounded(qint64(f.width) + dw, 1);
    if (width == f.width)
        return;
    f.width = width;
    update();
    Q_EMIT fieldWidened(static_cast<LayoutField>(index), width);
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
    if (!arrow || !selected_ || !fields_[static_cast<int>(*selected_)] || drag_ != Drag::None) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int i = static_cast<int>(*selected_);
    const qint32 step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    const qint32 sign = event->key() == Qt::Key_Left || event->key() == Qt::Key_Up ? -1 : 1;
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
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    if (event->angleDelta().y() > 0)
        zoomIn();
    else if (event->angleDelta().y() < 0)
        zoomOut();
}

LayoutSheetView::LayoutSheetView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"fraFoglio"_s);
    picFoglio = new LayoutSheetCanvas;
    scrFoglio = new QScrollArea(this);
    scrFoglio->setObjectName(u"scrFoglio"_s);
    scrFoglio->setWidget(picFoglio);
    scrFoglio->setWidgetResizable(false);
    scrFoglio->setMinimumSize(200, 160);

    const auto button = [this](const QString &name) {
        auto *b = new QPushButton(this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    cmdImmagineFoglio = button(u"cmdImmagineFoglio"_s);
    cmdTogliImmagine = button(u"cmdTogliImmagine"_s);
    cmdRiduci = button(u"cmdRiduci"_s);
    cmdIngrandisci = button(u"cmdIngrandisci"_s);
    cmdRiduci->setText(u"\u2212"_s);
    cmdIngrandisci->setText(u"+"_s);
    for (QPushButton *b : {cmdRiduci, cmdIngrandisci})
        b->setFixedWidth(b->sizeHint().height() + 4);
    lblLarghezzaFoglio = new QLabel(this);
    txtLarghezzaFoglio = new QLineEdit(this);
    txtLarghezzaFoglio->setObjectName(u"txtLarghezzaFoglio"_s);
    txtLarghezzaFoglio->setMaxLength(7);
    txtLarghezzaFoglio->setFixedWidth(64);
    lblLarghezzaFoglio->setBuddy(txtLarghezzaFoglio);
    lblSpostaCampi = new QLabel(this);
    lblSpostaCampi->setWordWrap(true);
    QFont small = lblSpostaCampi->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblSpostaCampi->setFont(small);

    auto *scanRow = new QHBoxLayout;
    scanRow->addWidget(cmdImmagineFoglio);
    scanRow->addWidget(cmdTogliImmagine);
    scanRow->addStretch();
    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(lblLarghezzaFoglio);
    widthRow->addWidget(txtLarghezzaFoglio);
    widthRow->addStretch();
    widthRow->addWidget(cmdRiduci);
    widthRow->addWidget(cmdIngrandisci);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 8, 0);
    column->addLayout(scanRow);
    column->addLayout(widthRow);
    column->addWidget(scrFoglio, 1);
    column->addWidget(lblSpostaCampi);

    connect(cmdImmagineFoglio, &QPushButton::clicked, this, &LayoutSheetView::chooseScan);
    connect(cmdTogliImmagine, &QPushButton::clicked, this, &LayoutSheetView::removeScan);
    connect(cmdIngrandisci, &QPushButton::clicked, picFoglio, &LayoutSheetCanvas::zoomIn);
    connect(cmdRiduci, &QPushButton::clicked, picFoglio, &LayoutSheetCanvas::zoomOut);
    connect(txtLarghezzaFoglio, &QLineEdit::textEdited, this, &LayoutSheetView::showScan);
    showScan();
}

void LayoutSheetView::localise()
{
    cmdImmagineFoglio->setText(Texts::get(976));
    cmdTogliImmagine->setText(Texts::get(977));
    lblLarghezzaFoglio->setText(Texts::get(978));
    cmdIngrandisci->setToolTip(Texts::get(985));
    cmdRiduci->setToolTip(Texts::get(986));
    lblSpostaCampi->setText(Texts::get(987));
    picFoglio->update();
}

void LayoutSheetView::showStoredScan(const std::optional<LayoutImage> &image)
{
    image_ = image;
    picture_ = image ? image->picture() : QImage();
    txtLarghezzaFoglio->setText(image ? QString::number(image->widthMm, 'f', 1) : QString());
    changed_ = false;
    showScan();
}

QString LayoutSheetView::typedWidthText() const
{
    return txtLarghezzaFoglio->text();
}

std::optional<double> LayoutSheetView::typedWidth() const
{
    QString text = txtLarghezzaFoglio->text().trimmed();
    text.replace(u',', u'.');
    bool ok = false;
    const double mm = text.toDouble(&ok);
    if (!ok || !SheetScan::isSheetWidth(mm))
        return std::nullopt;
    return mm;
}

void LayoutSheetView::showScan()
{
    cmdTogliImmagine->setEnabled(image_.has_value());
    txtLarghezzaFoglio->setEnabled(image_.has_value());
    lblLarghezzaFoglio->setEnabled(image_.has_value());
    // Until a width is typed the scan is drawn as wide as a plain sheet.
    picFoglio->setScan(image_ ? picture_ : QImage(), typedWidth().value_or(PlainSheetWidthMm));
}

std::optional<LayoutImage> LayoutSheetView::scan() const
{
    if (!image_)
        return std::nullopt;
    LayoutImage image = *image_;
    image.widthMm = typedWidth().value_or(0);
    return image;
}

bool LayoutSheetView::checkScanWidth()
{
    if (!image_ || typedWidth())
        return true;
    showMessage(Texts::get(982), MsgTitle::Program, MsgIcon::Exclamation);
    txtLarghezzaFoglio->setFocus();
    return false;
}

void LayoutSheetView::chooseScan()
{
    FileRequest request;
    request.title = Texts::get(976);
    request.filter = Texts::get(979) + u"|*.png *.jpg *.jpeg *.pdf"_s;
    request.filterIndex = 1;
    const std::optional<QString> path = prompt().openFile(request);
    if (!path)
        return;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(Texts::get(980), MsgTitle::Program, MsgIcon::Exclamation);
        return;
    }
    if (file.size() > LayoutImageStore::MaxBytes) {
        showMessage(Texts::get(988), MsgTitle::Program, MsgIcon::Exclamation);
        return;
    }
    LayoutImage image;
    image.bytes = file.read(LayoutImageStore::MaxBytes + 1);
    image.format = SheetScan::formatOf(image.bytes);
    const QImage picture = image.picture();
    if (file.error() != QFileDevice::NoError || image.bytes.size() > LayoutImageStore::MaxBytes || picture.isNull()) {
        showMessage(Texts::get(980), MsgTitle::Program, MsgIcon::Exclamation);
        return;
    }
    const std::optional<double> own = SheetScan::ownWidthMm(image.bytes, image.format);
    image.widthMm = own.value_or(0);
    image_ = image;
    picture_ = picture;
    changed_ = true;
    txtLarghezzaFoglio->setText(own ? QString::number(*own, 'f', 1) : QString());
    showScan();
    if (!own) {
        showMessage(Texts::get(981), MsgTitle::Program, MsgIcon::Information);
        txtLarghezzaFoglio->setFocus();
    }
}

void LayoutSheetView::removeScan()
{
    image_.reset();
    picture_ = QImage();
    changed_ = true;
    txtLarghezzaFoglio->clear();
    showScan();
}
