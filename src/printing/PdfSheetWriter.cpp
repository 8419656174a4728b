/*
 * Builds a PDF front to back: newObject() hands out numbers, startObject() notes where an object
 * begins, and write() counts the bytes those offsets are measured in. Drawing calls append
 * operators to content_, which endPage() compresses and writes as one stream. Meanwhile each
 * embeddable font gathers the glyphs drawn and the characters they stand for, so fonts can only be
 * written in finish(), after the last page. The resources, page tree and catalogue follow under
 * numbers reserved at the start, and the cross-reference table ends the file. A failed write sets
 * failed_, which silences the later ones.
 */
#include "printing/PdfSheetWriter.h"
#include "printing/TrueTypeSubset.h"

#include <QIODevice>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <zlib.h>

namespace {

using TrueType::Bytes;
using TrueType::postscriptName;

constexpr double PointsPerMm = 72 / 25.4;
// A glyph this far from where its font's advances put it gets a move of its
// own (two thousandths of a millimetre); nearer, it stays where they put it.
constexpr double MovedPoints = 0.002 * PointsPerMm;

// Numbers as PDF writes them: at most three decimals, no trailing zeros
// (a thousandth of a point is a third of a micrometre).
void appendNumber(std::string &out, double value)
{
    // Rounding happens once, here, and the rest is integer work: -0.25 becomes -250, so whole is 0
    // and fraction is 250.
    const long long thousandths = std::llround(value * 1000);
    const long long whole = thousandths / 1000;
    long long fraction = std::abs(thousandths % 1000);
    // A whole part of 0 prints without a sign, so values between -1 and 0 get theirs here. A value
    // that rounds to nothing, such as -0.0001, has 0 thousandths and is written as a plain 0.
    if (thousandths < 0 && whole == 0)
        out += '-';
    std::array<char, 24> digits{};
    out.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), whole).ptr);
    if (fraction == 0)
        return;
    out += '.';
    char three[3] = {char('0' + fraction / 100), char('0' + fraction / 10 % 10), char('0' + fraction % 10)};
    size_t n = 3;
    // This stops in time because fraction is not 0 here, so one of the three digits is not a zero:
    // 250 leaves "25", and 5 leaves "005".
    while (three[n - 1] == '0')
        --n;
    out.append(three, n);
}

void appendInteger(std::string &out, long long value)
{
    // The longest long long takes 20 characters with its sign. to_chars adds no terminator, so the
    // pointer it returns marks the end of the digits.
    std::array<char, 24> digits{};
    out.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
}

// Writes exactly four digits, the low 16 bits of the value; anything above them is dropped. Glyph
// numbers and UTF-16 units both go through here.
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

// Only the letters, digits and a few signs of a name may stand in a PDF name as they are.
std::string pdfName(const QString &name)
{
    std::string out;
    for (const QChar c : name)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' ||
            c == u'_' || c == u'.')
            out += char(c.unicode());
    // A name with none of these characters, such as one wholly in another script, would leave an
    // empty PDF name, so a fixed one takes its place.
    return out.empty() ? std::string("Font") : out;
}

} // namespace

// One font of the document, with the PDF resource name it is drawn by.
struct PdfSheetWriter::Font : TrueType::Subset {
    std::string resource; // "F1"
};

// Holds the zlib state for the writer's whole life. When deflateInit fails, ready stays false: the
// constructor of the writer then marks it as failed, and the destructor here leaves the stream
// alone.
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
    // zlib's internal state belongs to one z_stream, and a copy would end the same state twice.
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;
};

PdfSheetWriter::PdfSheetWriter(QIODevice *out)
    : out_(out)
    , deflater_(std::make_unique<Deflater>())
{
    // Entry 0 and objects 1 to 3 get their places now, so pages can refer to 2 and 3 long before
    // finish() writes them. The first number newObject() gives is therefore 4.
    offsets_.assign(4, 0); // 1 the catalogue, 2 the page tree, 3 the resources
    static constexpr char Header[] = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // The bytes above 127 in the second line tell programs that move files that this one is
    // binary. The length leaves out the literal's closing NUL.
    write(Header, sizeof Header - 1);
    if (!deflater_->ready)
        failed_ = true;
}

// Defined here because Font and Deflater are incomplete types in the header, where unique_ptr
// could not delete them. It does not call finish(), so a document is complete only if the caller
// did.
PdfSheetWriter::~PdfSheetWriter() = default;

void PdfSheetWriter::write(const char *data, size_t size)
{
    // After one failure nothing more is sent, since every later offset would be wrong.
    if (failed_)
        return;
    if (out_->write(data, qint64(size)) != qint64(size))
        failed_ = true;
    // The count starts at 0 with the header, so the offsets are true positions in the file only
    // when out_ starts out empty.
    written_ += qint64(size);
}

