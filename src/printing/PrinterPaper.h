#pragma once

#include <QPageSize>
#include <QSizeF>

// What a printer offers a sheet: the paper chosen in its dialog and, where it
// takes custom sizes, the smallest and largest it takes.
struct PrinterPaper {
    QPageSize chosen;
    bool takesCustomSizes = false;
    QSizeF smallestMm; // of a custom size; empty: no lower limit known
    QSizeF largestMm;  // of a custom size; empty: the printer takes none
};

// The page a sheet of this size is printed on: a page of the sheet's own size
// where the printer takes custom sizes and the sheet lies within their limits,
// the chosen paper otherwise. Never a page the printer would have to fit the
// sheet onto by scaling.
QPageSize pageForSheet(const QSizeF &sheetMm, const PrinterPaper &paper);
