/*
 * Renders one page of a PDF to a greyscale image and finds where its ink begins, in millimetres
 * from the page's top left corner. The constructor renders once, topLeftIn searches that image,
 * and misplacedAgainst runs the same search on two pages and compares the results. A page that
 * could not be loaded leaves no image, so searches in it find nothing.
 */
#include "support/PdfInk.h"

#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>

#include <QStringList>

PdfInk::PdfInk(const QString &path, int page, double dpi)
    : dotsPerMm_(dpi / 25.4)
{
    // Ghostscript's Type 3 glyphs make poppler complain of their boxes, which
    // the drawing does not need.
    Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
    const std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
    // Pages count from zero, so a page equal to numPages() is already past the end.
    if (!doc || page >= doc->numPages())
        return;
    const std::unique_ptr<Poppler::Page> p = doc->page(page);
    if (p)
        image_ = p->renderToImage(dpi, dpi).convertToFormat(QImage::Format_Grayscale8);
}

QSizeF PdfInk::pageSizeMm() const
{
    return QSizeF(image_.width() / dotsPerMm_, image_.height() / dotsPerMm_);
}

std::optional<QPointF> PdfInk::topLeftIn(const QRectF &mm) const
{
    // Edges are rounded outwards and clamped to the image, which keeps the scan lines in range. At
    // 254 dpi, 10 dots per mm, a span from 1.23 to 4.56 mm covers dots 12 to 45.
    const int left = std::max(0, int(std::floor(mm.left() * dotsPerMm_)));
    const int top = std::max(0, int(std::floor(mm.top() * dotsPerMm_)));
    const int right = std::min(image_.width(), int(std::ceil(mm.right() * dotsPerMm_)));
    const int bottom = std::min(image_.height(), int(std::ceil(mm.bottom() * dotsPerMm_)));
    // right and bottom lie just past the scanned dots, so inkLeft still equal to right means that
    // no ink was found.
    int inkLeft = right;
    int inkTop = bottom;
    // Every dot of the rectangle once.
    for (int y = top; y < bottom; ++y) {
        const uchar *row = image_.constScanLine(y);
        for (int x = left; x < right; ++x) {
            if (row[x] < 128) {
                // The two minima are independent: ink at dots (20, 35) and (30, 31) gives the
                // corner (20, 31), which may itself be blank.
                inkLeft = std::min(inkLeft, x);
                inkTop = std::min(inkTop, y);
            }
        }
    }
    if (inkLeft == right)
        return std::nullopt;
    return QPointF(inkLeft / dotsPerMm_, inkTop / dotsPerMm_);
}

QString PdfInk::misplacedAgainst(const PdfInk &file, const QList<QRectF> &areas, double originMm,
                                 double toleranceMm) const
{
    return misplacedAgainst(file, areas, QPointF(originMm, originMm), toleranceMm);
}

QString PdfInk::misplacedAgainst(const PdfInk &file, const QList<QRectF> &areas, const QPointF &moveMm,
                                 double toleranceMm) const
{
    QStringList wrong;
    for (const QRectF &area : areas) {
        const std::optional<QPointF> want = file.topLeftIn(area);
        // The searched area moves along with the expected shift, so ink that strayed wholly out of
        // it counts as missing.
        const std::optional<QPointF> got = topLeftIn(area.translated(moveMm));
        if (!want || !got) {
            wrong << QStringLiteral("no ink at %1, %2").arg(area.x()).arg(area.y());
            continue;
        }
        // Each axis is judged alone: with a move of 5 mm, ink wanted at 20 and found at 25.3 is
        // off by 0.3 mm.
        if (qAbs(got->x() - want->x() - moveMm.x()) > toleranceMm ||
            qAbs(got->y() - want->y() - moveMm.y()) > toleranceMm)
            wrong << QStringLiteral("the field at %1, %2 is printed at %3, %4; the file has it at %5, %6")
                         .arg(area.x())
                         .arg(area.y())
                         .arg(got->x())
                         .arg(got->y())
                         .arg(want->x())
                         .arg(want->y());
    }
    return wrong.join(QStringLiteral("; "));
}
