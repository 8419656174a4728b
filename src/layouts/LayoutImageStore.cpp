/*
 * Keeps at most one scan per layout in a table of its own, draws scans as pictures, and finds out
 * from the bytes their format and the width of the sheet. PNG and JPEG are decoded by Qt, the
 * first page of a PDF by Poppler. load and write hold a scan to the same rules on format, size and
 * width, so what one stores the other can read. The table is created by the first write; until
 * then load finds no scan and remove has nothing to do.
 */
#include "layouts/LayoutImageStore.h"

#include "archive/ArchiveConnection.h"
#include "archive/StoredValue.h"

#include <QBuffer>
#include <QImageReader>
#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>
#include <cmath>
#include <poppler-qt6.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// formatOf compares these bytes, and pngPixelsPerMm starts its walk right after them.
const QByteArray PngSignature("\x89PNG\r\n\x1a\n", 8);

// These are the names formatOf gives; a further format has to be added in both and in
// LayoutImage::picture.
bool knownFormat(const QString &format)
{
    return format == "png"_L1 || format == "jpeg"_L1 || format == "pdf"_L1;
}

// A scan in PDF is its first page; its width is the page's own.
constexpr double MmPerPoint = 25.4 / 72;
// The first page is drawn at this resolution, or less when the page is so wide
// that it would pass the pixels across below.
constexpr double PdfDpi = 150;
constexpr double MaxPdfPixels = 4000;

// A page lives only as long as its document.
struct FirstPage {
    // Members are destroyed in reverse order, so the page goes before its document. Swapping the
    // two lines would break that.
    std::unique_ptr<Poppler::Document> document;
    std::unique_ptr<Poppler::Page> page;
};

// The page stays null when the bytes are no PDF, the document is locked or it has no pages;
// callers test the page alone.
FirstPage firstPage(const QByteArray &bytes)
{
    FirstPage first;
    first.document = Poppler::Document::loadFromData(bytes);
    if (first.document && !first.document->isLocked() && first.document->numPages() >= 1)
        first.page = first.document->page(0);
    return first;
}

// The first page drawn at `dpi`, or less when that would pass `maxPixels` across.
QImage pdfPicture(const QByteArray &bytes, double dpi, double maxPixels)
{
    // Has to stay in scope until the page is drawn, since page only points into it.
    const FirstPage first = firstPage(bytes);
    const Poppler::Page *page = first.page.get();
    if (!page)
        return {};
    const QSizeF points = page->pageSizeF();
    // Written as negations so that a NaN is refused too; a size of zero would otherwise reach the
    // division below.
    if (!(points.width() > 0) || !(points.height() > 0))
        return {};
    // The longer side in inches, at 72 points each. A page of 2880 points is 40 inches, so with
    // 4000 pixels allowed it is drawn at 100 dpi instead of 150.
    const double longest = std::max(points.width(), points.height()) / 72;
    const double drawn = std::min(dpi, maxPixels / longest);
    return page->renderToImage(drawn, drawn);
}

// Does not check the bounds: the caller makes sure that four bytes follow at.
quint32 big32(const QByteArray &b, qsizetype at)
{
    return qFromBigEndian<quint32>(b.constData() + at);
}

// As big32, for two bytes.
quint16 big16(const QByteArray &b, qsizetype at)
{
    return qFromBigEndian<quint16>(b.constData() + at);
}

// Pixels per millimetre across, from the file's own resolution; 0 when it has none.
double pngPixelsPerMm(const QByteArray &b)
{
    // One step per chunk before the picture's data: a handful in any real file.
    for (qsizetype at = PngSignature.size(); at + 8 <= b.size();) {
        // A chunk is a length of 4 bytes, a type of 4, the data and a checksum of 4, hence the 12
        // added to the length below.
        const quint32 length = big32(b, at);
        const QByteArray type = b.mid(at + 4, 4);
        // The length comes from the file, so it is compared with the whole size before it enters a
        // sum, then the chunk has to end within the bytes.
        if (length > quint32(b.size()) || at + 12 + qsizetype(length) > b.size())
            return 0;
        // The resolution has to stand before the picture's data, so there is none to find from
        // here on.
        if (type == "IDAT" || type == "IEND")
            return 0;
        if (type == "pHYs" && length == 9) {
            // The nine bytes are pixels per unit across, the same down, and the unit, hence
            // offsets 8 and 16. A value of 11811 per metre gives 11.811 per mm, about 300 dpi.
            // With any unit but the metre the numbers are only a ratio.
            const quint32 perMetre = big32(b, at + 8);
            const bool metres = b.at(at + 16) == 1;
            return metres ? perMetre / 1000.0 : 0;
        }
        at += 12 + qsizetype(length);
    }
    return 0;
}

