#pragma once

#include "printing/PdfSheetWriter.h"
#include "shell/PrintDevice.h"
#include "shell/TextShaper.h"

#include <QFile>
#include <QIODevice>
#include <QPdfWriter>
#include <QSaveFile>
#include <memory>

namespace detail {

// The bytes of a PDF on their way to its file. A regular file (or a new one)
// is written under a temporary name beside it and moved into place by
// commit(), so the file is the old one or the whole new one; a device or a
// pipe, which cannot be replaced, is written as the bytes come. A write that
// fails is remembered.
class PdfOutput : public QIODevice {
public:
    explicit PdfOutput(const QString &path);
    ~PdfOutput() override;

    // Opens the file for the PDF; false when it cannot be made.
    bool begin();
    // Completes the file; false when a write failed or it could not be moved
    // into place, the old file then standing as it was.
    bool commit();
    // Drops what was written; the old file stands as it was.
    void discard();
    bool failed() const { return failed_; }
    const QString &path() const { return path_; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override;

private:
    QFileDevice *file() const;

    QString path_;
    std::unique_ptr<QSaveFile> saved_; // a regular file
    std::unique_ptr<QFile> direct_;    // a device or a pipe
    bool failed_ = false;
};

// Bytes that go nowhere: a PDF that is only measured on is never kept.
class DiscardedOutput : public QIODevice {
public:
    DiscardedOutput() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override { return len; }
};

// A PDF writer at the resolution of the files, never drawn on: texts are
// measured on its metrics, so that they fit as they are printed.
struct MeasuringWriterHolder {
    MeasuringWriterHolder();
    DiscardedOutput output; // outlives the writer
    std::unique_ptr<QPdfWriter> writer;
};

} // namespace detail

// A print device on a PDF file: the sheets of a run are its pages, measured
// at 1200 dpi and written by a writer of pages of positioned texts. The file
// appears whole, and only once finish() has run (or the object is gone) after
// every write succeeded; a run that prints nothing leaves any file of that
// name as it was.
class PdfPrintDevice : private detail::MeasuringWriterHolder, public PrintDevice {
public:
    explicit PdfPrintDevice(const QString &path);
    ~PdfPrintDevice() override;

    void setScaleMillimetres() override {}
    void setFontSize(double points) override { shaper_.setPointSize(points); }
    double textWidth(const QString &text) override { return shaper_.textWidth(text); }
    std::optional<qsizetype> fittingLength(const QString &text, double widthMm) override
    {
        return shaper_.fittingLength(text, widthMm);
    }
    void setCurrentX(double mm) override { x_ = mm; }
    void setCurrentY(double mm) override { y_ = mm; }
    void printText(const QString &text) override;
    void setPageHeightTwips(double twips) override;
    void setPageWidthTwips(double twips) override;
    double pageHeightTwips() override { return pageHeightTwips_; }
    void endDocument() override;
    // A file is no print job: its pages need no name.
    void setDocumentName(const QString &) override {}
    void finish() override;
    bool failed() const override;
    QString outputFile() const override { return output_.path(); }
    double longestPageTwips() const override;
    bool drawPages(const std::function<bool(QPagedPaintDevice &)> &draw) override;

private:
    bool openDocument();
    void applyPageSize(const QSizeF &mm);

    detail::PdfOutput output_;
    TextShaper shaper_;
    std::unique_ptr<PdfSheetWriter> sheets_;
    std::unique_ptr<QPdfWriter> pages_; // pages of their own (the list report)
    QSizeF requestedMm_;                // the sheet size asked for
    QSizeF pageMm_;                     // the size the next page takes
    double pageHeightTwips_ = 0;
    bool documentOpen_ = false;
    double x_ = 0;
    double y_ = 0;
    bool failed_ = false;
};
