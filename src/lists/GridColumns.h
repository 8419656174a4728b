#pragma once

#include <QList>

// How the columns of a grid share its width.
namespace GridColumns {

// The widths of columns that share `available` pixels: each as wide as its
// floor and its content. Room left over is shared in proportion to those
// widths, so that the grid is filled; when they are too wide together, the
// columns wider than their content give the surplus back (in proportion to
// it), never going below their content: what does not fit then scrolls, and
// no text is cut while there is room. Both lists have one entry a column.
QList<int> share(const QList<int> &floors, const QList<int> &contents, int available);

} // namespace GridColumns
