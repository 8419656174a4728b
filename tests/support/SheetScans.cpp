/*
 * Draws a white sheet with black marks and returns it as the bytes of a file, built in memory
 * through a QBuffer, either as a PDF page or as an image; a second function cuts the resolution
 * out of a finished PNG.
 */
#include "support/SheetScans.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QtEndian>

QByteArray sheetScan(const char *format, QSizeF sheetMm, int dpi, const QList<QRectF> &marksMm)
{
    const double perMm = dpi / 25.4;
    if (qstrcmp(format, "pdf") == 0) {
        // A page of the sheet's own size, as a scanner that writes PDF gives it.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(dpi);
        writer.setPageSize(QPageSize(sheetMm, QPageSize::Millimeter));
        // With margins the origin would move inwards, and the marks with it.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&writer);
        for (const QRectF &mark : marksMm)
            p.fillRect(QRectF(mark.topLeft() * perMm, mark.size() * perMm), Qt::black);
        // Ending the painter completes the PDF; before that the bytes are not a whole file.
        p.end();
        return bytes;
    }
    QImage image(qRound(sheetMm.width() * perMm), qRound(sheetMm.height() * perMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        for (const QRectF &mark : marksMm)
            p.fillRect(QRectF(mark.topLeft() * perMm, mark.size() * perMm), Qt::black);
    }
    // Qt keeps dots per metre: 300 dpi becomes 11811.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray withoutResolution(const QByteArray &png)
{
    const qsizetype at = png.indexOf("pHYs");
    if (at < 4)
        return png;
    // Length, type, nine bytes of data and the check sum.
    const quint32 length = qFromBigEndian<quint32>(png.constData() + at - 4);
    QByteArray out = png;
    // The name found is the chunk's second field, four bytes in: with a length of 9, 12 + 9 = 21
    // bytes go.
    out.remove(at - 4, 12 + qsizetype(length));
    return out;
}
