#include "printing/PdfPrintDevice.h"

#include "printing/PaintPrintDevice.h"
#include "shell/WriteGuard.h"

#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <algorithm>

namespace detail {

PdfOutput::PdfOutput(const QString &path)
    : path_(path)
{}

PdfOutput::~PdfOutput()
{
    // Never committed: the temporary file goes with the QSaveFile.
    if (isOpen())
        QIODevice::close();
}

QFileDevice *PdfOutput::file() const
{
    if (saved_)
        return saved_.get();
    return direct_.get();
}

bool PdfOutput::begin()
{
    // Callers say why before they get here; this keeps every way in shut.
    if (WriteGuard::check(path_) != WriteGuard::Verdict::Allowed) {
        failed_ = true;
        return false;
    }
    const QFileInfo target(path_);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        direct_ = std::make_unique<QFile>(path_);
        failed_ = !direct_->open(QIODevice::WriteOnly);
    } else {
        // No direct-write fallback: a file that cannot be replaced whole is
        // not written at all.
        saved_ = std::make_unique<QSaveFile>(path_);
        failed_ = !saved_->open(QIODevice::WriteOnly);
    }
    return !failed_ && QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 PdfOutput::writeData(const char *data, qint64 len)
{
    QFileDevice *out = file();
    const qint64 written = failed_ || !out ? -1 : out->write(data, len);
    if (written != len)
        failed_ = true;
    return written;
}

bool PdfOutput::commit()
{
    if (!isOpen())
        return !failed_;
    QIODevice::close();
    // The last buffered bytes are written here: their failure counts too.
    if (!file()->flush())
        failed_ = true;
    if (saved_) {
        if (failed_)
            saved_->cancelWriting();
        if (!saved_->commit())
            failed_ = true;
    } else {
        direct_->close();
        if (direct_->error() != QFileDevice::NoError)
            failed_ = true;
    }
    return !failed_;
}

void PdfOutput::discard()
{
    if (!isOpen())
        return;
    QIODevice::close();
    if (saved_) {
        saved_->cancelWriting();
        saved_->commit(); // removes the temporary file
    } else {
        direct_->close();
    }
}

MeasuringWriterHolder::MeasuringWriterHolder()
    : writer(std::make_unique<QPdfWriter>(&output))
{
    // The resolution of the PDF file, so that the texts fit as they do there.
    writer->setResolution(1200);
}

} // namespace detail

namespace {

// PDF viewers refuse pages taller than 200 inches.
constexpr double LongestPdfPageMm = 5080;

} // namespace

namespace {

// A stretch of glyphs of one font that lie side by side.
struct Piece {
    QGlyphRun run;
    QPointF fromBaseline;
    double left = 0;
};

// The glyph runs of a text shaped in full, cut where one font's glyphs give
// way to another's and put in order from left to right. Linear in the
// glyphs, but for the sort of the pieces.
QList<Piece> leftToRight(const TextShaper::Shaped &shaped)
{
    struct Glyph {
        double x;
        qsizetype run, index;
    };
    QList<QGlyphRun> runs;
    QList<QPointF> offsets;
    TextShaper::forEachRun(shaped, [&](const QGlyphRun &run, const QPointF &fromBaseline) {
        runs.append(run);
        offsets.append(fromBaseline);
    });
    QList<Glyph> glyphs;
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const QList<QPointF> positions = runs[r].positions();
        for (qsizetype i = 0; i < positions.size(); ++i)
            glyphs.append({positions[i].x(), r, i});
    }
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const Glyph &a, const Glyph &b) { return a.x < b.x; });
    QList<Piece> pieces;
    for (qsizetype from = 0; from < glyphs.size();) {
        qsizetype to = from + 1;
        while (to < glyphs.size() && glyphs[to].run == glyphs[from].run)
            ++to;
        const QGlyphRun &whole = runs[glyphs[from].run];
        const QList<quint32> indexes = whole.glyphIndexes();
        const QList<QPointF> positions = whole.positions();
        QList<quint32> pieceIndexes;
        QList<QPointF> piecePositions;
        for (qsizetype k = from; k < to; ++k) {
            pieceIndexes.append(indexes.value(glyphs[k].index));
            piecePositions.append(positions[glyphs[k].index]);
        }
        Piece piece{QGlyphRun(), offsets[glyphs[from].run], glyphs[from].x};
        piece.run.setRawFont(whole.rawFont());
        piece.run.setGlyphIndexes(pieceIndexes);
        piece.run.setPositions(piecePositions);
        pieces.append(std::move(piece));
        from = to;
    }
    return pieces;
}

} // namespace

