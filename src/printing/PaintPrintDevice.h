#pragma once

#include "printing/PrinterPaper.h"
#include "shell/PrintDevice.h"
#include "shell/TextShaper.h"

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QSizeF>
#include <optional>

class QPagedPaintDevice;

// The print device drawn with QPainter on a printer or a PDF writer, measured
// on the device's own metrics. A file gets the page size asked for, with zero
// margins; paper gets the page its printer offers (PrinterPaper), positions
// measured from the top-left corner of its printable area.
class PaintPrintDevice : public PrintDevice {
public:
    enum class SheetMode {
        SheetPerJob,  // paper: every sheet is its own print job
        SheetPerPage, // a file: the sheets of a run are the pages of one document
    };

    // The device is not owned and must outlive this object.
    PaintPrintDevice(QPagedPaintDevice *device, SheetMode mode);
    // Paper: every sheet its own job, on the page pageForSheet() gives.
    PaintPrintDevice(QPagedPaintDevice *device, const PrinterPaper &paper);
    ~PaintPrintDevice() override;

    // The typeface of every printed check: Liberation Sans, else the system sans.
    static QFont checkFont(double points);

    void setScaleMillimetres() override;
    void setFontSize(double points) override;
    double textWidth(const QString &text) override;
    std::optional<qsizetype> fittingLength(const QString &text, double widthMm) override;
    void setCurrentX(double mm) override;
    void setCurrentY(double mm) override;
    void printText(const QString &text) override;
    void setPageHeightTwips(double twips) override;
    void setPageWidthTwips(double twips) override;
    double pageHeightTwips() override;
    void endDocument() override;
    void setDocumentName(const QString &name) override { documentName_ = name; }
    // Ends the painting for good (a PDF file is complete after this).
    void finish() override;
    bool failed() const override { return failed_; }
    double longestPageTwips() const override;
    bool drawPages(const std::function<bool(QPagedPaintDevice &)> &draw) override;

    // Moves everything drawn from now on by this many millimetres (right and
    // down), as a printer's alignment asks; measuring and page sizes stay as
    // they are.
    void setOffsetMm(const QPointF &mm) { offsetMm_ = mm; }
    QPointF offsetMm() const { return offsetMm_; }

    // The painter of the page being drawn, in device pixels from the top-left
    // corner of the printable area, begun when needed; null once the device
    // failed.
    QPainter *pagePainter();
    double dotsPerMm() const { return pixelsPerMmX(); }

protected:
    // Readies what the painting goes to, right before it begins; false when
    // it cannot be.
    virtual bool beginOutput() { return true; }
    // The name the document about to begin goes by (a print job's, on paper).
    const QString &documentName() const { return documentName_; }
    // A sheet has begun, of this size in millimetres.
    virtual void sheetBegun(const QSizeF &) {}
    // A text has been drawn, its baseline starting at this point (millimetres
    // from the top-left corner of the sheet, before any offset), at this font.
    virtual void textDrawn(const QString &, const QPointF &, const QFont &) {}

private:
    bool openDocument();
    void applyPageSize(const QSizeF &mm);
    QSizeF pageSizeMm() const;
    double pixelsPerMmX() const;
    double pixelsPerMmY() const;
    QPagedPaintDevice *device_;
    SheetMode mode_;
    std::optional<PrinterPaper> paper_; // paper: what the printer offers
    QSizeF requestedMm_;                // the sheet size asked for
    QString documentName_;
    QPainter painter_;
    TextShaper shaper_;
    bool documentOpen_ = false;
    bool pageStarted_ = false; // a page of the file has been drawn on
    double x_ = 0;
    double y_ = 0;
    QPointF offsetMm_;
    bool failed_ = false;
};
