/*
 * Computes the lookup window's geometry from plain numbers, touching no widget: place() positions
 * the controls and columnWidths() divides the grid.
 */
#include "lookup/ui/LookupLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Heights and places of the window's design that the resizing leaves alone.
constexpr int RowTop = 120;
constexpr int BoxHeight = 315;
constexpr int RadiceLeft = 1200;
constexpr int AvviaWidth = 1515;
constexpr int GrigliaLeft = 60;
constexpr int GrigliaTop = 900;
constexpr int ButtonHeight = 375;

int roundHalfEven(double twips)
{
    return static_cast<int>(std::nearbyint(twips));
}

} // namespace

namespace LookupLayout {

// At the minimum width of 4800, radice spans 1200 to 2664 and avvia starts at 3045.
Placement place(int outerWidth, int outerHeight)
{
    const int wf = std::max(outerWidth, MinimumWidth);
    const int hf = std::max(outerHeight, MinimumHeight);
    Placement p;
    p.radice = QRect(RadiceLeft, RowTop, wf - 3336, BoxHeight);
    p.avvia = QRect(wf - 1755, RowTop, AvviaWidth, BoxHeight);
    p.griglia = QRect(GrigliaLeft, GrigliaTop, wf - 240, hf - 2136);
    const int okWidth = (wf - 300) / 2;
    p.ok = QRect(100, hf - 1060, okWidth, ButtonHeight);
    p.annulla = QRect(okWidth + 200, hf - 1060, (wf - 300) / 2 - 50, ButtonHeight);
    return p;
}

// Returns one width more than columnCount, for the row numbers; a count below 1 is taken as 1. A
// width of 4560 with 3 columns gives 456, 1368, 1368, 1368.
QList<int> columnWidths(int gridWidth, int columnCount)
{
    const double w = gridWidth;
    const int n = std::max(columnCount, 1);
    QList<int> widths{roundHalfEven(w / 10)};
    widths.append(roundHalfEven(n == 1 ? w - w / 10 : w / 10 * 3));
    // One width for each further column: a handful.
    for (int i = 2; i <= n; ++i)
        widths.append(roundHalfEven((w - w / 10 * 4) / (n - 1)));
    return widths;
}

} // namespace LookupLayout
