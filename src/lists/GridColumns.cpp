/*
 * Starts each column at the larger of its floor and its content, then lets spread() hand out the
 * spare room or take back the excess.
 */
#include "lists/GridColumns.h"

#include <algorithm>

namespace {

// Adds `amount` (negative to take away) to the widths in proportion to
// `weights`, rounding so that exactly `amount` is handed out.
void spread(QList<int> &widths, const QList<qint64> &weights, qint64 amount)
{
    qint64 total = 0;
    for (qint64 w : weights)
        total += w;
    // Without any weight there is no proportion to share by, and the division below would be by
    // zero.
    if (total <= 0)
        return;
    qint64 weightSoFar = 0;
    qint64 givenSoFar = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        weightSoFar += weights[i];
        // Rounding the running total keeps the error from adding up: 10 over weights 1, 1, 1 gives
        // 3, 3 and 4.
        const qint64 due = amount * weightSoFar / total;
        widths[i] += static_cast<int>(due - givenSoFar);
        givenSoFar = due;
    }
}

} // namespace

namespace GridColumns {

QList<int> share(const QList<int> &floors, const QList<int> &contents, int available)
{
    const qsizetype n = std::min(floors.size(), contents.size());
    QList<int> widths;
    widths.reserve(n);
    qint64 total = 0;
    for (qsizetype i = 0; i < n; ++i) {
        widths.append(std::max({floors[i], contents[i], 0}));
        total += widths[i];
    }
    if (total < available) {
        QList<qint64> weights(widths.cbegin(), widths.cend());
        spread(widths, weights, available - total);
    } else if (total > available) {
        QList<qint64> surplus;
        qint64 surplusTotal = 0;
        for (qsizetype i = 0; i < n; ++i) {
            surplus.append(widths[i] - std::max(contents[i], 0));
            surplusTotal += surplus[i];
        }
        // Capped at the surplus, so contents stay whole: floors 100 and 50, contents 40 and 50,
        // 120 available gives 70 and 50.
        spread(widths, surplus, -std::min(total - available, surplusTotal));
    }
    return widths;
}

} // namespace GridColumns
