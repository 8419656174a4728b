#pragma once

#include <QRect>

// Windows laid out from a design in twips: on a 96-dpi screen a pixel is 15 of
// them. Every conversion rounds to the nearest pixel, halves away from zero, so
// that two windows drawn from the same design agree to the pixel.
namespace ScreenTwips {

constexpr int PerPixel = 15;

constexpr int toPixels(int twips)
{
    return twips < 0 ? -((-twips + PerPixel / 2) / PerPixel) : (twips + PerPixel / 2) / PerPixel;
}

inline QRect toPixels(const QRect &twips)
{
    return QRect(toPixels(twips.x()), toPixels(twips.y()), toPixels(twips.width()), toPixels(twips.height()));
}

} // namespace ScreenTwips