// Reserves a number with no offset yet. The object may be written later and in any order, but each
// reserved number needs its startObject() before finish() writes the table.
int PdfSheetWriter::newObject()
{
    offsets_.push_back(0);
    return int(offsets_.size() - 1);
}

void PdfSheetWriter::startObject(int number)
{
    // The offset is taken before anything of the object is written, so the caller must have its
    // earlier output already passed to write(). The closing endobj is the caller's part too.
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
    // With room for deflateBound() bytes, a single deflate() call with Z_FINISH can take the whole
    // input and end the stream, so no loop is needed.
    d.out.resize(deflateBound(&d.stream, uLong(data.size())));
    // zlib declares next_in without const in its default build, but deflate() only reads from it.
    d.stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    d.stream.avail_in = uInt(data.size());
    d.stream.next_out = reinterpret_cast<Bytef *>(d.out.data());
    d.stream.avail_out = uInt(d.out.size());
    if (deflate(&d.stream, Z_FINISH) != Z_STREAM_END)
        failed_ = true;
    // avail_out is the room left over, so this cuts the buffer to the bytes really produced.
    d.out.resize(d.out.size() - d.stream.avail_out);
    deflateReset(&d.stream);
    // The reference is to the shared buffer and holds only until the next call.
    return d.out;
}

void PdfSheetWriter::writeStream(int number, const std::string &dictionary, const std::string &data, bool compress)
{
    // Compression comes first because the dictionary stands before the data and must already give
    // its final length.
    const std::string &bytes = compress ? deflated(data) : data;
    startObject(number);
    std::string head = "<<";
    head += dictionary;
    if (compress)
        head += "/Filter/FlateDecode";
    // The length counts the stored bytes, after compression, and not the line break before
    // endstream.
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
    // Page sizes are kept in points from here on: an A4 width of 210 mm becomes 595.276.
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
    // Forgetting the font makes the next run name its font and size again. A page's content starts
    // with no font set, so this matters on each new page.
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
    // Makes the call harmless when no page is open, as when finish() follows an endPage() of the
    // caller.
    if (!pageOpen_)
        return;
    pageOpen_ = false;
    // The text object has to be closed before content_ is compressed, or the stream would end
    // inside it.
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
    // The order of this list is the order of the pages in the document.
    pageObjects_.push_back(page);
}

