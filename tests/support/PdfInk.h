#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

// Where a PDF page has ink, measured on the page drawn in grey by poppler:
// positions that hold whatever the fonts became on the way to the paper.
class PdfInk {
public:
    // Page `page` of the file at `dpi`; isNull() when it cannot be drawn.
    PdfInk(const QString &path, int page, double dpi = 600);
    bool isNull() const { return image_.isNull(); }
    // The page size in millimetres.
    QSizeF pageSizeMm() const;
    // The top-left corner of the ink inside the rectangle (millimetres from
    // the page's top-left corner), or empty optional when it holds none.
    std::optional<QPointF> topLeftIn(const QRectF &mm) const;

    // Compares the ink of each area of the file with the ink of this page,
    // moved by `originMm` (the printable area's top-left corner on paper):
    // empty when every area's ink stands there within `toleranceMm`, else
    // what stands where.
    QString misplacedAgainst(const PdfInk &file, const QList<QRectF> &areas, double originMm,
                             double toleranceMm = 0.2) const;
    // The same with the ink moved by `moveMm` across and down.
    QString misplacedAgainst(const PdfInk &file, const QList<QRectF> &areas, const QPointF &moveMm,
                             double toleranceMm = 0.2) const;

private:
    QImage image_;
    double dotsPerMm_ = 0;
};
