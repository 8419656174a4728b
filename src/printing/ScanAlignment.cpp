#include "printing/ScanAlignment.h"

#include "layouts/LayoutImageStore.h"
#include "printing/PrinterAlignment.h"
#include "printing/ScanGeometry.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

#include <QFile>
#include <QLocale>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A PDF's page is drawn this fine: a scanner's picture inside it loses nothing
// a measure needs.
constexpr double PdfDpi = 300;
// The marks are first looked for on a copy of the scan at this many pixels a
// millimetre (a mark is 20 pixels across there), then measured on the scan.
constexpr double CoarsePerMm = 4;
// At most this many blobs are taken for marks: a real page has four.
constexpr int MostCandidates = 64;
// How far a mark may fall from where the others put it, before the page's
// scale and turn are known (3% and 1 degree over the page give 8 mm).
constexpr double MatchMm = 10;
// How far a mark may lie from the printer's fit of all four.
constexpr double LargestResidualMm = 0.5;

using ScanGeometry::Histogram;
using ScanGeometry::levelAt;

// The centres of dark blobs the size and shape of a mark, in the scan's
// pixels (a pixel's centre at +0.5), found on a coarse copy.
QList<QPointF> blobsLikeMarks(const QImage &gray, double pixelsPerMm)
{
    const int width = std::max(1, int(std::lround(gray.width() * CoarsePerMm / pixelsPerMm)));
    const int height = std::max(1, int(std::lround(gray.height() * CoarsePerMm / pixelsPerMm)));
    const QImage coarse = gray.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_Grayscale8);
    const double toScanX = double(gray.width()) / coarse.width();
    const double toScanY = double(gray.height()) / coarse.height();

    const Histogram histogram = ScanGeometry::histogramOf(coarse);
    const qint64 total = qint64(coarse.width()) * coarse.height();
    // Mostly paper; the marks' insides are the darkest of all.
    const int paper = levelAt(histogram, total, 0.5);
    const int ink = levelAt(histogram, total, 0.0005);
    const int threshold = (paper + ink) / 2;
    if (paper - ink < 40)
        return {};

    const double across = 2 * PrinterAlignment::MarkRadiusMm * CoarsePerMm;
    std::vector<uchar> seen(size_t(coarse.width()) * size_t(coarse.height()), 0);
    const auto dark = [&coarse, threshold](int x, int y) { return coarse.constScanLine(y)[x] < threshold; };
    std::vector<QPoint> stack;
    QList<QPointF> found;
    // Every pixel is pushed at most once: the walk is linear in the picture.
    for (int y0 = 0; y0 < coarse.height(); ++y0) {
        for (int x0 = 0; x0 < coarse.width(); ++x0) {
            const size_t at0 = size_t(y0) * size_t(coarse.width()) + size_t(x0);
            if (seen[at0] || !dark(x0, y0))
                continue;
            seen[at0] = 1;
            stack.assign(1, QPoint(x0, y0));
            qint64 count = 0;
            double sumX = 0;
            double sumY = 0;
            int left = x0, right = x0, top = y0, bottom = y0;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++count;
                sumX += p.x();
                sumY += p.y();
                left = std::min(left, p.x());
                right = std::max(right, p.x());
                top = std::min(top, p.y());
                bottom = std::max(bottom, p.y());
                const QPoint next[4] = {{p.x() - 1, p.y()}, {p.x() + 1, p.y()}, {p.x(), p.y() - 1}, {p.x(), p.y() + 1}};
                for (const QPoint &n : next) {
                    if (n.x() < 0 || n.y() < 0 || n.x() >= coarse.width() || n.y() >= coarse.height())
                        continue;
                    const size_t at = size_t(n.y()) * size_t(coarse.width()) + size_t(n.x());
                    if (seen[at] || !dark(n.x(), n.y()))
                        continue;
                    seen[at] = 1;
                    stack.push_back(n);
                }
            }
            const double w = right - left + 1;
            const double h = bottom - top + 1;
            const double fill = double(count) / (w * h);
            const bool sized = w >= 0.7 * across && w <= 1.35 * across && h >= 0.7 * across && h <= 1.35 * across;
            const bool round = std::abs(w - h) <= std::max(2.0, 0.2 * std::max(w, h)) && fill >= 0.55 && fill <= 0.95;
            if (sized && round && found.size() < MostCandidates)
                found.append(QPointF((sumX / double(count) + 0.5) * toScanX, (sumY / double(count) + 0.5) * toScanY));
        }
    }
    return found;
}

