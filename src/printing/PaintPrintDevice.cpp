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

// Shaped texts kept: the eleven of a check, the forms of its amount in words
// tried and a cut or two, for a few checks.
constexpr qsizetype ShapedTextsKept = 64;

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
    , font_(checkFont(8))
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
    return device_->logicalDpiX() / 25.4;
}

double PaintPrintDevice::pixelsPerMmY() const
{
    return device_->logicalDpiY() / 25.4;
}

const QFontMetricsF &PaintPrintDevice::metrics()
{
    // Measured on the device itself: screen metrics differ by several percent.
    if (!metrics_)
        metrics_.emplace(font_, device_);
    return *metrics_;
}

void PaintPrintDevice::setScaleMillimetres()
{
    // Positions and widths are always millimetres here.
}

void PaintPrintDevice::setFontSize(double points)
{
    if (font_.pointSizeF() == points)
        return;
    font_.setPointSizeF(points);
    metrics_.reset();
    rawFont_.reset();
    shapedTexts_.clear();
}

const QRawFont &PaintPrintDevice::rawFont()
{
    if (!rawFont_)
        rawFont_ = QRawFont::fromFont(QFont(font_, device_));
    return *rawFont_;
}

bool PaintPrintDevice::takesFontGlyphs(const QString &text)
{
    // Below the combining marks every character stands for one glyph of its
    // own; one the font lacks needs another font's, which full shaping finds.
    // One pass over the text.
    const QRawFont &font = rawFont();
    return font.isValid() && std::all_of(text.cbegin(), text.cend(), [&font](QChar c) {
               return c.unicode() >= 0x20 && c.unicode() < 0x300 && (c.unicode() < 0x7f || c.unicode() > 0x9f) &&
                      font.supportsCharacter(c);
           });
}

std::shared_ptr<const PaintPrintDevice::Shaped> PaintPrintDevice::shaped(const QString &text)
{
    if (const auto found = shapedTexts_.constFind(text); found != shapedTexts_.constEnd())
        return *found;
    if (shapedTexts_.size() >= ShapedTextsKept)
        shapedTexts_.clear();
    auto s = std::make_shared<Shaped>();
    const QList<quint32> glyphs = takesFontGlyphs(text) ? rawFont().glyphIndexesForString(text) : QList<quint32>();
    if (!glyphs.isEmpty() && glyphs.size() == text.size()) {
        // Linear in the text: its glyphs, their kerned advances placed one
        // after another, and the width of each beginning drawn alone (the
        // kerning with the character after it left out).
        const QRawFont &font = rawFont();
        const QList<QPointF> kerned = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
        const QList<QPointF> plain = font.advancesForGlyphIndexes(glyphs);
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        s->prefixWidths.reserve(glyphs.size());
        double x = 0;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            positions.append(QPointF(x, 0));
            s->prefixWidths.append(x + plain[i].x());
            x += kerned[i].x();
        }
        s->run.setRawFont(font);
        s->run.setGlyphIndexes(glyphs);
        s->run.setPositions(positions);
        s->advance = s->prefixWidths.isEmpty() ? 0 : s->prefixWidths.last();
    } else {
        s->layout = std::make_shared<QTextLayout>(text, font_, device_);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        s->layout->setTextOption(option);
        s->layout->setCacheEnabled(true);
        // One line holding the whole text: shaping is linear in its length.
        s->layout->beginLayout();
        const QTextLine line = s->layout->createLine();
        s->layout->endLayout();
        s->advance = line.horizontalAdvance();
        s->ascent = line.ascent();
    }
    shapedTexts_.insert(text, s);
    return s;
}

double PaintPrintDevice::textWidth(const QString &text)
{
    if (text.isEmpty())
        return 0;
    return shaped(text)->advance / pixelsPerMmX();
}

std::optional<qsizetype> PaintPrintDevice::fittingLength(const QString &text, double widthMm)
{
    if (textWidth(text) <= widthMm)
        return text.size();
    if (widthMm < 0)
        return 0;
    std::shared_ptr<const Shaped> whole = shaped(text);
    if (!whole->layout && whole->prefixWidths.size() != text.size()) {
        // Known only as a cut of a longer text: laid out on its own now.
        shapedTexts_.remove(text);
        whole = shaped(text);
    }
    const double widthPx = widthMm * pixelsPerMmX();
    auto cut = std::make_shared<Shaped>();
    qsizetype n = 0;
    if (!whole->layout) {
        // The longest beginning that fits, from the widths of the beginnings:
        // one pass back from the end.
        n = whole->prefixWidths.size() - 1;
        while (n > 0 && whole->prefixWidths[n - 1] > widthPx)
            --n;
        if (n > 0) {
            cut->run = whole->run;
            cut->run.setGlyphIndexes(whole->run.glyphIndexes().first(n));
            cut->run.setPositions(whole->run.positions().first(n));
            cut->advance = whole->prefixWidths[n - 1];
        }
    } else {
        // The cursor position nearest the width on the shaped line, stepped
        // back while it lies beyond it; cursor positions never split a character.
        const QTextLine line = whole->layout->lineAt(0);
        int at = line.xToCursor(widthPx, QTextLine::CursorBetweenCharacters);
        while (at > 0 && line.cursorToX(at) > widthPx)
            at = whole->layout->previousCursorPosition(at);
        n = at;
        cut->cutRuns = line.glyphRuns(0, at);
        cut->advance = line.cursorToX(at);
        cut->ascent = whole->ascent;
    }
    // The beginning is drawn from the same glyphs, cut at the same place.
    const QString kept = text.left(n);
    if (n > 0 && !shapedTexts_.contains(kept)) {
        if (shapedTexts_.size() >= ShapedTextsKept)
            shapedTexts_.clear();
        shapedTexts_.insert(kept, std::move(cut));
    }
    return n;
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
    const QPointF baselineMm(x_, y_ + metrics().ascent() / pixelsPerMmY());
    const QPointF shifted = baselineMm + offsetMm_;
    // Blanks leave no mark: nothing to draw (the page is open all the same).
    if (!text.trimmed().isEmpty()) {
        const std::shared_ptr<const Shaped> s = shaped(text);
        const QPointF baseline(shifted.x() * pixelsPerMmX(), shifted.y() * pixelsPerMmY());
        if (!s->run.isEmpty())
            painter_.drawGlyphRun(baseline, s->run);
        const QPointF top = baseline - QPointF(0, s->ascent);
        if (s->layout)
            s->layout->draw(&painter_, top);
        for (const QGlyphRun &run : s->cutRuns)
            painter_.drawGlyphRun(top, run);
    }
    textDrawn(text, baselineMm, font_);
    x_ = 0;
    y_ += metrics().lineSpacing() / pixelsPerMmY();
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
