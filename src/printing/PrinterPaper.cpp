/*
 * Picks a page of exactly the sheet's size when the printer's limits admit it, and the dialog's
 * paper otherwise.
 */
#include "printing/PrinterPaper.h"

QPageSize pageForSheet(const QSizeF &sheetMm, const PrinterPaper &paper)
{
    const bool withinLargest = paper.largestMm.width() > 0 && paper.largestMm.height() > 0 &&
                               sheetMm.width() <= paper.largestMm.width() &&
                               sheetMm.height() <= paper.largestMm.height();
    // A default smallestMm is -1 by -1, so it sets no lower limit.
    const bool withinSmallest =
        sheetMm.width() >= paper.smallestMm.width() && sheetMm.height() >= paper.smallestMm.height();
    if (paper.takesCustomSizes && withinLargest && withinSmallest && sheetMm.width() > 0 && sheetMm.height() > 0)
        return QPageSize(sheetMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return paper.chosen;
}