// A blob's centre measured on the scan itself: the ink of the disc weighed
// pixel by pixel against the paper of its clear ring, so that the centre
// falls within a small part of a pixel. Empty when the blob is no mark: no
// clear ring around it, too pale, or not the size of one.
std::optional<QPointF> markCentre(const QImage &gray, QPointF centre, double pixelsPerMm)
{
    const double radius = PrinterAlignment::MarkRadiusMm * pixelsPerMm;
    const double ringInner = 1.5 * radius;
    const double ringOuter = 2.2 * radius;
    const double weighed = 1.4 * radius;
    double inkArea = 0;
    // A few rounds: each centres the weighing better on the disc.
    for (int round = 0; round < 3; ++round) {
        const int left = std::max(0, int(std::floor(centre.x() - ringOuter)));
        const int right = std::min(gray.width() - 1, int(std::ceil(centre.x() + ringOuter)));
        const int top = std::max(0, int(std::floor(centre.y() - ringOuter)));
        const int bottom = std::min(gray.height() - 1, int(std::ceil(centre.y() + ringOuter)));
        if (left > right || top > bottom)
            return std::nullopt;
        Histogram ring{};
        Histogram core{};
        qint64 ringCount = 0;
        qint64 coreCount = 0;
        for (int y = top; y <= bottom; ++y) {
            const uchar *row = gray.constScanLine(y);
            const double dy = y + 0.5 - centre.y();
            for (int x = left; x <= right; ++x) {
                const double dx = x + 0.5 - centre.x();
                const double d = std::hypot(dx, dy);
                if (d >= ringInner && d <= ringOuter) {
                    ++ring[row[x]];
                    ++ringCount;
                } else if (d <= 0.5 * radius) {
                    ++core[row[x]];
                    ++coreCount;
                }
            }
        }
        if (ringCount == 0 || coreCount == 0)
            return std::nullopt;
        const int paper = levelAt(ring, ringCount, 0.5);
        const int ink = levelAt(core, coreCount, 0.5);
        const double contrast = paper - ink;
        if (contrast < 50)
            return std::nullopt;
        // The ring is clear: a line or a letter across it is no mark's.
        qint64 darkInRing = 0;
        for (int level = 0; level < (paper + ink) / 2; ++level)
            darkInRing += ring[level];
        if (double(darkInRing) > 0.05 * double(ringCount))
            return std::nullopt;
        double sum = 0;
        double sumX = 0;
        double sumY = 0;
        for (int y = top; y <= bottom; ++y) {
            const uchar *row = gray.constScanLine(y);
            const double py = y + 0.5;
            for (int x = left; x <= right; ++x) {
                const double px = x + 0.5;
                if (std::hypot(px - centre.x(), py - centre.y()) > weighed)
                    continue;
                // The paper's grain and a pale edge weigh nothing, full ink one.
                const double w = std::clamp(((paper - row[x]) / contrast - 0.1) / 0.8, 0.0, 1.0);
                sum += w;
                sumX += w * px;
                sumY += w * py;
            }
        }
        if (sum <= 0)
            return std::nullopt;
        centre = QPointF(sumX / sum, sumY / sum);
        inkArea = sum;
    }
    const double inkRadius = std::sqrt(inkArea / std::numbers::pi);
    if (inkRadius < 0.75 * radius || inkRadius > 1.3 * radius)
        return std::nullopt;
    return centre;
}

// "-0.00" says nothing that "0.00" does not.
double unsignedZero(double value, int decimals)
{
    return std::abs(value) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : value;
}

QString plain(double value, int decimals)
{
    return QString::number(unsignedZero(value, decimals), 'f', decimals);
}

QString regional(double value, int decimals)
{
    return QLocale().toString(unsignedZero(value, decimals), 'f', decimals);
}

} // namespace

namespace ScanAlignment {

ScanResult scanOf(const QByteArray &bytes)
{
    const QString format = SheetScan::formatOf(bytes);
    if (format.isEmpty())
        return {std::nullopt, Texts::get(Text::ImmagineIllegibile)};
    const std::optional<double> widthMm = SheetScan::ownWidthMm(bytes, format);
    if (!widthMm || !(*widthMm > 0))
        return {std::nullopt, Texts::get(Text::ScansioneSenzaRisoluzione)};
    const QImage picture = format == "pdf"_L1 ? SheetScan::firstPdfPage(bytes, PdfDpi)
                                              : QImage::fromData(bytes, format.toLatin1().constData());
    if (picture.isNull())
        return {std::nullopt, Texts::get(Text::ImmagineIllegibile)};
    const double pixelsPerMm = picture.width() / *widthMm;
    // A file's resolution is rounded as it is written: 150 dpi may read 149.99.
    if (pixelsPerMm * 25.4 < LeastDpi - 1)
        return {std::nullopt,
                Texts::get(Text::ScansioneDpiInsufficienti).arg(QLocale().toString(pixelsPerMm * 25.4, 'f', 0))};
    return {Scan{picture, pixelsPerMm}, QString()};
}

ScanResult readScan(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, Texts::get(Text::ImmagineIllegibile)};
    if (file.size() > LayoutImageStore::MaxBytes)
        return {std::nullopt, Texts::get(Text::ImmagineTroppoGrande)};
    const QByteArray bytes = file.read(LayoutImageStore::MaxBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > LayoutImageStore::MaxBytes)
        return {std::nullopt, Texts::get(Text::ImmagineIllegibile)};
    return scanOf(bytes);
}

std::optional<QString> chooseScanFile(const QString &title, const QString &kind)
{
    FileRequest request;
    request.title = title;
    request.filter = kind + u"|*.png *.jpg *.jpeg *.pdf"_s;
    request.filterIndex = 1;
    return prompt().openFile(request);
}

