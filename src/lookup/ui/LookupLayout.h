#pragma once

#include <QList>
#include <QRect>

// Where the lookup window's controls stand for a given outer size of the
// window, and how its grid shares its width among the columns; all in twips.
namespace LookupLayout {

// The smallest outer size for which every control keeps a usable size; the
// window refuses to be made smaller.
constexpr int MinimumWidth = 4800;
constexpr int MinimumHeight = 3600;

struct Placement {
    QRect radice;  // txtRadice
    QRect avvia;   // cmdAvvia
    QRect griglia; // Griglia
    QRect ok;      // cmdOk
    QRect annulla; // cmdAnnulla
};

// The controls for an outer width and height (below the minimum, as at the minimum).
Placement place(int outerWidth, int outerHeight);

// Widths of the grid's columns, the row numbers first: a tenth, then the code
// three tenths (all that is left with one column), the rest shared by the
// others; each rounded to the nearest twip, halves to the even one.
QList<int> columnWidths(int gridWidth, int columnCount);

} // namespace LookupLayout
