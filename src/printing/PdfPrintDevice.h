#pragma once

#include "printing/PaintPrintDevice.h"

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

struct PdfWriterHolder {
    explicit PdfWriterHolder(const QString &path);
    PdfOutput output; // outlives the writer
    std::unique_ptr<QPdfWriter> writer;
};

} // namespace detail

// A print device on a PDF file: the sheets of a run are its pages, at 1200 dpi.
// The file appears whole, and only once finish() has run (or the object is
// gone) after every write succeeded; a run that prints nothing leaves any
// file of that name as it was.
class PdfPrintDevice : private detail::PdfWriterHolder, public PaintPrintDevice {
public:
    explicit PdfPrintDevice(const QString &path);
    ~PdfPrintDevice() override;

    void finish() override;
    bool failed() const override;
    QString outputFile() const override { return output.path(); }

protected:
    bool beginOutput() override;
};
