/*
 * Paints a flag from plain rectangles and lines in proportion to the size asked for, so it has no
 * image file to load. Later shapes cover earlier ones, so the drawing order within a flag matters.
 */
#include "shell/ui/Flags.h"

#include <QPainter>
#include <QPainterPath>

namespace Flags {

QPixmap picture(Country country, const QSize &size)
{
    QPixmap pix(size);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    const auto vertical = [&](QColor a, QColor b, QColor c) {
        p.fillRect(QRectF(0, 0, w / 3, h), a);
        p.fillRect(QRectF(w / 3, 0, w / 3, h), b);
        // The last band takes what the first two leave: at width 41 it starts at 27.33 and is
        // 13.67 wide.
        p.fillRect(QRectF(2 * w / 3, 0, w - 2 * w / 3, h), c);
    };
    switch (country) {
    case Country::Italy: vertical(QColor(0x00, 0x92, 0x46), Qt::white, QColor(0xce, 0x2b, 0x37)); break;
    case Country::France: vertical(QColor(0x00, 0x23, 0x95), Qt::white, QColor(0xed, 0x29, 0x39)); break;
    case Country::Spain:
        p.fillRect(QRectF(0, 0, w, h), QColor(0xaa, 0x15, 0x1b));
        p.fillRect(QRectF(0, h / 4, w, h / 2), QColor(0xf1, 0xbf, 0x00));
        break;
    case Country::UnitedKingdom: {
        p.fillRect(QRectF(0, 0, w, h), QColor(0x01, 0x21, 0x69));
        p.setPen(QPen(Qt::white, h / 5));
        p.drawLine(QPointF(0, 0), QPointF(w, h));
        p.drawLine(QPointF(w, 0), QPointF(0, h));
        p.setPen(QPen(QColor(0xc8, 0x10, 0x2e), h / 15));
        p.drawLine(QPointF(0, 0), QPointF(w, h));
        p.drawLine(QPointF(w, 0), QPointF(0, h));
        // The upright cross covers the diagonals. At height 27 its white arm is 8.1 thick and the
        // red one 4.86, leaving 1.62 of white on each side.
        p.fillRect(QRectF(0, h * 0.35, w, h * 0.3), Qt::white);
        p.fillRect(QRectF(w / 2 - h * 0.15, 0, h * 0.3, h), Qt::white);
        p.fillRect(QRectF(0, h * 0.41, w, h * 0.18), QColor(0xc8, 0x10, 0x2e));
        p.fillRect(QRectF(w / 2 - h * 0.09, 0, h * 0.18, h), QColor(0xc8, 0x10, 0x2e));
        break;
    }
    }
    // Half a pixel in, the one-pixel outline falls on whole pixels and stays inside the picture.
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    return pix;
}

} // namespace Flags
