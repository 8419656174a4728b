#pragma once

// TrueType fonts as a PDF embeds them: the tables read with every offset
// checked (the font file comes from outside), and the subset of the glyphs a
// document drew written back as a font of its own.

#include <QByteArray>
#include <QRawFont>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

namespace TrueType {

// The bytes of a font table, read big-endian; every read is checked against
// the table's end, since the font is a file from outside.
struct Bytes {
    const QByteArray &data;
    bool has(qsizetype at, qsizetype n) const { return at >= 0 && n >= 0 && at <= data.size() - n; }
    quint16 u16(qsizetype at) const { return quint16((quint8(data[at]) << 8) | quint8(data[at + 1])); }
    quint32 u32(qsizetype at) const { return (quint32(u16(at)) << 16) | u16(at + 2); }
};

inline void putU16(std::string &out, size_t at, quint16 v)
{
    out[at] = char(v >> 8);
    out[at + 1] = char(v & 0xff);
}

inline void appendU16(std::string &out, quint16 v)
{
    out += char(v >> 8);
    out += char(v & 0xff);
}

inline void appendU32(std::string &out, quint32 v)
{
    appendU16(out, quint16(v >> 16));
    appendU16(out, quint16(v & 0xffff));
}

inline quint32 tableChecksum(const std::string &table)
{
    quint32 sum = 0;
    for (size_t i = 0; i < table.size(); i += 4) {
        quint32 word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < table.size() ? quint8(table[i + k]) : 0);
        sum += word;
    }
    return sum;
}

// The PostScript name the font gives itself (name 6), Windows or Macintosh form.
QString postscriptName(const QRawFont &raw);

// A font of a document: the glyphs drawn with it and what they stand for, and
// the font written again with only those glyphs.
struct Subset {
    QRawFont raw;
    bool embeddable = false;
    int unitsPerEm = 1000;
    int glyphCount = 0;
    QByteArray head, hhea, maxp, hmtx, loca, glyf;
    std::vector<bool> used;
    std::vector<char32_t> characters; // by glyph; 0 where none is known
    int numberOfHMetrics = 0;

    // The advance of a glyph in thousandths of the em, from the font's own metrics.
    double width(quint32 glyph) const
    {
        const Bytes h{hmtx};
        if (numberOfHMetrics <= 0)
            return 0;
        const qsizetype at = qsizetype(std::min<quint32>(glyph, quint32(numberOfHMetrics - 1))) * 4;
        return h.has(at, 2) ? h.u16(at) * 1000.0 / unitsPerEm : 0;
    }

    // Where glyph g's outline lies in glyf, or false when loca does not say.
    bool glyphRange(quint32 g, qsizetype &from, qsizetype &to) const
    {
        const Bytes l{loca};
        const Bytes hd{head};
        const bool longOffsets = hd.has(50, 2) && hd.u16(50) == 1;
        if (longOffsets) {
            if (!l.has(qsizetype(g) * 4, 8))
                return false;
            from = l.u32(qsizetype(g) * 4);
            to = l.u32(qsizetype(g) * 4 + 4);
        } else {
            if (!l.has(qsizetype(g) * 2, 4))
                return false;
            from = qsizetype(l.u16(qsizetype(g) * 2)) * 2;
            to = qsizetype(l.u16(qsizetype(g) * 2 + 2)) * 2;
        }
        return from <= to && Bytes{glyf}.has(from, to - from);
    }

    void load()
    {
        head = raw.fontTable("head");
        hhea = raw.fontTable("hhea");
        maxp = raw.fontTable("maxp");
        hmtx = raw.fontTable("hmtx");
        loca = raw.fontTable("loca");
        glyf = raw.fontTable("glyf");
        const Bytes hd{head}, hh{hhea}, mp{maxp};
        if (!hd.has(0, 54) || !hh.has(0, 36) || !mp.has(0, 6) || hmtx.isEmpty() || loca.isEmpty() || glyf.isEmpty())
            return;
        unitsPerEm = hd.u16(18);
        glyphCount = mp.u16(4);
        numberOfHMetrics = hh.u16(34);
        if (unitsPerEm < 16 || glyphCount == 0 || numberOfHMetrics == 0 || numberOfHMetrics > glyphCount ||
            !Bytes{hmtx}.has(0, qsizetype(numberOfHMetrics) * 4))
            return;
        embeddable = true;
        used.assign(size_t(glyphCount), false);
        characters.assign(size_t(glyphCount), 0);
        used[0] = true; // the glyph of a missing character is always there
    }

