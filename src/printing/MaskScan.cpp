#include "printing/MaskScan.h"

#include "archive/ArchiveConnection.h"
#include "layouts/LayoutImageStore.h"
#include "printing/CheckPrinting.h"
#include "printing/PaintPrintDevice.h"
#include "printing/PreviewPrintDevice.h"
#include "printing/ScanGeometry.h"
#include "shell/AppState.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The mask's runs are printed at the check's size.
constexpr double RunPoints = 8;
constexpr double MmPerPoint = 25.4 / 72;
// A scan finer than this is looked at on a copy this fine: a tenth of a
// millimetre needs no more, and the work stays within a page's pixels at it.
constexpr double FinestPerMm = 12;
// x's closer than this belong to one run; two fields' runs lie further apart.
constexpr double RunGapMm = 0.5;
// At most this many dark shapes are weighed: a mask has a few dozen runs.
constexpr int MostCandidates = 500;
// A page with more pieces of dark rows than this is no mask (a mask has a few
// thousand): the work and its memory stop there.
constexpr size_t MostPieces = 2'000'000;
// How far a run may fall from where the others put it before the printer's
// scale and turn are known (3% and 1 degree over a sheet give about 8 mm,
// but fields lie closer than that: the first match takes the move alone).
constexpr double MoveWindowMm = 4;
constexpr double FirstMatchMm = 4;
// After the fit of the runs found, each is looked for this near its place.
constexpr double FittedMatchMm = 1.5;

using ScanGeometry::Histogram;
using ScanGeometry::levelAt;

// The ink of the letter x at the run's size, from the text's origin (top-left
// corner) in millimetres, and the advance from one x to the next.
struct Letter {
    QRectF inkMm;
    double advanceMm = 0;
};

Letter letterX()
{
    // Glyph outlines in units of a thousandth of the size, read once.
    constexpr double Units = 1000;
    QRawFont raw = QRawFont::fromFont(PaintPrintDevice::checkFont(RunPoints));
    raw.setPixelSize(Units);
    const QList<quint32> glyphs = raw.glyphIndexesForString(u"x"_s);
    Letter letter;
    if (glyphs.isEmpty())
        return letter;
    const double toMm = RunPoints * MmPerPoint / Units;
    const QRectF box = raw.boundingRect(glyphs[0]);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    // The text's position is its top; the baseline lies the ascent below.
    letter.inkMm =
        QRectF(box.left() * toMm, (raw.ascent() + box.top()) * toMm, box.width() * toMm, box.height() * toMm);
    letter.advanceMm = advances.isEmpty() ? 0 : advances[0].x() * toMm;
    return letter;
}

// A run's place is its left edge (the first x) and the middle of its
// height: the middle stays where it is when ink spreads or a scan blurs.
QPointF anchorOf(const QRectF &ink)
{
    return {ink.left(), ink.center().y()};
}

// A dark shape of the scan, in millimetres from the paper's corner.
struct Shape {
    QRectF inkMm;
    double startMiddleMm = 0; // the middle of the height of its first x
    QPointF anchor() const { return {inkMm.left(), startMiddleMm}; }
};

