#include "printing/PaintPrintDevice.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>

namespace {

// 567 twips to the centimetre.
constexpr double TwipsPerMm = 56.7;

} // namespace

PaintPrintDevice::PaintPrintDevice(QPagedPaintDevice *device, SheetMode mode)
    : device_(device)
    , mode_(mode)
    , font_(checkFont(8))
{
    device_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

PaintPrintDevice::~PaintPrintDevice()
{
    finish();
}

QFont PaintPrintDevice::checkFont(double points)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

void PaintPrintDevice::finish()
{
    if (painter_.isActive())
        painter_.end();
    documentOpen_ = false;
}

double PaintPrintDevice::pixelsPerMm() const
{
    return device_->logicalDpiY() / 25.4;
}

void PaintPrintDevice::setScaleMillimetres()
{
    // Positions and widths are always millimetres here.
}

void PaintPrintDevice::setFontSize(double points)
{
    font_.setPointSizeF(points);
}

double PaintPrintDevice::textWidth(const QString &text)
{
    const QFontMetricsF metrics(font_, device_);
    return metrics.horizontalAdvance(text) / (device_->logicalDpiX() / 25.4);
}

void PaintPrintDevice::setCurrentX(double mm)
{
    x_ = mm;
}

void PaintPrintDevice::setCurrentY(double mm)
{
    y_ = mm;
}

void PaintPrintDevice::printText(const QString &text)
{
    if (!openDocument())
        return;
    const QFontMetricsF metrics(font_, device_);
    const double pxX = device_->logicalDpiX() / 25.4;
    const double pxY = pixelsPerMm();
    painter_.setFont(font_);
    painter_.drawText(QPointF(x_ * pxX, y_ * pxY + metrics.ascent()), text);
    x_ = 0;
    y_ += metrics.lineSpacing() / pxY;
}

void PaintPrintDevice::setPageHeightTwips(double twips)
{
    const QSizeF current = pageMm_.isEmpty() ? device_->pageLayout().fullRect(QPageLayout::Millimeter).size() : pageMm_;
    pageMm_ = QSizeF(current.width(), twips / TwipsPerMm);
    applyPageSize();
}

void PaintPrintDevice::setPageWidthTwips(double twips)
{
    const QSizeF current = pageMm_.isEmpty() ? device_->pageLayout().fullRect(QPageLayout::Millimeter).size() : pageMm_;
    pageMm_ = QSizeF(twips / TwipsPerMm, current.height());
    applyPageSize();
}

double PaintPrintDevice::pageHeightTwips()
{
    return device_->pageLayout().fullRect(QPageLayout::Millimeter).height() * TwipsPerMm;
}

void PaintPrintDevice::applyPageSize()
{
    if (pageMm_.isEmpty())
        return;
    // A page already begun keeps its size; the next one takes this.
    QPageLayout layout(QPageSize(pageMm_, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    if (!device_->setPageLayout(layout))
        device_->setPageSize(layout.pageSize());
}

bool PaintPrintDevice::openDocument()
{
    if (failed_)
        return false;
    if (documentOpen_)
        return true;
    if (painter_.isActive()) {
        // The sheets of a file follow one another as its pages.
        if (pageStarted_ && !device_->newPage()) {
            failed_ = true;
            return false;
        }
    } else if (!painter_.begin(device_)) {
        failed_ = true;
        return false;
    }
    documentOpen_ = true;
    pageStarted_ = true;
    return true;
}

void PaintPrintDevice::endDocument()
{
    if (!documentOpen_)
        return;
    documentOpen_ = false;
    if (mode_ == SheetMode::SheetPerJob) {
        painter_.end();
        pageStarted_ = false;
    }
}
