#include "printing/PaintPrintDevice.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QTextOption>
#include <algorithm>
#include <limits>

namespace {

// PDF viewers refuse pages taller than 200 inches.
constexpr double LongestPdfPageMm = 5080;

// The printable area begins as near the paper's corner as the device allows:
// a PDF has no margins, a printer its own unprintable edge.
QMarginsF smallestMargins(const QPagedPaintDevice &device)
{
    QPageLayout layout = device.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    return layout.minimumMargins();
}

} // namespace

PaintPrintDevice::PaintPrintDevice(QPagedPaintDevice *device, SheetMode mode)
    : device_(device)
    , mode_(mode)
    , shaper_(device, checkFont(8))
{
    device_->setPageMargins(smallestMargins(*device_), QPageLayout::Millimeter);
    requestedMm_ = pageSizeMm();
}

PaintPrintDevice::PaintPrintDevice(QPagedPaintDevice *device, const PrinterPaper &paper)
    : PaintPrintDevice(device, SheetMode::SheetPerJob)
{
    paper_ = paper;
    // The chosen paper until a sheet asks for its own size.
    device_->setPageSize(paper.chosen);
    device_->setPageMargins(smallestMargins(*device_), QPageLayout::Millimeter);
    requestedMm_ = pageSizeMm();
}

PaintPrintDevice::~PaintPrintDevice()
{
    finish();
}

QFont PaintPrintDevice::checkFont(double points)
{
    // The same face on every machine, so that a text fits the same field
    // everywhere; the system's sans where it is missing.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

void PaintPrintDevice::finish()
{
    documentOpen_ = false;
    if (painter_.isActive() && !painter_.end())
        failed_ = true;
}

double PaintPrintDevice::longestPageTwips() const
{
    // A file is a PDF; paper takes what its dialog chose, and the height read
    // back tells where it ends.
    if (mode_ == SheetMode::SheetPerPage)
        return Twips::fromMm(LongestPdfPageMm);
    return std::numeric_limits<double>::infinity();
}

double PaintPrintDevice::pixelsPerMmX() const
{
    return shaper_.pixelsPerMmX();
}

double PaintPrintDevice::pixelsPerMmY() const
{
    return shaper_.pixelsPerMmY();
}

void PaintPrintDevice::setScaleMillimetres()
{
    // Positions and widths are always millimetres here.
}

void PaintPrintDevice::setFontSize(double points)
{
    shaper_.setPointSize(points);
}

double PaintPrintDevice::textWidth(const QString &text)
{
    return shaper_.textWidth(text);
}

std::optional<qsizetype> PaintPrintDevice::fittingLength(const QString &text, double widthMm)
{
    return shaper_.fittingLength(text, widthMm);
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
    // The position is the text's top-left corner, the baseline the font's
    // ascent below it; the glyphs are those the text was measured with.
    const QFontMetricsF &metrics = shaper_.metrics();
    const QPointF baselineMm(x_, y_ + metrics.ascent() / pixelsPerMmY());
    const QPointF shifted = baselineMm + offsetMm_;
    // Blanks leave no mark: nothing to draw (the page is open all the same).
    if (!text.trimmed().isEmpty()) {
        const std::shared_ptr<const TextShaper::Shaped> s = shaper_.shaped(text);
        const QPointF baseline(shifted.x() * pixelsPerMmX(), shifted.y() * pixelsPerMmY());
        if (!s->run.isEmpty())
            painter_.drawGlyphRun(baseline, s->run);
        const QPointF top = baseline - QPointF(0, s->ascent);
        if (s->layout)
            s->layout->draw(&painter_, top);
        for (const QGlyphRun &run : s->cutRuns)
            painter_.drawGlyphRun(top, run);
    }
    textDrawn(text, baselineMm, shaper_.font());
    x_ = 0;
    y_ += metrics.lineSpacing() / pixelsPerMmY();
}

void PaintPrintDevice::setPageHeightTwips(double twips)
{
    applyPageSize(QSizeF(requestedMm_.width(), twips / Twips::PerMm));
}

void PaintPrintDevice::setPageWidthTwips(double twips)
{
    applyPageSize(QSizeF(twips / Twips::PerMm, requestedMm_.height()));
}

double PaintPrintDevice::pageHeightTwips()
{
    // Positions start at the printable area's top, and what lies below its
    // bottom never reaches the paper: the height that counts is the printable
    // one (a file's whole page, having no margins).
    return device_->pageLayout().paintRect(QPageLayout::Millimeter).height() * Twips::PerMm;
}

QSizeF PaintPrintDevice::pageSizeMm() const
{
    return device_->pageLayout().fullRect(QPageLayout::Millimeter).size();
}

void PaintPrintDevice::applyPageSize(const QSizeF &mm)
{
    // Every sheet of a run asks for the same size: the device is asked once.
    if (mm == requestedMm_)
        return;
    requestedMm_ = mm;
    if (paper_) {
        // Paper: the page the printer really takes, so that nothing is fitted
        // or scaled on the way, with its own unprintable edges.
        device_->setPageSize(pageForSheet(mm, *paper_));
        device_->setPageMargins(smallestMargins(*device_), QPageLayout::Millimeter);
        return;
    }
    // A page already begun keeps its size; the next one takes this. A device
    // that cannot take the size keeps the nearest it can, and says so when
    // its page size is read back.
    const QPageSize size(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    const QPageLayout layout(size, QPageLayout::Portrait, smallestMargins(*device_), QPageLayout::Millimeter);
    if (!device_->setPageLayout(layout))
        device_->setPageSize(size);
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
    } else if (!beginOutput() || !painter_.begin(device_)) {
        failed_ = true;
        return false;
    }
    documentOpen_ = true;
    pageStarted_ = true;
    sheetBegun(pageSizeMm());
    return true;
}

QPainter *PaintPrintDevice::pagePainter()
{
    return openDocument() ? &painter_ : nullptr;
}

void PaintPrintDevice::endDocument()
{
    if (!documentOpen_)
        return;
    documentOpen_ = false;
    // A new document starts at the top-left corner, as a fresh sheet would.
    x_ = 0;
    y_ = 0;
    if (mode_ == SheetMode::SheetPerJob) {
        pageStarted_ = false;
        if (!painter_.end())
            failed_ = true;
    }
}

bool PaintPrintDevice::drawPages(const std::function<bool(QPagedPaintDevice &)> &draw)
{
    // Pages of their own come before any sheet: the painter is the caller's.
    if (failed_ || painter_.isActive())
        return false;
    if (!beginOutput() || !draw(*device_)) {
        failed_ = true;
        return false;
    }
    return true;
}