// The dark shapes of the picture the size of a run of x's: rows of dark
// pixels closer than a run's gap are one, touching rows make a shape. One
// pass over the pixels, the shapes joined through their rows' pieces.
QList<Shape> shapesOf(const QImage &gray, double pixelsPerMm, const Letter &x)
{
    const Histogram histogram = ScanGeometry::histogramOf(gray);
    const qint64 total = qint64(gray.width()) * gray.height();
    // Mostly paper, its grain the spread of its darker side (a sixth of the
    // pixels lie one grain below its middle); the runs' ink the darkest. The
    // threshold keeps well clear of the grain.
    const int paper = levelAt(histogram, total, 0.5);
    const int grain = std::max(1, paper - levelAt(histogram, total, 0.16));
    const int ink = levelAt(histogram, total, 0.0002);
    if (paper - ink < 40)
        return {};
    const int threshold = std::min((paper + ink) / 2, paper - 5 * grain);
    if (threshold <= ink)
        return {};

    struct Piece {
        int y, left, right; // [left, right)
        int parent;
    };
    std::vector<Piece> pieces;
    const auto root = [&pieces](int i) {
        while (pieces[size_t(i)].parent != i) {
            pieces[size_t(i)].parent = pieces[size_t(pieces[size_t(i)].parent)].parent;
            i = pieces[size_t(i)].parent;
        }
        return i;
    };
    const int gap = std::max(1, int(std::lround(RunGapMm * pixelsPerMm)));
    size_t previousBegin = 0;
    size_t previousEnd = 0;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *row = gray.constScanLine(y);
        const size_t begin = pieces.size();
        for (int px = 0; px < gray.width();) {
            if (row[px] >= threshold) {
                ++px;
                continue;
            }
            int end = px + 1;
            while (end < gray.width() && row[end] < threshold)
                ++end;
            if (pieces.size() > begin && px - pieces.back().right <= gap)
                pieces.back().right = end;
            else
                pieces.push_back({y, px, end, int(pieces.size())});
            px = end;
        }
        if (pieces.size() > MostPieces)
            return {};
        // Pieces of the row above that touch one of this row, corners too;
        // both lists run left to right, so one walk pairs them.
        size_t above = previousBegin;
        for (size_t i = begin; i < pieces.size(); ++i) {
            while (above < previousEnd && pieces[above].right < pieces[i].left)
                ++above;
            for (size_t j = above; j < previousEnd && pieces[j].left <= pieces[i].right; ++j) {
                const int a = root(int(i));
                const int b = root(int(j));
                if (a != b)
                    pieces[size_t(std::max(a, b))].parent = std::min(a, b);
            }
        }
        previousBegin = begin;
        previousEnd = pieces.size();
    }

    struct Extent {
        int left = std::numeric_limits<int>::max(), right = 0, top = std::numeric_limits<int>::max(), bottom = 0;
        qint64 inkAtStart = 0;
        double rowsAtStart = 0;
    };
    // The shapes in the order their first rows come down the page.
    std::vector<int> slot(pieces.size(), -1);
    std::vector<Extent> extents;
    const auto extentOf = [&](size_t i) -> Extent & {
        int &s = slot[size_t(root(int(i)))];
        if (s < 0) {
            s = int(extents.size());
            extents.emplace_back();
        }
        return extents[size_t(s)];
    };
    for (size_t i = 0; i < pieces.size(); ++i) {
        Extent &e = extentOf(i);
        e.left = std::min(e.left, pieces[i].left);
        e.right = std::max(e.right, pieces[i].right);
        e.top = std::min(e.top, pieces[i].y);
        e.bottom = std::max(e.bottom, pieces[i].y + 1);
    }
    // The middle of a run's height is taken from its first x alone, so that
    // a turned page moves it as it moves the run's start.
    const int first = std::max(1, int(std::lround(x.advanceMm * pixelsPerMm)));
    for (size_t i = 0; i < pieces.size(); ++i) {
        Extent &e = extentOf(i);
        const int overlap = std::min(pieces[i].right, e.left + first) - std::max(pieces[i].left, e.left);
        if (overlap > 0) {
            e.inkAtStart += overlap;
            e.rowsAtStart += double(overlap) * (pieces[i].y + 0.5);
        }
    }
    QList<Shape> shapes;
    const double height = x.inkMm.height();
    for (const Extent &e : extents) {
        // A pixel is dark when its middle is: the ink's edge lies, on
        // average, at the dark pixels' outer edges.
        const QRectF mm(QPointF(e.left, e.top) / pixelsPerMm, QPointF(e.right, e.bottom) / pixelsPerMm);
        // A run on a page turned by up to two degrees is that much taller.
        const double turned = 0.035 * mm.width();
        if (mm.height() < 0.55 * height || mm.height() > 1.8 * height + turned || mm.width() < 0.6 * x.inkMm.width())
            continue;
        const double middle = e.inkAtStart > 0 ? e.rowsAtStart / double(e.inkAtStart) / pixelsPerMm : mm.center().y();
        shapes.append({mm, middle});
        if (shapes.size() >= MostCandidates)
            break;
    }
    return shapes;
}

// A run found as long as the one printed, give or take one x and the scale
// of a printer that fits the page to its paper.
bool lengthsAgree(const QRectF &expected, const QRectF &found, double advanceMm)
{
    return std::abs(found.width() - expected.width()) <= 1.5 * advanceMm + 0.04 * expected.width();
}