PdfPrintDevice::PdfPrintDevice(const QString &path)
    : output_(path)
    , shaper_(writer.get(), PaintPrintDevice::checkFont(8))
{
    // Until a sheet asks for its own size, the writer's own page.
    const QPageLayout first = writer->pageLayout();
    requestedMm_ = first.fullRect(QPageLayout::Millimeter).size();
    pageMm_ = requestedMm_;
    pageHeightTwips_ = first.paintRect(QPageLayout::Millimeter).height() * Twips::PerMm;
}

PdfPrintDevice::~PdfPrintDevice()
{
    finish();
}

double PdfPrintDevice::longestPageTwips() const
{
    return Twips::fromMm(LongestPdfPageMm);
}

void PdfPrintDevice::setPageHeightTwips(double twips)
{
    applyPageSize(QSizeF(requestedMm_.width(), twips / Twips::PerMm));
}

void PdfPrintDevice::setPageWidthTwips(double twips)
{
    applyPageSize(QSizeF(twips / Twips::PerMm, requestedMm_.height()));
}

void PdfPrintDevice::applyPageSize(const QSizeF &mm)
{
    // Every sheet of a run asks for the same size: worked out once.
    if (mm == requestedMm_)
        return;
    requestedMm_ = mm;
    // A page already begun keeps its size; the next one takes this. A size
    // no page can have leaves the one before, and the height read back says so.
    const QPageSize size(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    if (!size.isValid())
        return;
    const QPageLayout layout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    pageMm_ = layout.fullRect(QPageLayout::Millimeter).size();
    pageHeightTwips_ = layout.paintRect(QPageLayout::Millimeter).height() * Twips::PerMm;
}

bool PdfPrintDevice::openDocument()
{
    if (failed_)
        return false;
    if (documentOpen_)
        return true;
    // Sheets come before pages of their own or not at all.
    if (pages_) {
        failed_ = true;
        return false;
    }
    if (!sheets_) {
        if (!output_.begin()) {
            failed_ = true;
            return false;
        }
        sheets_ = std::make_unique<PdfSheetWriter>(&output_);
    }
    // The sheets of a file follow one another as its pages.
    sheets_->beginPage(pageMm_);
    documentOpen_ = true;
    return !failed();
}

void PdfPrintDevice::printText(const QString &text)
{
    if (!openDocument())
        return;
    // The position is the text's top-left corner, the baseline the font's
    // ascent below it; the glyphs are those the text was measured with.
    const QFontMetricsF &metrics = shaper_.metrics();
    const double perMm = shaper_.pixelsPerMmY();
    const QPointF baselineMm(x_, y_ + metrics.ascent() / perMm);
    // Blanks leave no mark: nothing to draw (the page is open all the same).
    if (!text.trimmed().isEmpty()) {
        const std::shared_ptr<const TextShaper::Shaped> s = shaper_.shaped(text);
        if (!s->run.isEmpty()) {
            sheets_->drawGlyphs(s->run, baselineMm, perMm, &text);
        } else {
            // Shaped in full, its glyphs need not follow its characters: the
            // text is told whole, and its glyphs drawn from left to right,
            // as a reader takes the first for where the text begins.
            sheets_->beginActualText(text);
            for (const Piece &piece : leftToRight(*s))
                sheets_->drawGlyphs(piece.run, baselineMm + piece.fromBaseline / perMm, perMm, nullptr);
            sheets_->endActualText();
        }
    }
    x_ = 0;
    y_ += metrics.lineSpacing() / perMm;
}

void PdfPrintDevice::endDocument()
{
    if (!documentOpen_)
        return;
    documentOpen_ = false;
    // A new document starts at the top-left corner, as a fresh sheet would.
    x_ = 0;
    y_ = 0;
    sheets_->endPage();
}

bool PdfPrintDevice::drawPages(const std::function<bool(QPagedPaintDevice &)> &draw)
{
    // Pages of their own come before any sheet, drawn by Qt's painter.
    if (failed_ || sheets_ || pages_)
        return false;
    pages_ = std::make_unique<QPdfWriter>(&output_);
    pages_->setResolution(1200);
    pages_->setCreator(QStringLiteral("Assegni"));
    if (!output_.begin() || !draw(*pages_)) {
        failed_ = true;
        return false;
    }
    return true;
}

void PdfPrintDevice::finish()
{
    documentOpen_ = false;
    if (sheets_ && !sheets_->finish())
        failed_ = true;
    if (failed())
        output_.discard();
    else
        output_.commit();
}

bool PdfPrintDevice::failed() const
{
    return failed_ || output_.failed() || (sheets_ && sheets_->failed());
}
