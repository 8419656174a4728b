/*
 * Makes pictures of printed pages as a scanner would deliver them, with known faults that a test
 * can then expect to be measured. calibrationScan() and scanOfPdfPage() supply the content,
 * printed() lays it on white paper shifted, turned and scaled, and asScanned() turns the result
 * grey, adds a poor scanner's look if wanted and sets the resolution. scanOfPdf() is a shorter way
 * for a shift and one scale, ending in a PNG file, and scanFile() packs a picture into the bytes
 * of a file.
 */
#include "support/CalibrationScans.h"

#include "layouts/LayoutImageStore.h"
#include "printing/PrinterAlignment.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <functional>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// The paper of `page` at `dpi`, white, with what `draw` paints where the
// printer put it: the painter's origin at the printable area's corner as it
// landed, its unit the scan's pixel.
QImage printed(const PrintedPage &page, double dpi, double scale, const std::function<void(QPainter &)> &draw)
{
    // Pixels per millimetre: at 300 dpi 11.81, so the default paper of 210 x 160 mm becomes 2480 x
    // 1890 pixels.
    const double perMm = dpi / 25.4;
    QImage picture(qRound(page.paperMm.width() * perMm), qRound(page.paperMm.height() * perMm), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter applies the last call first: content is scaled, then turned, then moved. So the
    // turn is about the printable area's corner, and the shift stays in true millimetres,
    // untouched by the scale. Margin 5 and shift 1 at 300 dpi move it 70.9 pixels.
    painter.translate((page.marginsMm + page.shiftMm) * perMm);
    painter.rotate(page.rotationDeg);
    painter.scale(page.scaleX * scale, page.scaleY * scale);
    draw(painter);
    painter.end();
    return asScanned(picture, page, dpi);
}

} // namespace

QImage calibrationScan(const PrintedPage &page, double dpi)
{
    const double perMm = dpi / 25.4;
    return printed(page, dpi, 1, [&page, perMm](QPainter &painter) {
        PrinterAlignment::drawCalibrationPage(painter, perMm, QSizeF(200, 140), page.marginsMm,
                                              QStringLiteral("Allineamento stampante"));
    });
}

QImage asScanned(const QImage &picture, const PrintedPage &page, double dpi)
{
    QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    if (page.cheapScanner) {
        // Paper at 185 of 255, ink no darker than 45, and a grain of 12.
        std::mt19937 random(20261221);
        // The generator starts from a fixed seed, so the same picture gets the same grain on each
        // call.
        std::normal_distribution<double> grain(0, 12);
        for (int y = 0; y < gray.height(); ++y) {
            uchar *row = gray.scanLine(y);
            for (int x = 0; x < gray.width(); ++x) {
                // White 255 becomes 185, black 0 becomes 45 and 128 about 115, before the grain.
                // The clamp keeps a rare large grain value from leaving the range of a byte.
                const double level = 45 + (185 - 45) * row[x] / 255.0 + grain(random);
                row[x] = uchar(std::clamp(level, 0.0, 255.0));
            }
        }
    }
    // QImage keeps its resolution in whole dots per metre: 300 dpi is stored as 11811.
    gray.setDotsPerMeterX(qRound(dpi / 0.0254));
    gray.setDotsPerMeterY(qRound(dpi / 0.0254));
    return gray;
}

QByteArray scanFile(const QImage &picture, const char *format, double dpi)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (qstrcmp(format, "pdf") == 0) {
        QPdfWriter writer(&buffer);
        writer.setResolution(int(dpi));
        // The page takes the picture's size on paper, 2480 pixels at 300 dpi being 209.97 mm.
        // ExactMatch keeps Qt from swapping in a standard size that is nearly the same.
        const QSizeF mm(picture.width() * 25.4 / dpi, picture.height() * 25.4 / dpi);
        writer.setPageSize(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.drawImage(QRectF(0, 0, writer.width(), writer.height()), picture);
        // The PDF is complete once the painter ends, so this must come before the bytes are
        // returned.
        painter.end();
        return bytes;
    }
    QImage withResolution = picture;
    withResolution.setDotsPerMeterX(qRound(dpi / 0.0254));
    withResolution.setDotsPerMeterY(qRound(dpi / 0.0254));
    withResolution.save(&buffer, format, 95);
    return bytes;
}

bool scanOfPdf(const QString &pdfPath, const QString &pngPath, const QPointF &shiftMm, double scale, double dpi)
{
    QFile pdf(pdfPath);
    if (!pdf.open(QIODevice::ReadOnly))
        return false;
    const QImage page = SheetScan::firstPdfPage(pdf.readAll(), dpi);
    if (page.isNull())
        return false;
    // As large as the page itself: what the shift or scale pushes over the edge is cut off, and
    // what it uncovers stays white.
    QImage moved(page.size(), QImage::Format_RGB32);
    moved.fill(Qt::white);
    {
        QPainter painter(&moved);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(shiftMm * (dpi / 25.4));
        painter.scale(scale, scale);
        painter.drawImage(QPointF(0, 0), page);
    }
    moved.setDotsPerMeterX(qRound(dpi / 0.0254));
    moved.setDotsPerMeterY(qRound(dpi / 0.0254));
    return moved.save(pngPath, "png");
}

QImage scanOfPdfPage(const QString &pdfPath, const PrintedPage &page, double dpi)
{
    QFile pdf(pdfPath);
    if (!pdf.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = pdf.readAll();
    // Drawn finer than scanned, as a scanner's optics see the paper: a page
    // drawn at a coarse resolution has its letters fitted to its pixels.
    const QImage drawn = SheetScan::firstPdfPage(bytes, std::max(dpi, 600.0));
    const std::optional<double> widthMm = SheetScan::ownWidthMm(bytes, u"pdf"_s);
    if (drawn.isNull() || !widthMm)
        return {};
    // A large page is drawn coarser than asked: it is brought to its size.
    const double drawnPerMm = drawn.width() / *widthMm;
    // Brings drawn pixels to scan pixels: for a scan at 300 dpi of a page drawn at 600 it is 11.81
    // / 23.62 = 0.5. The faults' own scales are multiplied on top in printed().
    return printed(page, dpi, dpi / 25.4 / drawnPerMm,
                   [&drawn](QPainter &painter) { painter.drawImage(QPointF(0, 0), drawn); });
}
