#include "printing/PdfSheetWriter.h"

#include <QIODevice>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <zlib.h>

namespace {

constexpr double PointsPerMm = 72 / 25.4;
// A glyph this far from where its font's advances put it gets a move of its
// own (two thousandths of a millimetre); nearer, it stays where they put it.
constexpr double MovedPoints = 0.002 * PointsPerMm;

// Numbers as PDF writes them: at most three decimals, no trailing zeros
// (a thousandth of a point is a third of a micrometre).
void appendNumber(std::string &out, double value)
{
    const long long thousandths = std::llround(value * 1000);
    const long long whole = thousandths / 1000;
    long long fraction = std::abs(thousandths % 1000);
    if (thousandths < 0 && whole == 0)
        out += '-';
    std::array<char, 24> digits{};
    out.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), whole).ptr);
    if (fraction == 0)
        return;
    out += '.';
    char three[3] = {char('0' + fraction / 100), char('0' + fraction / 10 % 10), char('0' + fraction % 10)};
    size_t n = 3;
    while (three[n - 1] == '0')
        --n;
    out.append(three, n);
}

void appendInteger(std::string &out, long long value)
{
    std::array<char, 24> digits{};
    out.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
}

void appendHex4(std::string &out, unsigned value)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    out += Hex[(value >> 12) & 0xf];
    out += Hex[(value >> 8) & 0xf];
    out += Hex[(value >> 4) & 0xf];
    out += Hex[value & 0xf];
}

// A text as a PDF string in UTF-16 with its byte-order mark, in hexadecimal.
void appendUtf16(std::string &out, const QString &text)
{
    out += "<FEFF";
    for (const QChar c : text)
        appendHex4(out, c.unicode());
    out += '>';
}

// The bytes of a font table, read big-endian; every read is checked against
// the table's end, since the font is a file from outside.
struct Bytes {
    const QByteArray &data;
    bool has(qsizetype at, qsizetype n) const { return at >= 0 && n >= 0 && at <= data.size() - n; }
    quint16 u16(qsizetype at) const { return quint16((quint8(data[at]) << 8) | quint8(data[at + 1])); }
    quint32 u32(qsizetype at) const { return (quint32(u16(at)) << 16) | u16(at + 2); }
};

void putU16(std::string &out, size_t at, quint16 v)
{
    out[at] = char(v >> 8);
    out[at + 1] = char(v & 0xff);
}

void appendU16(std::string &out, quint16 v)
{
    out += char(v >> 8);
    out += char(v & 0xff);
}

void appendU32(std::string &out, quint32 v)
{
    appendU16(out, quint16(v >> 16));
    appendU16(out, quint16(v & 0xffff));
}

quint32 tableChecksum(const std::string &table)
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

// Only the letters, digits and a few signs of a name may stand in a PDF name as they are.
std::string pdfName(const QString &name)
{
    std::string out;
    for (const QChar c : name)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' ||
            c == u'_' || c == u'.')
            out += char(c.unicode());
    return out.empty() ? std::string("Font") : out;
}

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
        const qsizetype record = 6 + qsizetype(i) * 12;
        if (!name.has(record, 12))
            return {};
        const quint16 platform = name.u16(record), nameId = name.u16(record + 6);
        const qsizetype length = name.u16(record + 8), at = strings + name.u16(record + 10);
        if (nameId != 6 || !name.has(at, length))
            continue;
        if (platform == 3 || platform == 0) {
            QString s;
            for (qsizetype k = 0; k + 1 < length; k += 2)
                s += QChar(name.u16(at + k));
            return s;
        }
        if (platform == 1)
            return QString::fromLatin1(table.constData() + at, length);
    }
    return {};
}

} // namespace

