#include "printing/PrintLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double MmPerLine = 2.12;

} // namespace

qint32 ToMillimetres(qint32 length, qint16 unit)
{
    if (unit == 0)
        return length;
    // Even the longest length in lines stays within 32 bits once clamped.
    const double mm = std::round(length * MmPerLine);
    return static_cast<qint32>(
        std::clamp(mm, double(std::numeric_limits<qint32>::min()), double(std::numeric_limits<qint32>::max())));
}

PrintLayout PrintLayout::fromRecord(const LayoutRecord &layout, const LayoutNumbering &numbering)
{
    // The unit is stored as text: "0" millimetres, any other value lines.
    bool isNumber = false;
    const qint16 stored = layout.unitaMisura.trimmed().toShort(&isNumber);
    const qint16 unit = isNumber ? stored : qint16(1);
    PrintLayout p;
    // Eleven fields: a fixed cost per layout.
    for (int i = 0; i < LayoutFieldCount; ++i) {
        const FieldPosition &f = layout.fields[i];
        p.fields[i] = {ToMillimetres(f.x, unit), ToMillimetres(f.y, unit), ToMillimetres(f.width, unit)};
    }
    for (int i = 0; i < NumberFieldCount; ++i) {
        const FieldPosition &f = numbering.places[i];
        p.numberFields[i] = {ToMillimetres(f.x, unit), ToMillimetres(f.y, unit), ToMillimetres(f.width, unit)};
    }
    p.yearDigits = layout.tipoAnno;
    p.checksPerSheet = layout.numeroAssegni;
    p.checkHeight = ToMillimetres(layout.altezzaAssegno, unit);
    p.headerHeight = ToMillimetres(layout.pretestata, unit);
    return p;
}
