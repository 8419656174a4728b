#include "printing/PdfPrintDevice.h"

#include "shell/WriteGuard.h"

#include <QFileInfo>

namespace detail {

PdfOutput::PdfOutput(const QString &path)
    : path_(path)
{}

PdfOutput::~PdfOutput()
{
    // Never committed: the temporary file goes with the QSaveFile.
    if (isOpen())
        QIODevice::close();
}

QFileDevice *PdfOutput::file() const
{
    if (saved_)
        return saved_.get();
    return direct_.get();
}

bool PdfOutput::begin()
{
    // Callers say why before they get here; this keeps every way in shut.
    if (WriteGuard::check(path_) != WriteGuard::Verdict::Allowed) {
        failed_ = true;
        return false;
    }
    const QFileInfo target(path_);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        direct_ = std::make_unique<QFile>(path_);
        failed_ = !direct_->open(QIODevice::WriteOnly);
    } else {
        // No direct-write fallback: a file that cannot be replaced whole is
        // not written at all.
        saved_ = std::make_unique<QSaveFile>(path_);
        failed_ = !saved_->open(QIODevice::WriteOnly);
    }
    return !failed_ && QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 PdfOutput::writeData(const char *data, qint64 len)
{
    QFileDevice *out = file();
    const qint64 written = failed_ || !out ? -1 : out->write(data, len);
    if (written != len)
        failed_ = true;
    return written;
}

bool PdfOutput::commit()
{
    if (!isOpen())
        return !failed_;
    QIODevice::close();
    // The last buffered bytes are written here: their failure counts too.
    if (!file()->flush())
        failed_ = true;
    if (saved_) {
        if (failed_)
            saved_->cancelWriting();
        if (!saved_->commit())
            failed_ = true;
    } else {
        direct_->close();
        if (direct_->error() != QFileDevice::NoError)
            failed_ = true;
    }
    return !failed_;
}

void PdfOutput::discard()
{
    if (!isOpen())
        return;
    QIODevice::close();
    if (saved_) {
        saved_->cancelWriting();
        saved_->commit(); // removes the temporary file
    } else {
        direct_->close();
    }
}

PdfWriterHolder::PdfWriterHolder(const QString &path)
    : output(path)
    , writer(std::make_unique<QPdfWriter>(&output))
{
    writer->setResolution(1200);
    writer->setCreator(QStringLiteral("Assegni"));
}

} // namespace detail

PdfPrintDevice::PdfPrintDevice(const QString &path)
    : detail::PdfWriterHolder(path)
    , PaintPrintDevice(writer.get(), SheetMode::SheetPerPage)
{}

PdfPrintDevice::~PdfPrintDevice()
{
    finish();
}

bool PdfPrintDevice::beginOutput()
{
    return output.begin();
}

void PdfPrintDevice::finish()
{
    PaintPrintDevice::finish();
    if (PaintPrintDevice::failed())
        output.discard();
    else
        output.commit();
}

bool PdfPrintDevice::failed() const
{
    return PaintPrintDevice::failed() || output.failed();
}