// Each run takes the nearest shape of its length within `radiusMm` of where
// `predict` puts it, the nearest pairs first, every shape taken once.
QList<int> matchRuns(const QList<QRectF> &runs, const QList<Shape> &shapes, double advanceMm,
                     const std::function<QPointF(qsizetype)> &predict, double radiusMm)
{
    struct Pair {
        double distance;
        int run;
        int shape;
    };
    std::vector<Pair> pairs;
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const QPointF wanted = predict(r);
        for (qsizetype s = 0; s < shapes.size(); ++s) {
            const QPointF at = shapes[s].anchor();
            const double distance = std::hypot(at.x() - wanted.x(), at.y() - wanted.y());
            if (distance <= radiusMm && lengthsAgree(runs[r], shapes[s].inkMm, advanceMm))
                pairs.push_back({distance, int(r), int(s)});
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair &p, const Pair &q) { return p.distance < q.distance; });
    QList<int> matched(runs.size(), -1);
    std::vector<bool> taken(size_t(shapes.size()), false);
    for (const Pair &p : pairs) {
        if (matched[p.run] >= 0 || taken[size_t(p.shape)])
            continue;
        matched[p.run] = p.shape;
        taken[size_t(p.shape)] = true;
    }
    return matched;
}

// The move of the whole mask most runs agree on: every run against every
// shape of its length votes for a move, and the move with votes from the
// most runs within a window wins. The votes are kept in cells of the window's
// size, so each is weighed against its neighbours only.
std::optional<QPointF> commonMove(const QList<QRectF> &runs, const QList<Shape> &shapes, double advanceMm)
{
    struct Vote {
        QPointF move;
        int run;
    };
    std::vector<Vote> votes;
    QHash<QPair<int, int>, std::vector<int>> cells;
    const auto cellOf = [](const QPointF &p) {
        return QPair<int, int>(int(std::floor(p.x() / MoveWindowMm)), int(std::floor(p.y() / MoveWindowMm)));
    };
    for (qsizetype r = 0; r < runs.size(); ++r)
        for (const Shape &shape : shapes)
            if (lengthsAgree(runs[r], shape.inkMm, advanceMm)) {
                const QPointF move = shape.anchor() - anchorOf(runs[r]);
                cells[cellOf(move)].push_back(int(votes.size()));
                votes.push_back({move, int(r)});
            }
    std::optional<QPointF> best;
    int bestRuns = 0;
    double bestSpread = 0;
    std::vector<double> nearest(size_t(runs.size()));
    for (const Vote &vote : votes) {
        std::fill(nearest.begin(), nearest.end(), -1.0);
        const QPair<int, int> cell = cellOf(vote.move);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const auto it = cells.constFind({cell.first + dx, cell.second + dy});
                if (it == cells.constEnd())
                    continue;
                for (const int other : *it) {
                    const QPointF d = votes[size_t(other)].move - vote.move;
                    if (std::abs(d.x()) > MoveWindowMm || std::abs(d.y()) > MoveWindowMm)
                        continue;
                    double &n = nearest[size_t(votes[size_t(other)].run)];
                    const double distance = std::hypot(d.x(), d.y());
                    if (n < 0 || distance < n)
                        n = distance;
                }
            }
        int agreeing = 0;
        double spread = 0;
        for (const double n : nearest)
            if (n >= 0) {
                ++agreeing;
                spread += n;
            }
        if (agreeing > bestRuns || (agreeing == bestRuns && spread < bestSpread)) {
            best = vote.move;
            bestRuns = agreeing;
            bestSpread = spread;
        }
    }
    return best;
}

QString regional(double value, int decimals)
{
    // "-0,00" says nothing that "0,00" does not.
    const double shown = std::abs(value) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : value;
    return QLocale().toString(shown, 'f', decimals);
}

QString plain(double value)
{
    const double shown = std::abs(value) < 0.005 ? 0.0 : value;
    return QString::number(shown, 'f', 2);
}

} // namespace

