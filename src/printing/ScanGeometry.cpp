/*
 * Counts grey levels, finds the level that a share of the pixels reaches, and fits an affine map
 * from drawn points to found ones. The functions keep no state; levelAt reads the counts
 * histogramOf makes.
 */
#include "printing/ScanGeometry.h"

#include <algorithm>
#include <cmath>

namespace ScanGeometry {

Histogram histogramOf(const QImage &gray)
{
    Histogram histogram{};
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *row = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            ++histogram[row[x]];
    }
    return histogram;
}

int levelAt(const Histogram &histogram, qint64 total, double fraction)
{
    // Rounded up and at least one, so empty dark levels are passed over even at fraction 0. With
    // 10 pixels and 0.25, 3 are wanted: 2 at level 0 and 4 at level 7 give 7.
    const qint64 wanted = std::max<qint64>(1, qint64(std::ceil(double(total) * fraction)));
    qint64 seen = 0;
    for (int level = 0; level < 256; ++level) {
        seen += histogram[level];
        if (seen >= wanted)
            return level;
    }
    return 255;
}

std::optional<Fit> fitOf(const QList<QPointF> &drawn, const QList<QPointF> &found, double leastDeterminant)
{
    // Points pair by index; a longer list's surplus is ignored.
    const qsizetype n = std::min(drawn.size(), found.size());
    if (n == 0)
        return std::nullopt;
    QPointF meanE, meanF;
    for (qsizetype i = 0; i < n; ++i) {
        meanE += drawn[i];
        meanF += found[i];
    }
    meanE /= double(n);
    meanF /= double(n);
    double sxx = 0, sxy = 0, syy = 0, xfx = 0, yfx = 0, xfy = 0, yfy = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // Centring both sets takes the move out of the sums, leaving a 2x2 system for each output
        // axis.
        const QPointF e = drawn[i] - meanE;
        const QPointF f = found[i] - meanF;
        sxx += e.x() * e.x();
        sxy += e.x() * e.y();
        syy += e.y() * e.y();
        xfx += e.x() * f.x();
        yfx += e.y() * f.x();
        xfy += e.x() * f.y();
        yfy += e.y() * f.y();
    }
    const double det = sxx * syy - sxy * sxy;
    // Points on one line give a zero determinant; the negated test also turns away NaN.
    if (!(std::abs(det) > leastDeterminant))
        return std::nullopt;
    Fit fit;
    fit.a = (xfx * syy - yfx * sxy) / det;
    fit.b = (yfx * sxx - xfx * sxy) / det;
    fit.c = (xfy * syy - yfy * sxy) / det;
    fit.d = (yfy * sxx - xfy * sxy) / det;
    fit.t = meanF - QPointF(fit.a * meanE.x() + fit.b * meanE.y(), fit.c * meanE.x() + fit.d * meanE.y());
    return fit;
}

} // namespace ScanGeometry
