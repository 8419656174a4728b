#include "printing/PdfPrintDevice.h"

namespace detail {

PdfWriterHolder::PdfWriterHolder(const QString &path)
    : writer(std::make_unique<QPdfWriter>(path))
{
    writer->setResolution(1200);
    writer->setCreator(QStringLiteral("Assegni"));
}

} // namespace detail

PdfPrintDevice::PdfPrintDevice(const QString &path)
    : detail::PdfWriterHolder(path)
    , PaintPrintDevice(writer.get(), SheetMode::SheetPerPage)
{}
