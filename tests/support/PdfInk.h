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

private:
    QImage image_;
    double dotsPerMm_ = 0;
};
