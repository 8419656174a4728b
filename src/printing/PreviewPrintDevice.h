#pragma once

#include "printing/PaintPrintDevice.h"
#include "printing/PdfPrintDevice.h"

#include <QImage>
#include <QList>
#include <QPdfWriter>
#include <memory>

// The print device of the check preview: every sheet drawn as the PDF file
// would have it, measured on the same 1200 dpi writer (so every text is
// fitted as it will be printed), and painted besides onto a picture of the
// sheet. Nothing reaches a printer or a file.
class PreviewPrintDevice : private detail::MeasuringWriterHolder, public PaintPrintDevice {
public:
    static constexpr double Dpi = 150;

    PreviewPrintDevice();
    ~PreviewPrintDevice() override;

    // One picture per sheet, at Dpi, in the order of the run: white, or the
    // scan of the sheet under the checks.
    const QList<QImage> &sheets() const { return sheets_; }

    // The scan of the empty sheet, `widthMm` wide, drawn from the top-left
    // corner under every sheet from now on; a null picture: none.
    void setSheetScan(const QImage &scan, double widthMm);

protected:
    void sheetBegun(const QSizeF &pageMm) override;
    void textDrawn(const QString &text, const QPointF &baselineMm, const QFont &font) override;

private:
    QList<QImage> sheets_;
    QImage scan_; // at Dpi already, drawn once per sheet
};

// Writes each sheet as "sheet-001.png", "sheet-002.png"... in the folder
// (made when missing), each file whole or not at all. False after the
// message when the write guard refuses one of them (then none is written) or
// one could not be written (Text::AnteprimaNonScritta).
bool savePreviewSheets(const QString &folder, const QList<QImage> &sheets);