    // The font with every glyph not drawn left empty: glyph numbers stay as
    // they are, composite glyphs keep their parts.
    std::string subset()
    {
        // The parts of composite glyphs are used too: each glyph is looked at once.
        std::vector<quint32> pending;
        for (int g = 0; g < glyphCount; ++g)
            if (used[size_t(g)])
                pending.push_back(quint32(g));
        const Bytes gl{glyf};
        while (!pending.empty()) {
            const quint32 g = pending.back();
            pending.pop_back();
            qsizetype from = 0, to = 0;
            if (!glyphRange(g, from, to) || to - from < 10 || qint16(gl.u16(from)) >= 0)
                continue;
            qsizetype at = from + 10;
            for (;;) {
                if (at + 4 > to)
                    break;
                const quint16 flags = gl.u16(at);
                const quint16 part = gl.u16(at + 2);
                if (part < glyphCount && !used[part]) {
                    used[part] = true;
                    pending.push_back(part);
                }
                at += 4 + ((flags & 0x1) ? 4 : 2);
                if (flags & 0x8)
                    at += 2;
                else if (flags & 0x40)
                    at += 4;
                else if (flags & 0x80)
                    at += 8;
                if (!(flags & 0x20))
                    break;
            }
        }
        std::string newGlyf, newLoca;
        newLoca.reserve(size_t(glyphCount + 1) * 4);
        for (int g = 0; g < glyphCount; ++g) {
            appendU32(newLoca, quint32(newGlyf.size()));
            qsizetype from = 0, to = 0;
            if (used[size_t(g)] && glyphRange(quint32(g), from, to)) {
                newGlyf.append(glyf.constData() + from, size_t(to - from));
                newGlyf.resize((newGlyf.size() + 3) & ~size_t(3), '\0');
            }
        }
        appendU32(newLoca, quint32(newGlyf.size()));

        std::string newHead(head.constData(), size_t(head.size()));
        putU16(newHead, 50, 1); // long offsets in loca
        std::fill(newHead.begin() + 8, newHead.begin() + 12, '\0');
        struct Table {
            const char *tag;
            std::string data;
        };
        std::vector<Table> tables;
        const auto copied = [this](const char *tag) {
            const QByteArray t = raw.fontTable(tag);
            return std::string(t.constData(), size_t(t.size()));
        };
        // In the order of their tags, as the table directory wants them.
        for (const char *tag : {"OS/2", "cvt ", "fpgm"})
            if (std::string t = copied(tag); !t.empty())
                tables.push_back({tag, std::move(t)});
        tables.push_back({"glyf", std::move(newGlyf)});
        tables.push_back({"head", std::move(newHead)});
        tables.push_back({"hhea", std::string(hhea.constData(), size_t(hhea.size()))});
        tables.push_back({"hmtx", std::string(hmtx.constData(), size_t(hmtx.size()))});
        tables.push_back({"loca", std::move(newLoca)});
        tables.push_back({"maxp", std::string(maxp.constData(), size_t(maxp.size()))});
        if (std::string t = copied("prep"); !t.empty())
            tables.push_back({"prep", std::move(t)});

        std::string font;
        const auto n = quint16(tables.size());
        quint16 power = 1, log2 = 0;
        while (power * 2 <= n) {
            power *= 2;
            ++log2;
        }
        appendU32(font, 0x00010000);
        appendU16(font, n);
        appendU16(font, quint16(power * 16));
        appendU16(font, log2);
        appendU16(font, quint16(n * 16 - power * 16));
        size_t offset = 12 + size_t(n) * 16;
        size_t headAt = 0;
        for (const Table &t : tables) {
            font.append(t.tag, 4);
            appendU32(font, tableChecksum(t.data));
            appendU32(font, quint32(offset));
            appendU32(font, quint32(t.data.size()));
            if (std::string(t.tag, 4) == "head")
                headAt = offset;
            offset += (t.data.size() + 3) & ~size_t(3);
        }
        for (const Table &t : tables) {
            font += t.data;
            font.resize((font.size() + 3) & ~size_t(3), '\0');
        }
        const quint32 adjustment = 0xB1B0AFBA - tableChecksum(font);
        for (int k = 0; k < 4; ++k)
            font[headAt + 8 + size_t(k)] = char(adjustment >> (24 - 8 * k));
        return font;
    }
};

} // namespace TrueType
