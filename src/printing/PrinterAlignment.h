#pragma once

#include <QPoint>
#include <QPointF>
#include <QString>
#include <optional>

class PaintPrintDevice;
class QPainter;
class QSizeF;

// Where a printer puts what it is asked to print, per printer: the user
// prints the calibration page, measures where its cross fell from its mark
// (tenths of a millimetre, + to the right and downwards) and the program
// moves everything that printer prints by the opposite. Kept in the user's
// settings under the printer's name; PDF files never take it.
namespace PrinterAlignment {

// The largest error that can be typed, either way: 20 mm.
constexpr int LargestTenths = 200;

// A value as typed: a whole number of tenths within the largest either way.
std::optional<int> parseTenths(const QString &typed);

// Where the cross fell on this printer, in tenths (0, 0 when never measured,
// or when the stored value is no such number).
QPoint measured(const QString &printerName);
// Keeps where the cross fell on this printer; false when the settings could
// not be written. (0, 0) forgets the printer.
bool store(const QString &printerName, const QPoint &tenths);

// The move that corrects a printer's error, in millimetres.
QPointF correctionMm(const QPoint &tenths);

// "+1,5" / "-2,0": tenths as millimetres with one decimal in the regional form.
QString millimetresText(int tenths);

// Where the crosses of the calibration page stand, in millimetres from the
// top-left corner of the printable area.
constexpr double CrossMm[2][2] = {{30, 30}, {130, 30}};

// The registration marks of the calibration page, in millimetres from the
// top-left corner of the printable area: solid discs that a scan of the page
// finds (ScanAlignment), far apart and not on one line, each alone in a
// clear ring so that no line of the grid touches it. Their pattern has no
// symmetry, so no mark can be taken for another.
constexpr double MarkMm[4][2] = {{90, 25}, {25, 65}, {25, 105}, {165, 105}};
constexpr int MarkCount = 4;
constexpr double MarkRadiusMm = 2.5;
constexpr double MarkClearMm = 6;

// The calibration page as a painter draws it, `dotsPerMm` device pixels to
// the millimetre from the top-left corner of the printable area, on an area
// of `areaMm`: a grid of millimetres, the registration marks, a cross at each
// of the places above, each marked with its distance from the paper's left
// and top edges given the printer's margins (`marginsMm`, the printable
// area's top-left corner on the paper), and the `title`.
void drawCalibrationPage(QPainter &painter, double dotsPerMm, const QSizeF &areaMm, const QPointF &marginsMm,
                         const QString &title);

// Draws the calibration page on the device (no correction applied). The page
// is one document; false when the device failed.
bool printCalibrationPage(PaintPrintDevice &device, const QPointF &marginsMm, const QString &title);

// The calibration page as a PDF file of an A4 page (the printable area the
// whole page), written whole or not at all; false when it could not be.
bool writeCalibrationPdf(const QString &path, const QString &title);

} // namespace PrinterAlignment
