#pragma once

#include "printing/PrinterPaper.h"
#include "shell/PrintDevice.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPointF>
#include <QRawFont>
#include <QSizeF>
#include <QTextLayout>
#include <memory>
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
    const QFontMetricsF &metrics();
    // The text shaped once at the current font on the device, measured and
    // drawn from the same layout.
    // A text laid out once, measured and drawn from the same glyphs. Texts
    // of the font's own Latin characters take its glyphs and kerned advances
    // (one glyph a character); any other text is shaped in full.
    struct Shaped {
        QGlyphRun run;                       // the font's glyphs, the baseline at 0
        QList<double> prefixWidths;          // of the first 1, 2, ... characters drawn alone
        std::shared_ptr<QTextLayout> layout; // a text shaped in full
        QList<QGlyphRun> cutRuns;            // a beginning cut from a text shaped in full
        double advance = 0;                  // device pixels
        double ascent = 0;                   // of the layout or cut
    };
    const QRawFont &rawFont();
    bool takesFontGlyphs(const QString &text);
    std::shared_ptr<const Shaped> shaped(const QString &text);

    QPagedPaintDevice *device_;
    SheetMode mode_;
    std::optional<PrinterPaper> paper_; // paper: what the printer offers
    QSizeF requestedMm_;                // the sheet size asked for
    QString documentName_;
    QPainter painter_;
    QFont font_;
    std::optional<QFontMetricsF> metrics_; // of font_ on the device
    std::optional<QRawFont> rawFont_;      // the same, as glyphs
    // The texts of the last checks, shaped: a check's texts are measured,
    // then drawn. Emptied when it grows past a few checks' worth.
    QHash<QString, std::shared_ptr<const Shaped>> shapedTexts_;
    bool documentOpen_ = false;
    bool pageStarted_ = false; // a page of the file has been drawn on
    double x_ = 0;
    double y_ = 0;
    QPointF offsetMm_;
    bool failed_ = false;
};