// One font of the document: the glyphs drawn with it and what they stand for.
struct PdfSheetWriter::Font {
    QRawFont raw;
    std::string resource; // "F1"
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

struct PdfSheetWriter::Deflater {
    z_stream stream{};
    bool ready = false;
    std::string out;
    Deflater()
    {
        // The quickest level: the pages are short texts, which it packs nearly as well.
        ready = deflateInit(&stream, Z_BEST_SPEED) == Z_OK;
    }
    ~Deflater()
    {
        if (ready)
            deflateEnd(&stream);
    }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;
};

PdfSheetWriter::PdfSheetWriter(QIODevice *out)
    : out_(out)
    , deflater_(std::make_unique<Deflater>())
{
    offsets_.assign(4, 0); // 1 the catalogue, 2 the page tree, 3 the resources
    static constexpr char Header[] = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    write(Header, sizeof Header - 1);
    if (!deflater_->ready)
        failed_ = true;
}

PdfSheetWriter::~PdfSheetWriter() = default;

void PdfSheetWriter::write(const char *data, size_t size)
{
    if (failed_)
        return;
    if (out_->write(data, qint64(size)) != qint64(size))
        failed_ = true;
    written_ += qint64(size);
}

int PdfSheetWriter::newObject()
{
    offsets_.push_back(0);
    return int(offsets_.size() - 1);
}

void PdfSheetWriter::startObject(int number)
{
    offsets_[size_t(number)] = written_;
    std::string start;
    appendInteger(start, number);
    start += " 0 obj\n";
    write(start);
}

const std::string &PdfSheetWriter::deflated(const std::string &data)
{
    // One compressor for every stream, reset between them; its output
    // buffer keeps its room from page to page.
    Deflater &d = *deflater_;
    d.out.resize(deflateBound(&d.stream, uLong(data.size())));
    d.stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    d.stream.avail_in = uInt(data.size());
    d.stream.next_out = reinterpret_cast<Bytef *>(d.out.data());
    d.stream.avail_out = uInt(d.out.size());
    if (deflate(&d.stream, Z_FINISH) != Z_STREAM_END)
        failed_ = true;
    d.out.resize(d.out.size() - d.stream.avail_out);
    deflateReset(&d.stream);
    return d.out;
}

void PdfSheetWriter::writeStream(int number, const std::string &dictionary, const std::string &data, bool compress)
{
    const std::string &bytes = compress ? deflated(data) : data;
    startObject(number);
    std::string head = "<<";
    head += dictionary;
    if (compress)
        head += "/Filter/FlateDecode";
    head += "/Length ";
    appendInteger(head, qint64(bytes.size()));
    head += ">>\nstream\n";
    write(head);
    write(bytes);
    static constexpr char End[] = "\nendstream\nendobj\n";
    write(End, sizeof End - 1);
}

void PdfSheetWriter::beginPage(const QSizeF &sizeMm)
{
    if (pageOpen_)
        endPage();
    pageOpen_ = true;
    pageSizePt_ = sizeMm * PointsPerMm;
    content_.clear(); // its room stays for the next page
    inText_ = false;
    currentFont_ = nullptr;
    beginTextObject();
}

void PdfSheetWriter::beginTextObject()
{
    content_ += "BT\n";
    inText_ = true;
    currentFont_ = nullptr;
}

void PdfSheetWriter::endTextObject()
{
    if (!inText_)
        return;
    content_ += "ET\n";
    inText_ = false;
}

void PdfSheetWriter::endPage()
{
    if (!pageOpen_)
        return;
    pageOpen_ = false;
    endTextObject();
    const int contents = newObject();
    const int page = newObject();
    writeStream(contents, std::string(), content_, true);
    startObject(page);
    std::string dict = "<</Type/Page/Parent 2 0 R/Resources 3 0 R/MediaBox[0 0 ";
    appendNumber(dict, pageSizePt_.width());
    dict += ' ';
    appendNumber(dict, pageSizePt_.height());
    dict += "]/Contents ";
    appendInteger(dict, contents);
    dict += " 0 R>>\nendobj\n";
    write(dict);
    pageObjects_.push_back(page);
}

PdfSheetWriter::Font &PdfSheetWriter::fontOf(const QRawFont &raw)
{
    // A font is the same at every size.
    const QString name = raw.familyName() + u'\n' + raw.styleName() + u'\n' + QString::number(raw.weight()) + u'\n' +
                         QString::number(int(raw.style()));
    if (Font *found = fontsByName_.value(name))
        return *found;
    auto font = std::make_unique<Font>();
    font->raw = raw;
    font->resource = "F" + std::to_string(fonts_.size() + 1);
    font->load();
    Font *f = font.get();
    fonts_.push_back(std::move(font));
    fontsByName_.insert(name, f);
    return *f;
}

void PdfSheetWriter::beginActualText(const QString &text)
{
    std::string span = "/Span<</ActualText";
    appendUtf16(span, text);
    span += ">>BDC\n";
    content_ += span;
}

void PdfSheetWriter::endActualText()
{
    content_ += "EMC\n";
}

void PdfSheetWriter::drawGlyphs(const QGlyphRun &run, const QPointF &originMm, double pixelsPerMm,
                                const QString *characters)
{
    if (!pageOpen_ || run.isEmpty() || !(pixelsPerMm > 0))
        return;
    const QRawFont raw = run.rawFont();
    Font &font = fontOf(raw);
    const double pointsPerPixel = PointsPerMm / pixelsPerMm;
    const QPointF originPt = originMm * PointsPerMm;
    if (!font.embeddable) {
        drawOutlines(run, originPt, pointsPerPixel);
        return;
    }
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const qsizetype count = std::min(glyphs.size(), positions.size());
    // The glyphs map back to the characters they stand for; a glyph that
    // already stands for another (a space and a no-break space) reads back
    // through an actual text instead.
    bool mapped = characters && characters->size() == count;
    for (qsizetype i = 0; mapped && i < count; ++i) {
        const quint32 g = glyphs[i];
        const char32_t c = characters->at(i).unicode();
        mapped = g < quint32(font.glyphCount) && (font.characters[g] == 0 || font.characters[g] == c);
    }
    if (characters && !mapped)
        beginActualText(*characters);
    if (!inText_)
        beginTextObject();
    const double size = raw.pixelSize() * pointsPerPixel;
    if (currentFont_ != &font || currentSize_ != size) {
        content_ += '/';
        content_ += font.resource;
        content_ += ' ';
        appendNumber(content_, size);
        content_ += " Tf\n";
        currentFont_ = &font;
        currentSize_ = size;
    }
    // One string for the run, each glyph where it was placed: the pen after
    // a glyph stands its font's advance further on, and the few places where
    // the placing differs (kerning) get a move of their own.
    double penX = 0;
    double lineY = 0;
    bool open = false; // a TJ array is open
    const auto close = [&] {
        if (open)
            content_ += ">]TJ\n";
        open = false;
    };
    for (qsizetype i = 0; i < count; ++i) {
        const quint32 g = glyphs[i] < quint32(font.glyphCount) ? glyphs[i] : 0;
        const double x = originPt.x() + positions[i].x() * pointsPerPixel;
        const double y = pageSizePt_.height() - (originPt.y() + positions[i].y() * pointsPerPixel);
        if (!open || std::abs(y - lineY) > 0.0005) {
            close();
            content_ += "1 0 0 1 ";
            appendNumber(content_, x);
            content_ += ' ';
            appendNumber(content_, y);
            content_ += " Tm[<";
            open = true;
            lineY = y;
            penX = x;
        } else if (std::abs(penX - x) > MovedPoints) {
            content_ += '>';
            appendNumber(content_, (penX - x) * 1000 / size);
            content_ += '<';
            penX = x;
        }
        appendHex4(content_, g);
        penX += font.width(g) * size / 1000;
        font.used[g] = true;
        if (characters && mapped)
            font.characters[g] = characters->at(i).unicode();
    }
    close();
    if (characters && !mapped)
        endActualText();
}

void PdfSheetWriter::drawOutlines(const QGlyphRun &run, const QPointF &originPt, double pointsPerPixel)
{
    // Paths cannot stand inside a text object.
    endTextObject();
    const QRawFont raw = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const double height = pageSizePt_.height();
    const auto point = [&](const QPointF &at, qreal px, qreal py) {
        appendNumber(content_, at.x() + px * pointsPerPixel);
        content_ += ' ';
        appendNumber(content_, height - (at.y() + py * pointsPerPixel));
        content_ += ' ';
    };
    for (qsizetype i = 0; i < std::min(glyphs.size(), positions.size()); ++i) {
        const QPainterPath path = raw.pathForGlyph(glyphs[i]);
        if (path.isEmpty())
            continue;
        const QPointF at = originPt + positions[i] * pointsPerPixel;
        for (int e = 0; e < path.elementCount(); ++e) {
            const QPainterPath::Element el = path.elementAt(e);
            if (el.isMoveTo()) {
                point(at, el.x, el.y);
                content_ += "m\n";
            } else if (el.isLineTo()) {
                point(at, el.x, el.y);
                content_ += "l\n";
            } else if (el.isCurveTo() && e + 2 < path.elementCount()) {
                point(at, el.x, el.y);
                point(at, path.elementAt(e + 1).x, path.elementAt(e + 1).y);
                point(at, path.elementAt(e + 2).x, path.elementAt(e + 2).y);
                content_ += "c\n";
                e += 2;
            }
        }
        content_ += path.fillRule() == Qt::WindingFill ? "f\n" : "f*\n";
    }
}

void PdfSheetWriter::writeFont(Font &font, int type0)
{
    const int cidFont = newObject(), descriptor = newObject(), file = newObject(), toUnicode = newObject();
    const std::string program = font.subset();
    const double em = 1000.0 / font.unitsPerEm;
    const Bytes hd{font.head};
    const auto fontUnits = [&](qsizetype at) { return qint16(hd.u16(at)) * em; };

    // A tag of six capitals, the same for the same glyphs.
    quint32 hash = 2166136261u;
    for (int g = 0; g < font.glyphCount; ++g)
        if (font.used[size_t(g)])
            hash = (hash ^ quint32(g)) * 16777619u;
    std::string name;
    for (int k = 0; k < 6; ++k) {
        name += char('A' + hash % 26);
        hash /= 26;
    }
    name += '+';
    name += pdfName(postscriptName(font.raw).isEmpty() ? font.raw.familyName() : postscriptName(font.raw));

    std::string d = "<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding/Identity-H/DescendantFonts[";
    appendInteger(d, cidFont);
    d += " 0 R]/ToUnicode ";
    appendInteger(d, toUnicode);
    d += " 0 R>>\nendobj\n";
    startObject(type0);
    write(d);

    // The widths of the glyphs drawn, runs of neighbours together.
    d = "<</Type/Font/Subtype/CIDFontType2/BaseFont/" + name +
        "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/CIDToGIDMap/Identity/FontDescriptor ";
    appendInteger(d, descriptor);
    d += " 0 R/W[";
    for (int g = 0; g < font.glyphCount;) {
        if (!font.used[size_t(g)]) {
            ++g;
            continue;
        }
        appendInteger(d, g);
        d += '[';
        for (; g < font.glyphCount && font.used[size_t(g)]; ++g) {
            appendNumber(d, font.width(quint32(g)));
            d += ' ';
        }
        d += ']';
    }
    d += "]>>\nendobj\n";
    startObject(cidFont);
    write(d);

    // The ascent the texts were placed with, so that a reader's text box
    // has its top where the text's top was asked for.
    const QRawFont &raw = font.raw;
    const double size = raw.pixelSize() > 0 ? raw.pixelSize() : 1;
    d = "<</Type/FontDescriptor/FontName/" + name + "/Flags 4/FontBBox[";
    for (const qsizetype at : {36, 38, 40, 42}) {
        appendNumber(d, fontUnits(at));
        d += ' ';
    }
    d += "]/ItalicAngle 0/Ascent ";
    appendNumber(d, raw.ascent() / size * 1000);
    d += "/Descent ";
    appendNumber(d, -raw.descent() / size * 1000);
    d += "/CapHeight ";
    appendNumber(d, raw.capHeight() / size * 1000);
    d += "/StemV 80/FontFile2 ";
    appendInteger(d, file);
    d += " 0 R>>\nendobj\n";
    startObject(descriptor);
    write(d);

    std::string length = "/Length1 ";
    appendInteger(length, qint64(program.size()));
    writeStream(file, length, program, true);

    // Each glyph back to its character, at most a hundred to a block.
    std::string cmap = "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                       "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
    std::vector<int> mapped;
    for (int g = 0; g < font.glyphCount; ++g)
        if (font.characters[size_t(g)] != 0)
            mapped.push_back(g);
    for (size_t from = 0; from < mapped.size(); from += 100) {
        const size_t to = std::min(mapped.size(), from + 100);
        appendInteger(cmap, qint64(to - from));
        cmap += " beginbfchar\n";
        for (size_t k = from; k < to; ++k) {
            cmap += '<';
            appendHex4(cmap, unsigned(mapped[k]));
            cmap += "><";
            appendHex4(cmap, unsigned(font.characters[size_t(mapped[k])]));
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
    writeStream(toUnicode, std::string(), cmap, true);
}

bool PdfSheetWriter::finish()
{
    if (finished_)
        return !failed_;
    finished_ = true;
    endPage();
    std::vector<int> fontObjects;
    for (const std::unique_ptr<Font> &font : fonts_) {
        fontObjects.push_back(font->embeddable ? newObject() : 0);
        if (font->embeddable)
            writeFont(*font, fontObjects.back());
    }

    std::string d = "<</Font<<";
    for (size_t i = 0; i < fonts_.size(); ++i) {
        if (!fonts_[i]->embeddable)
            continue;
        d += '/' + fonts_[i]->resource + ' ';
        appendInteger(d, fontObjects[i]);
        d += " 0 R";
    }
    d += ">>/ProcSet[/PDF/Text]>>\nendobj\n";
    startObject(3);
    write(d);

    d = "<</Type/Pages/Kids[";
    for (const int page : pageObjects_) {
        appendInteger(d, page);
        d += " 0 R ";
    }
    d += "]/Count ";
    appendInteger(d, qint64(pageObjects_.size()));
    d += ">>\nendobj\n";
    startObject(2);
    write(d);
    startObject(1);
    write(std::string("<</Type/Catalog/Pages 2 0 R>>\nendobj\n"));
    const int info = newObject();
    startObject(info);
    write(std::string("<</Creator(Assegni)/Producer(Assegni)>>\nendobj\n"));

    const qint64 xref = written_;
    d = "xref\n0 ";
    appendInteger(d, qint64(offsets_.size()));
    d += "\n0000000000 65535 f \n";
    for (size_t i = 1; i < offsets_.size(); ++i) {
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offsets_[i]));
        d.append(entry, 20);
    }
    d += "trailer\n<</Size ";
    appendInteger(d, qint64(offsets_.size()));
    d += "/Root 1 0 R/Info ";
    appendInteger(d, info);
    d += " 0 R>>\nstartxref\n";
    appendInteger(d, xref);
    d += "\n%%EOF\n";
    write(d);
    return !failed_;
}
