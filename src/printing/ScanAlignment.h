#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>

// Where a printer put the calibration page, measured from a scan of it: the
// registration marks are found in the picture and the move, scale and turn
// that take them from their places to where they fell are worked out. The
// scan is the whole paper, its top-left corner the paper's (as a scanner
// gives a page laid against its corner, or a scan cropped to the page's
// edges), at the resolution its file carries.
namespace ScanAlignment {

// A scan read from a file: the picture and its pixels per millimetre.
struct Scan {
    QImage picture;
    double pixelsPerMm = 0;
};

// The coarsest scan that finds every mark to a tenth of a millimetre.
constexpr double LeastDpi = 150;

// What a file or a scanner gave.
struct ScanResult {
    std::optional<Scan> scan;
    QString problem; // the message when there is no scan
};

// Reads a PNG, a JPEG (each at the resolution it carries) or the first page
// of a PDF (at its own size).
ScanResult readScan(const QString &path);

// Asks for a scan file (PNG, JPEG or PDF) through the prompt, the files
// offered named `kind`; empty when the user cancels.
std::optional<QString> chooseScanFile(const QString &title, const QString &kind);
ScanResult scanOf(const QByteArray &bytes);

// The printer's errors. The offset is where the printable area's top-left
// corner landed against where it belongs (millimetres, + to the right and
// downwards), the scales are the ratios of the distances printed across and
// down to those drawn, the rotation is the turn of the page in degrees
// (+ clockwise as the page is seen).
struct Measure {
    QPointF offsetMm;
    double scaleX = 1;
    double scaleY = 1;
    double rotationDegrees = 0;
};

struct Finding {
    std::optional<Measure> measure;
    QString problem; // the message when there is no measure
};

// Finds the marks in the scan of a calibration page printed with the
// printable area's top-left corner at `marginsMm` on the paper. No measure,
// with the message, unless every mark is found where the others agree.
Finding measure(const Scan &scan, const QPointF &marginsMm);

// The largest scale error and turn that pass unremarked.
constexpr double ScaleTolerance = 0.003;
constexpr double RotationToleranceDegrees = 0.3;

// One line for scripts: "offset-x MM offset-y MM scale-x S scale-y S
// rotation DEG", a point as the decimal separator whatever the region.
QString measureLine(const Measure &measure);

// The measure in words for the window, in the regional form: "Misurato dalla
// scansione: scostamento 2,03 / -1,52 mm, ...".
QString measureText(const Measure &measure);

// The correction the measure proposes, as the tenths the alignment keeps;
// empty when the offset lies beyond what the alignment takes.
std::optional<QPoint> proposedTenths(const Measure &measure);

// What the measure says in words beyond the offset: a scale or a turn past
// its tolerance, with its usual cause, and an offset beyond the range.
QStringList remarks(const Measure &measure);

} // namespace ScanAlignment
