#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QtGlobal>
#include <array>
#include <optional>

// What the measures from scans share: the grey levels of a picture, and the
// fit of a printer's move, scale and turn to points found against where they
// were drawn.
namespace ScanGeometry {

using Histogram = std::array<qint64, 256>;

// The pixels of each grey level of a Grayscale8 picture.
Histogram histogramOf(const QImage &gray);

// The level below which lie `fraction` of the `total` pixels (at least one).
int levelAt(const Histogram &histogram, qint64 total, double fraction);

// found = A * drawn + t.
struct Fit {
    double a = 1, b = 0, c = 0, d = 1;
    QPointF t;
    QPointF apply(const QPointF &p) const { return {a * p.x() + b * p.y() + t.x(), c * p.x() + d * p.y() + t.y()}; }
};

// The fit by least squares; empty when the points drawn spread too little
// both ways for it (the determinant of their spread at most `leastDeterminant`,
// in millimetres to the fourth).
std::optional<Fit> fitOf(const QList<QPointF> &drawn, const QList<QPointF> &found, double leastDeterminant);

} // namespace ScanGeometry