double jpegPixelsPerMm(const QByteArray &b)
{
    // One step per segment before the scan data: a handful in any real file.
    for (qsizetype at = 2; at + 4 <= b.size();) {
        // Each segment has to start with 0xFF; anything else means the walk has lost its place.
        if (quint8(b.at(at)) != 0xFF)
            return 0;
        const quint8 marker = quint8(b.at(at + 1));
        // Start of the scan data or end of the image: no header segment follows.
        if (marker == 0xDA || marker == 0xD9)
            return 0;
        // This length counts its own two bytes but not the two of the marker, so it is at least 2
        // and the next segment lies 2 + length further on.
        const quint16 length = big16(b, at + 2);
        if (length < 2 || at + 2 + length > b.size())
            return 0;
        // The explicit 5 keeps the closing zero byte in the comparison. A length of 14 or more
        // guarantees that the units and the density read below are inside the segment.
        if (marker == 0xE0 && length >= 14 && b.mid(at + 4, 5) == QByteArray("JFIF\0", 5)) {
            const quint8 units = quint8(b.at(at + 11));
            const quint16 density = big16(b, at + 12);
            // Units 1 is dots per inch and 2 dots per centimetre: 300 per inch and 118 per
            // centimetre both give about 11.8 per mm. Other values state only a ratio.
            if (units == 1)
                return density / 25.4;
            if (units == 2)
                return density / 10.0;
            return 0;
        }
        at += 2 + length;
    }
    return 0;
}

// The scans' table has no row for a layout without a scan; `Modulo` is the
// layout's Indice.
bool hasTable(ArchiveConnection &archive)
{
    return archive.hasTable(LayoutImageStore::Table);
}

} // namespace

QImage LayoutImage::picture() const
{
    // An unknown format gives a null image, as does a PDF whose page cannot be had.
    if (!knownFormat(format))
        return {};
    if (format == "pdf"_L1)
        return pdfPicture(bytes, PdfDpi, MaxPdfPixels);
    return QImage::fromData(bytes, format.toLatin1().constData());
}

namespace LayoutImageStore {

// The primary key on the layout's Indice limits each layout to one scan, and the cascade ties the
// row's life to the layout's. Only the types of the picture and the width differ between the two
// kinds of archive.
QString createStatement(ArchiveConnection::Kind kind)
{
    const bool file = kind == ArchiveConnection::Kind::File;
    return u"CREATE TABLE \"%1\" (\"Modulo\" INTEGER PRIMARY KEY REFERENCES \"TipiAssegni\" (\"Indice\") "
           u"ON DELETE CASCADE, \"Immagine\" %2 NOT NULL, \"Formato\" TEXT NOT NULL, "
           u"\"LarghezzaMm\" %3 NOT NULL)"_s.arg(Table, file ? u"BLOB"_s : u"bytea"_s,
                                                 file ? u"REAL"_s : u"double precision"_s);
}

StoreResult<LayoutImage> load(ArchiveConnection &archive, qint32 key)
{
    if (!archive.isOpen())
        return StoreResult<LayoutImage>::failed();
    // An archive where no scan was ever written has no table, which is an answer and not a
    // failure.
    if (!hasTable(archive))
        return StoreResult<LayoutImage>::notFound();
    QSqlQuery q = archive.query();
    if (!archive.exec(
            q, u"SELECT \"Immagine\", \"Formato\", \"LarghezzaMm\" FROM \"%1\" WHERE \"Modulo\" = ?"_s.arg(Table),
            {key}))
        return StoreResult<LayoutImage>::failed();
    if (!q.next()) {
        // next() is false both for no row and for a read that broke off; without this test an
        // error would pass for a layout without a scan.
        if (q.lastError().isValid())
            return StoreResult<LayoutImage>::failed(StoreFailure::Reading);
        return StoreResult<LayoutImage>::notFound();
    }
    LayoutImage image;
    const QVariant bytes = q.value(0);
    const std::optional<QString> format = StoredValue::text(q.value(1), 8, false);
    const QVariant width = q.value(2);
    // The stored type is tested first because toByteArray would also convert a text.
    if (bytes.typeId() != QMetaType::QByteArray || !format || !knownFormat(*format))
        return StoreResult<LayoutImage>::failed(StoreFailure::BadValue);
    // A whole width such as 210 may come back as an integer, so those types are taken too; a text
    // is not.
    if (width.typeId() != QMetaType::Double && width.typeId() != QMetaType::LongLong &&
        width.typeId() != QMetaType::Int)
        return StoreResult<LayoutImage>::failed(StoreFailure::BadValue);
    image.bytes = bytes.toByteArray();
    image.format = *format;
    image.widthMm = width.toDouble();
    if (image.bytes.isEmpty() || image.bytes.size() > MaxBytes || !SheetScan::isSheetWidth(image.widthMm))
        return StoreResult<LayoutImage>::failed(StoreFailure::BadValue);
    return StoreResult<LayoutImage>::done(image);
}

// Opens no transaction: the old row is deleted before the new one goes in, so the caller needs one
// around it, or a failed insert would lose the old scan. store provides it.
StoreOutcome write(ArchiveConnection &archive, qint32 key, const LayoutImage &image)
{
    // Nothing that could not be read back as a scan goes in.
    if (!knownFormat(image.format) || image.bytes.isEmpty() || image.bytes.size() > MaxBytes ||
        !SheetScan::isSheetWidth(image.widthMm))
        return StoreOutcome::failed(StoreFailure::BadValue);
    if (!archive.isOpen())
        return StoreOutcome::failed();
    QSqlQuery q = archive.query();
    if (!archive.ensureTable(Table, {createStatement(archive.kind())}))
        return StoreOutcome::failed();
    // Deleting first serves both a first scan, where no row matches, and a replacement, where the
    // insert would otherwise hit the primary key.
    if (!archive.exec(q, u"DELETE FROM \"%1\" WHERE \"Modulo\" = ?"_s.arg(Table), {key}))
        return StoreOutcome::failed();
    if (!archive.exec(
            q,
            u"INSERT INTO \"%1\" (\"Modulo\", \"Immagine\", \"Formato\", \"LarghezzaMm\") VALUES (?, ?, ?, ?)"_s.arg(
                Table),
            {key, image.bytes, image.format, image.widthMm}))
        return StoreOutcome::failed();
    return StoreOutcome::done({});
}

StoreOutcome store(ArchiveConnection &archive, qint32 key, const LayoutImage &image)
{
    ArchiveTransaction transaction(archive);
    if (!transaction.isActive())
        return StoreOutcome::failed();
    const StoreOutcome written = write(archive, key, image);
    // Returns before the commit, so a failed write is never confirmed.
    if (!written.isDone())
        return written;
    if (!transaction.commit())
        return StoreOutcome::failed();
    return StoreOutcome::done({});
}

// Removing a scan that is not there counts as done.
StoreOutcome remove(ArchiveConnection &archive, qint32 key)
{
    if (!archive.isOpen())
        return StoreOutcome::failed();
    if (!hasTable(archive))
        return StoreOutcome::done({});
    QSqlQuery q = archive.query();
    if (!archive.exec(q, u"DELETE FROM \"%1\" WHERE \"Modulo\" = ?"_s.arg(Table), {key}))
        return StoreOutcome::failed();
    return StoreOutcome::done({});
}

} // namespace LayoutImageStore

