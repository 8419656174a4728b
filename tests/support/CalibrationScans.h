#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QSizeF>

// Scans of a printed calibration page, drawn as a printer with the given
// faults would have put it on the paper and as a scanner would read it back.
struct PrintedPage {
    QPointF marginsMm;         // the printable area's top-left corner on the paper
    QPointF shiftMm;           // how far the printer moved it, + right and down
    double scaleX = 1;         // across, as printed
    double scaleY = 1;         // down, as printed
    double rotationDeg = 0;    // + clockwise, about the printable area's corner
    bool cheapScanner = false; // grey paper, greyish ink, grain
    QSizeF paperMm{210, 160};  // the part of the paper scanned, from its top-left corner
};

// The scan as a picture at `dpi` (greyscale, its resolution set).
QImage calibrationScan(const PrintedPage &page, double dpi);

// A picture of the paper as the scanner of `page` reads it (greyscale, at
// `dpi`, its resolution set).
QImage asScanned(const QImage &picture, const PrintedPage &page, double dpi);

// The first page of a PDF file (a mask the program wrote, printed at its
// size) as a scanner at `dpi` reads the paper a printer put it on with the
// faults of `page` (the page's corner at its margins plus its shift, scaled
// and turned about that corner); a null picture when the PDF cannot be read.
QImage scanOfPdfPage(const QString &pdfPath, const PrintedPage &page, double dpi);

// The picture as the bytes of a file: "png" or "jpeg" carrying its
// resolution, or "pdf" with the picture as its page at `dpi`.
QByteArray scanFile(const QImage &picture, const char *format, double dpi);

// The first page of a PDF file (a calibration page the program or a print
// queue wrote), as a scanner at `dpi` reads the paper when the printer put the
// page `shiftMm` away and at `scale` from the paper's corner; written to
// `pngPath` with its resolution. False when the PDF cannot be read or the
// PNG written.
bool scanOfPdf(const QString &pdfPath, const QString &pngPath, const QPointF &shiftMm, double scale = 1,
               double dpi = 300);