PdfSheetWriter::Font &PdfSheetWriter::fontOf(const QRawFont &raw)
{
    // A font is the same at every size.
    const QString name = raw.familyName() + u'\n' + raw.styleName() + u'\n' + QString::number(raw.weight()) + u'\n' +
                         QString::number(int(raw.style()));
    if (Font *found = fontsByName_.value(name))
        return *found;
    // The fonts are held by pointer so that their addresses stay the same when fonts_ grows;
    // fontsByName_ and currentFont_ both point at them.
    auto font = std::make_unique<Font>();
    // The raw font kept is the one of the first size met. Whatever is later taken from it must be
    // divided by its pixel size, as writeFont() does.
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
    // Written as a negated comparison so that a NaN scale is refused along with zero and negative
    // ones.
    if (!pageOpen_ || run.isEmpty() || !(pixelsPerMm > 0))
        return;
    const QRawFont raw = run.rawFont();
    Font &font = fontOf(raw);
    // At 1200 dots per inch, for example, a pixel is 72 / 1200 = 0.06 points, and a font of 200
    // pixels is 12 points in size.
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
        // The range test has to come first, as a glyph number past glyphCount has no entry in
        // characters.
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
    // The height of the open array's baseline; a glyph off it needs a new text matrix.
    double lineY = 0;
    bool open = false; // a TJ array is open
    const auto close = [&] {
        if (open)
            content_ += ">]TJ\n";
        open = false;
    };
    for (qsizetype i = 0; i < count; ++i) {
        // A number outside the font falls back to glyph 0, which also keeps the indexing of used
        // and characters below in range.
        const quint32 g = glyphs[i] < quint32(font.glyphCount) ? glyphs[i] : 0;
        const double x = originPt.x() + positions[i].x() * pointsPerPixel;
        // Qt measures downwards from the top and PDF upwards from the bottom: on a page 842 points
        // high, a baseline 100 points down is written as 742.
        const double y = pageSizePt_.height() - (originPt.y() + positions[i].y() * pointsPerPixel);
        if (!open || std::abs(y - lineY) > 0.0005) {
            // Tm cannot stand inside a TJ array, so the open one is ended first. Tm sets the
            // position outright, whatever was drawn before.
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
            // TJ subtracts its numbers, given in thousandths of the font size. At 12 points, a
            // glyph wanted 0.12 to the left of the pen gives 0.12 * 1000 / 12 = 10, which moves it
            // back by 0.12.
            appendNumber(content_, (penX - x) * 1000 / size);
            content_ += '<';
            penX = x;
        }
        appendHex4(content_, g);
        // The pen follows the font's advance, not the glyph's placing, so small differences add up
        // and are corrected once their sum passes MovedPoints. A width of 500 at 12 points moves
        // it by 6.
        penX += font.width(g) * size / 1000;
        // writeFont() lists widths for exactly the glyphs marked here.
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
    // Turns a point of a glyph's path, in pixels from the glyph's origin, into page points with
    // the vertical axis turned over.
    const auto point = [&](const QPointF &at, qreal px, qreal py) {
        appendNumber(content_, at.x() + px * pointsPerPixel);
        content_ += ' ';
        appendNumber(content_, height - (at.y() + py * pointsPerPixel));
        content_ += ' ';
    };
    for (qsizetype i = 0; i < std::min(glyphs.size(), positions.size()); ++i) {
        const QPainterPath path = raw.pathForGlyph(glyphs[i]);
        // A space, for one, has no outline, and a fill operator needs a path before it.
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
                // Subpaths need no closing operator, since filling closes them.
                content_ += "l\n";
            } else if (el.isCurveTo() && e + 2 < path.elementCount()) {
                // Qt stores a cubic curve as three elements, two control points and then the end
                // point, the same order that PDF's c operator takes. The test keeps the two
                // look-aheads inside the path.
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
    // All four numbers are taken at once because the objects name each other before they are
    // written.
    const int cidFont = newObject(), descriptor = newObject(), file = newObject(), toUnicode = newObject();
    const std::string program = font.subset();
    const double em = 1000.0 / font.unitsPerEm;
    const Bytes hd{font.head};
    // Scales a signed 16-bit value of the head table to thousandths of the em: with 2048 units per
    // em, 1024 becomes 500.
    const auto fontUnits = [&](qsizetype at) { return qint16(hd.u16(at)) * em; };

    // A tag of six capitals, the same for the same glyphs.
    quint32 hash = 2166136261u;
    for (int g = 0; g < font.glyphCount; ++g)
        if (font.used[size_t(g)])
            hash = (hash ^ quint32(g)) * 16777619u;
    // PDF marks a subset font by such a tag and a plus sign before its name. The glyphs were
    // hashed in rising order, so the order they were drawn in does not change it.
    std::string name;
    for (int k = 0; k < 6; ++k) {
        name += char('A' + hash % 26);
        hash /= 26;
    }
    name += '+';
    name += pdfName(postscriptName(font.raw).isEmpty() ? font.raw.familyName() : postscriptName(font.raw));

    // Identity-H reads each string two bytes at a time as a glyph number, which is why
    // drawGlyphs() writes four hex digits per glyph. With the identity map below, the embedded
    // subset must keep the font's own glyph numbers.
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
        // The inner loop moves g on itself. Glyphs 3, 4 and 9 come out as 3[w3 w4 ]9[w9 ], each
        // list headed by its first glyph.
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
    // Dividing by the pixel size makes the figures independent of the size kept: an ascent of 180
    // at 200 pixels is 900. The fallback of 1 avoids a division by zero.
    const double size = raw.pixelSize() > 0 ? raw.pixelSize() : 1;
    d = "<</Type/FontDescriptor/FontName/" + name + "/Flags 4/FontBBox[";
    // The head table holds xMin, yMin, xMax and yMax at these offsets, in the order FontBBox
    // expects.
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

    // Length1 is the size of the font program before compression, while writeStream() adds the
    // compressed length.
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
        // With 250 mapped glyphs the blocks hold 100, 100 and 50, and each one states its own
        // count.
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
    // A second call writes nothing and gives the same answer.
    if (finished_)
        return !failed_;
    finished_ = true;
    endPage();
    std::vector<int> fontObjects;
    for (const std::unique_ptr<Font> &font : fonts_) {
        // An outline-drawn font gets a 0 so that fontObjects keeps the same indexes as fonts_.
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
    // Objects 3, 2 and 1 can only be written now that the fonts and pages are known. Their numbers
    // out of order do no harm, as readers find them through the table.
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
    // The last object, numbered before the table is built so that the table and Size count it.
    const int info = newObject();
    startObject(info);
    write(std::string("<</Creator(Assegni)/Producer(Assegni)>>\nendobj\n"));

    // Taken before any of the table is written, as startxref must give the position of its first
    // byte.
    const qint64 xref = written_;
    d = "xref\n0 ";
    appendInteger(d, qint64(offsets_.size()));
    d += "\n0000000000 65535 f \n";
    for (size_t i = 1; i < offsets_.size(); ++i) {
        char entry[21];
        // Each entry must be exactly 20 bytes, including the space before the line break; the
        // array's extra byte is for the NUL, which is not copied. An object right after the
        // 15-byte header gets 0000000015.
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