Finding measure(const Scan &scan, const QPointF &marginsMm)
{
    const auto missing = [](qsizetype found) {
        return Texts::get(Text::SegniRiferimentoMancanti).arg(found).arg(PrinterAlignment::MarkCount);
    };
    if (scan.picture.isNull() || !(scan.pixelsPerMm > 0))
        return {std::nullopt, missing(0)};
    const QImage gray = scan.picture.convertToFormat(QImage::Format_Grayscale8);
    QList<QPointF> candidates;
    for (const QPointF &blob : blobsLikeMarks(gray, scan.pixelsPerMm))
        if (const std::optional<QPointF> centre = markCentre(gray, blob, scan.pixelsPerMm))
            candidates.append(*centre / scan.pixelsPerMm);

    QList<QPointF> expected;
    for (const auto &mark : PrinterAlignment::MarkMm)
        expected.append(marginsMm + QPointF(mark[0], mark[1]));
    // Every candidate taken in turn for every mark gives the page's move;
    // the move most marks agree on wins (at most 64 * 4 tries of 4 * 64).
    QList<QPointF> best;
    qsizetype bestCount = 0;
    double bestSpread = 0;
    for (const QPointF &expectedMark : expected) {
        for (const QPointF &candidate : candidates) {
            const QPointF move = candidate - expectedMark;
            QList<QPointF> matched;
            qsizetype count = 0;
            double spread = 0;
            for (const QPointF &other : expected) {
                const QPointF wanted = other + move;
                std::optional<QPointF> nearest;
                double nearestMm = MatchMm;
                for (const QPointF &c : candidates) {
                    const double distance = std::hypot(c.x() - wanted.x(), c.y() - wanted.y());
                    if (distance <= nearestMm) {
                        nearestMm = distance;
                        nearest = c;
                    }
                }
                matched.append(nearest.value_or(QPointF()));
                if (nearest) {
                    ++count;
                    spread += nearestMm;
                }
            }
            if (count > bestCount || (count == bestCount && spread < bestSpread)) {
                best = matched;
                bestCount = count;
                bestSpread = spread;
            }
        }
    }
    if (bestCount < PrinterAlignment::MarkCount)
        return {std::nullopt, missing(bestCount)};
    const std::optional<ScanGeometry::Fit> fit = ScanGeometry::fitOf(expected, best, 1e-9);
    if (!fit)
        return {std::nullopt, Texts::get(Text::SegniNonCorrispondono)};
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QPointF off = fit->apply(expected[i]) - best[i];
        if (std::hypot(off.x(), off.y()) > LargestResidualMm)
            return {std::nullopt, Texts::get(Text::SegniNonCorrispondono)};
    }
    Measure measure;
    measure.offsetMm = fit->apply(marginsMm) - marginsMm;
    measure.scaleX = std::hypot(fit->a, fit->c);
    measure.scaleY = std::hypot(fit->b, fit->d);
    // The turn of the page's across and of its down, averaged.
    measure.rotationDegrees = (std::atan2(fit->c, fit->a) + std::atan2(-fit->b, fit->d)) / 2 * 180 / std::numbers::pi;
    return {measure, QString()};
}

QString measureLine(const Measure &measure)
{
    return u"offset-x %1 offset-y %2 scale-x %3 scale-y %4 rotation %5"_s.arg(
        plain(measure.offsetMm.x(), 2), plain(measure.offsetMm.y(), 2), plain(measure.scaleX, 4),
        plain(measure.scaleY, 4), plain(measure.rotationDegrees, 3));
}

QString measureText(const Measure &measure)
{
    return Texts::get(Text::MisuratoDallaScansione)
        .arg(regional(measure.offsetMm.x(), 2), regional(measure.offsetMm.y(), 2), regional(measure.scaleX * 100, 2),
             regional(measure.scaleY * 100, 2), regional(measure.rotationDegrees, 2));
}

std::optional<QPoint> proposedTenths(const Measure &measure)
{
    const double across = std::round(measure.offsetMm.x() * 10);
    const double down = std::round(measure.offsetMm.y() * 10);
    const double largest = PrinterAlignment::LargestTenths;
    if (!(std::abs(across) <= largest) || !(std::abs(down) <= largest))
        return std::nullopt;
    return QPoint(int(across), int(down));
}

QStringList remarks(const Measure &measure)
{
    QStringList said;
    if (!proposedTenths(measure))
        said.append(Texts::get(Text::ScostamentoOltre20Mm));
    if (std::abs(measure.scaleX - 1) > ScaleTolerance || std::abs(measure.scaleY - 1) > ScaleTolerance)
        said.append(
            Texts::get(Text::StampaInScala).arg(regional(measure.scaleX * 100, 1), regional(measure.scaleY * 100, 1)));
    if (std::abs(measure.rotationDegrees) > RotationToleranceDegrees)
        said.append(Texts::get(Text::StampaRuotata).arg(regional(measure.rotationDegrees, 2)));
    return said;
}

} // namespace ScanAlignment