namespace MaskScan {

bool FieldCheck::off() const
{
    return !offsetMm || std::abs(offsetMm->x()) > LargestOffsetMm || std::abs(offsetMm->y()) > LargestOffsetMm;
}

qsizetype Check::offCount() const
{
    return std::count_if(fields.cbegin(), fields.cend(), [](const FieldCheck &f) { return f.off(); });
}

QList<FieldCheck> expectedRuns(const PrintLayout &layout, MaskChecks checks)
{
    // The runs as the mask fits them, on the measures of the PDF files.
    PreviewPrintDevice measuring;
    const CheckTexts runs = maskRuns(measuring, layout);
    const Letter x = letterX();
    QList<FieldCheck> expected;
    const qint32 places = maskPlaces(layout, checks);
    // A few checks of eleven fields each.
    for (qint32 place = 1; place <= places; ++place) {
        for (int i = 0; i < LayoutFieldCount; ++i) {
            const FieldPosition &field = layout.fields[i];
            const bool optional = i >= static_cast<int>(LayoutField::Firma);
            if ((optional && field.x == 0 && field.y == 0) || runs[i].isEmpty())
                continue;
            const double top = double(field.y) + double(place - 1) * layout.checkHeight + layout.headerHeight;
            const double length = double(runs[i].size() - 1) * x.advanceMm + x.inkMm.width();
            FieldCheck check;
            check.field = static_cast<LayoutField>(i);
            check.place = place;
            check.runMm = QRectF(field.x + x.inkMm.left(), top + x.inkMm.top(), length, x.inkMm.height());
            expected.append(check);
        }
    }
    return expected;
}

Check check(const ScanAlignment::Scan &scan, const PrintLayout &layout, MaskChecks checks, const QPointF &marginsMm)
{
    Check result;
    QList<FieldCheck> expected = expectedRuns(layout, checks);
    if (expected.isEmpty()) {
        result.problem = Texts::get(Text::MascheraSenzaCampi);
        return result;
    }
    const auto missing = [&expected](qsizetype found) {
        return Texts::get(Text::RigheXMancanti).arg(found).arg(expected.size());
    };
    if (scan.picture.isNull() || !(scan.pixelsPerMm > 0)) {
        result.problem = missing(0);
        return result;
    }
    QImage gray = scan.picture.convertToFormat(QImage::Format_Grayscale8);
    double perMm = scan.pixelsPerMm;
    if (perMm > FinestPerMm) {
        gray = gray.scaled(std::max(1, int(std::lround(gray.width() * FinestPerMm / perMm))),
                           std::max(1, int(std::lround(gray.height() * FinestPerMm / perMm))), Qt::IgnoreAspectRatio,
                           Qt::SmoothTransformation);
        perMm = gray.width() / (scan.picture.width() / scan.pixelsPerMm);
    }
    const Letter x = letterX();
    const QList<Shape> shapes = shapesOf(gray, perMm, x);

    // The runs on the paper, where the printable area begins.
    QList<QRectF> runs;
    for (const FieldCheck &f : std::as_const(expected))
        runs.append(f.runMm.translated(marginsMm));
    const std::optional<QPointF> move = commonMove(runs, shapes, x.advanceMm);
    if (!move) {
        result.problem = missing(0);
        return result;
    }
    QList<int> matched = matchRuns(
        runs, shapes, x.advanceMm, [&runs, &move](qsizetype r) { return anchorOf(runs[r]) + *move; }, FirstMatchMm);
    // With runs found across and down the page, the printer's scale and turn
    // are known from them, and every run is looked for again nearer its place.
    QList<QPointF> places, found;
    for (qsizetype r = 0; r < runs.size(); ++r)
        if (matched[r] >= 0) {
            places.append(anchorOf(runs[r]));
            found.append(shapes[matched[r]].anchor());
        }
    // Places along one line (or nearly) say nothing of the other way.
    if (const std::optional<ScanGeometry::Fit> fit =
            places.size() < 3 ? std::nullopt
                              : ScanGeometry::fitOf(places, found, 25 * double(places.size()) * double(places.size())))
        matched = matchRuns(
            runs, shapes, x.advanceMm, [&runs, &fit](qsizetype r) { return fit->apply(anchorOf(runs[r])); },
            FittedMatchMm);
    const qsizetype count = std::count_if(matched.cbegin(), matched.cend(), [](int m) { return m >= 0; });
    // Fewer than half: another page, or the mask of another layout.
    if (2 * count < runs.size()) {
        result.problem = missing(count);
        return result;
    }
    for (qsizetype r = 0; r < runs.size(); ++r)
        if (matched[r] >= 0)
            expected[r].offsetMm = shapes[matched[r]].anchor() - anchorOf(runs[r]);
    result.fields = expected;
    return result;
}

QString fieldLine(const FieldCheck &field)
{
    const QString name = LayoutRecord::columnPrefix(field.field) + u' ' + QString::number(field.place);
    if (!field.offsetMm)
        return name + u" missing"_s;
    return name + u" offset-x %1 offset-y %2 %3"_s.arg(plain(field.offsetMm->x()), plain(field.offsetMm->y()),
                                                       field.off() ? u"off"_s : u"ok"_s);
}

QString offsetText(double mm)
{
    const QString text = regional(mm, 2);
    return text.startsWith(u'-') ? text : u'+' + text;
}

QString summary(const Check &check)
{
    const qsizetype off = check.offCount();
    if (off == 0)
        return Texts::get(Text::CampiTuttiAPosto).arg(check.fields.size());
    return Texts::get(Text::CampiFuoriPosto).arg(off).arg(check.fields.size());
}

QImage drawing(const Check &check, const QImage &sheetScan, double sheetWidthMm, double dpi)
{
    const double perMm = dpi / 25.4;
    // The sheet's scan and every run, placed and found, with room for the
    // offsets written beside them.
    QRectF extent(0, 0, 10, 10);
    if (!sheetScan.isNull() && sheetWidthMm > 0)
        extent |= QRectF(0, 0, sheetWidthMm, sheetWidthMm * sheetScan.height() / sheetScan.width());
    for (const FieldCheck &f : check.fields) {
        extent |= f.runMm.adjusted(0, 0, 30, 5);
        if (f.offsetMm)
            extent |= f.runMm.translated(*f.offsetMm).adjusted(0, 0, 30, 5);
    }
    extent = extent.intersected(QRectF(0, 0, 2000, 2000)); // at most two metres: a page no printer takes
    QImage picture(std::max(1, int(std::ceil(extent.right() * perMm))),
                   std::max(1, int(std::ceil(extent.bottom() * perMm))), QImage::Format_RGB32);
    picture.fill(Qt::white);
    const int dotsPerMetre = int(std::lround(perMm * 1000));
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!sheetScan.isNull() && sheetWidthMm > 0)
        painter.drawImage(QPointF(0, 0), sheetScan.convertToFormat(QImage::Format_RGB32)
                                             .scaledToWidth(std::max(1, int(std::lround(sheetWidthMm * perMm))),
                                                            Qt::SmoothTransformation));
    painter.scale(perMm, perMm);
    QFont font = PaintPrintDevice::checkFont(9);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(true);
    // Nine points on the sheet, the painter counting millimetres.
    font.setPointSizeF(9 * MmPerPoint * 72 / dpi);
    painter.setFont(font);
    const QColor placed(0, 90, 200);
    const QColor good(0, 150, 60);
    const QColor bad(215, 30, 30);
    for (const FieldCheck &f : check.fields) {
        painter.setBrush(Qt::NoBrush);
        if (!f.offsetMm) {
            painter.setPen(QPen(bad, 0.35, Qt::DashLine));
            painter.drawRect(f.runMm.adjusted(-0.5, -0.5, 0.5, 0.5));
            painter.drawText(f.runMm.topRight() + QPointF(1.5, f.runMm.height()), u"?"_s);
            continue;
        }
        const QColor colour = f.off() ? bad : good;
        painter.setPen(QPen(placed, 0.25));
        painter.drawRect(f.runMm);
        const QRectF landed = f.runMm.translated(*f.offsetMm);
        QColor fill = colour;
        fill.setAlpha(110);
        painter.setPen(QPen(colour, 0.25));
        painter.setBrush(fill);
        painter.drawRect(landed);
        if (f.off()) {
            painter.setPen(QPen(bad, 0.3));
            painter.drawLine(anchorOf(f.runMm), anchorOf(landed));
            painter.drawText(QPointF(std::max(f.runMm.right(), landed.right()) + 1.5, landed.bottom()),
                             offsetText(f.offsetMm->x()) + u" / "_s + offsetText(f.offsetMm->y()));
        }
    }
    return picture;
}

std::optional<Check> checkLayout(const ScanAlignment::ScanResult &scan, qint32 layoutKey, MaskChecks checks,
                                 const QPointF &marginsMm)
{
    if (!scan.scan) {
        showMessage(scan.problem, MsgTitle::Program, MsgIcon::Exclamation);
        return std::nullopt;
    }
    BusyPointer busy;
    const std::optional<PrintLayout> layout = loadMaskLayout(layoutKey);
    if (!layout)
        return std::nullopt;
    Check found = check(*scan.scan, *layout, checks, marginsMm);
    if (!found.problem.isEmpty()) {
        showMessage(found.problem, MsgTitle::Program, MsgIcon::Exclamation);
        return std::nullopt;
    }
    return found;
}

QImage drawingForLayout(const Check &check, qint32 layoutKey, double dpi)
{
    // The scan only helps the eye, as in the check preview.
    ArchiveConnection archive(AppState::databasePath);
    const StoreResult<LayoutImage> scan = LayoutImageStore::load(archive, layoutKey);
    if (scan.isDone())
        return drawing(check, scan.value().picture(), scan.value().widthMm, dpi);
    return drawing(check, QImage(), 0, dpi);
}

} // namespace MaskScan
