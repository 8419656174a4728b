#pragma once

#include "layouts/LayoutRecord.h"
#include "printing/CheckRun.h"
#include "printing/PrintLayout.h"
#include "printing/ScanAlignment.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

// A printed alignment mask checked from a scan of it: every field's run of
// "x" is looked for in the scan of the plain paper it was printed on, and
// where it landed is compared with where the layout puts it. The scan is
// the whole paper from its top-left corner, at the resolution its file
// carries, as for the calibration page.
namespace MaskScan {

// A run further than this from its place, either way, is marked.
constexpr double LargestOffsetMm = 0.5;

struct FieldCheck {
    LayoutField field = LayoutField::Citta;
    qint32 place = 1; // the check of the sheet, from 1
    // The run's ink where the layout puts it, in millimetres from the
    // layout's origin (the top-left corner of the printable area).
    QRectF runMm;
    // Where the run landed against that, + to the right and downwards;
    // empty when it was not found.
    std::optional<QPointF> offsetMm;

    // Not found, or further than the largest offset either way.
    bool off() const;
};

struct Check {
    QList<FieldCheck> fields; // in the order the mask prints them
    QString problem;          // the message when the scan shows no mask of the layout

    qsizetype offCount() const;
};

// The runs of the mask of `layout` (with `checks` as it was printed), where
// the layout puts them; found nowhere yet.
QList<FieldCheck> expectedRuns(const PrintLayout &layout, MaskChecks checks);

// Looks for the runs in the scan of a mask printed with the printable area's
// top-left corner at `marginsMm` on the paper. A problem, and no fields,
// unless at least half of the runs are found where the others agree.
Check check(const ScanAlignment::Scan &scan, const PrintLayout &layout, MaskChecks checks, const QPointF &marginsMm);

// One line for scripts: "Importo 1 offset-x 0.32 offset-y -0.61 off", the
// field by its column name, a point as the decimal separator, "ok", "off"
// or "missing" (then no offsets).
QString fieldLine(const FieldCheck &field);

// "+0,32": millimetres with two decimals and a sign, in the regional form.
QString offsetText(double mm);

// The check in words: how many fields lie within the tolerance.
QString summary(const Check &check);

// The check drawn over the scan of the layout's empty sheet (`sheetWidthMm`
// wide; white without one) at `dpi`, from the layout's origin as the check
// preview draws it: each run's place outlined, the run where it landed
// filled, green within the tolerance and red beyond it with its offset
// beside it; a run not found is a red dashed outline.
QImage drawing(const Check &check, const QImage &sheetScan, double sheetWidthMm, double dpi);

// The mask of the layout `layoutKey` in the archive in use, checked from
// what `scan` read; empty after the message of a scan that could not be
// read, of the layout, or of a scan that shows no mask of it.
std::optional<Check> checkLayout(const ScanAlignment::ScanResult &scan, qint32 layoutKey, MaskChecks checks,
                                 const QPointF &marginsMm);

// The check drawn over the scan of the layout's empty sheet, as the check
// preview draws it (on white when the layout has none, or it cannot be read).
QImage drawingForLayout(const Check &check, qint32 layoutKey, double dpi);

} // namespace MaskScan
