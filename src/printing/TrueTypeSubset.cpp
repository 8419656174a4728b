/*
 * Walks the records of a font's name table and returns the first name 6 whose platform it can
 * decode, or an empty string.
 */
#include "printing/TrueTypeSubset.h"

namespace TrueType {

// The PostScript name the font gives itself (name 6), Windows or Macintosh form.
QString postscriptName(const QRawFont &raw)
{
    const QByteArray table = raw.fontTable("name");
    const Bytes name{table};
    if (!name.has(0, 6))
        return {};
    const int count = name.u16(2);
    const qsizetype strings = name.u16(4);
    for (int i = 0; i < count; ++i) {
        // Records are 12 bytes each, after a 6-byte header.
        const qsizetype record = 6 + qsizetype(i) * 12;
        if (!name.has(record, 12))
            return {};
        const quint16 platform = name.u16(record), nameId = name.u16(record + 6);
        // Text offsets count from the table's string area, so both are added before the bounds
        // check.
        const qsizetype length = name.u16(record + 8), at = strings + name.u16(record + 10);
        if (nameId != 6 || !name.has(at, length))
            continue;
        if (platform == 3 || platform == 0) {
            QString s;
            // Two bytes per UTF-16 unit; an odd last byte is dropped.
            for (qsizetype k = 0; k + 1 < length; k += 2)
                s += QChar(name.u16(at + k));
            return s;
        }
        if (platform == 1)
            return QString::fromLatin1(table.constData() + at, length);
    }
    return {};
}

} // namespace TrueType