namespace SheetScan {

QImage firstPdfPage(const QByteArray &bytes, double dpi)
{
    // A measure needs the page's detail: up to 600 dpi on an A4 page.
    constexpr double MaxMeasuredPixels = 7100;
    // The long side of an A4 page, 11.69 inches, takes 7016 pixels at 600 dpi and stays under the
    // limit; an A3 page, 16.54 inches, comes down to about 429 dpi.
    return pdfPicture(bytes, dpi, MaxMeasuredPixels);
}

// Judged by the first bytes alone, so a match does not mean that the rest can be decoded. Empty
// when no signature fits.
QString formatOf(const QByteArray &bytes)
{
    if (bytes.startsWith(PngSignature))
        return u"png"_s;
    if (bytes.startsWith(QByteArray("\xFF\xD8\xFF", 3)))
        return u"jpeg"_s;
    if (bytes.startsWith("%PDF-"))
        return u"pdf"_s;
    return {};
}

std::optional<double> ownWidthMm(const QByteArray &bytes, const QString &format)
{
    if (format == "pdf"_L1) {
        const FirstPage first = firstPage(bytes);
        // The page's width in points turned into mm: 595 points give about 209.9.
        const double mm = first.page ? first.page->pageSizeF().width() * MmPerPoint : 0;
        return isSheetWidth(mm) ? std::optional<double>(mm) : std::nullopt;
    }
    const double perMm = format == "png"_L1 ? pngPixelsPerMm(bytes) : format == "jpeg"_L1 ? jpegPixelsPerMm(bytes) : 0;
    if (!(perMm > 0))
        return std::nullopt;
    // The reader is asked only for the size, so the picture is not decoded into an image here.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format.toLatin1());
    const QSize size = reader.size();
    if (!size.isValid() || size.width() <= 0)
        return std::nullopt;
    // 2480 pixels at 11.811 per mm give about 210 mm. A width outside the sheet's limits is
    // treated as no width at all.
    const double mm = size.width() / perMm;
    return isSheetWidth(mm) ? std::optional<double>(mm) : std::nullopt;
}

// Both limits are included. load, write, ownWidthMm and the layout file's read share this test, so
// a width taken by one is taken by the others.
bool isSheetWidth(double mm)
{
    return std::isfinite(mm) && mm >= LayoutImageStore::MinWidthMm && mm <= LayoutImageStore::MaxWidthMm;
}

} // namespace SheetScan
