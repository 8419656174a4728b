#pragma once

#include "archive/ArchiveConnection.h"
#include "shell/StoreResult.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// A scan of a layout's empty pre-printed sheet: the file's bytes as the user
// chose them, their format, and the scale, given as the real width in
// millimetres the whole picture stands for. The picture only helps to place
// the fields; it is never printed.
struct LayoutImage {
    QByteArray bytes;
    QString format;     // "png", "jpeg" or "pdf" (its first page is the scan)
    double widthMm = 0; // the real width of the whole picture

    bool operator==(const LayoutImage &) const = default;

    // The decoded picture; a null image when the bytes are not of the format.
    QImage picture() const;
};

// The sheet scans, in a table of their own beside the three: one row per
// layout that has a scan, keyed by the layout's Indice. Archives without the
// table are whole archives: every read takes a missing table as no scan, and
// the table is made when the first scan is stored.
namespace LayoutImageStore {

inline const QString &Table = Archive::LayoutImageTable;

// The largest file taken as a scan: an A4 sheet at 600 dpi in colour, compressed.
inline constexpr qsizetype MaxBytes = 32 * 1024 * 1024;
// The widths a sheet can really have, in millimetres.
inline constexpr double MinWidthMm = 10;
inline constexpr double MaxWidthMm = 2000;

// The scan of the layout `key`; NotFound when it has none (or the archive has no
// table of scans). A row whose values are not a scan is BadValue.
[[nodiscard]] StoreResult<LayoutImage> load(ArchiveConnection &archive, qint32 key);

// Makes `image` the layout's scan, replacing the one it had; the table is made
// when missing. One transaction.
[[nodiscard]] StoreOutcome store(ArchiveConnection &archive, qint32 key, const LayoutImage &image);

// The same within a transaction of the caller's, who writes the layout's row
// beside it: the table is made when missing, the old scan replaced.
[[nodiscard]] StoreOutcome write(ArchiveConnection &archive, qint32 key, const LayoutImage &image);

// Takes the layout's scan away; Done also when it had none or there is no table.
[[nodiscard]] StoreOutcome remove(ArchiveConnection &archive, qint32 key);

// The statement that makes the table.
QString createStatement(ArchiveConnection::Kind kind = ArchiveConnection::Kind::File);

} // namespace LayoutImageStore

// Reading a chosen file as a scan, before anything is stored.
namespace SheetScan {

// "png", "jpeg" or "pdf" from the file's first bytes; empty for any other content.
QString formatOf(const QByteArray &bytes);

// The real width of the picture from the resolution its file carries (a PNG's
// pHYs chunk, a JPEG's JFIF density) or a PDF's first page's own width; empty
// when it carries none.
std::optional<double> ownWidthMm(const QByteArray &bytes, const QString &format);

// The first page of a PDF drawn at `dpi` (less on a page too large for it);
// a null image when the bytes are no PDF with a page.
QImage firstPdfPage(const QByteArray &bytes, double dpi);

// Whether a typed or stored width can be a sheet's.
bool isSheetWidth(double mm);

} // namespace SheetScan
