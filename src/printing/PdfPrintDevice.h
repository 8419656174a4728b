#pragma once

#include "printing/PaintPrintDevice.h"

#include <QPdfWriter>
#include <memory>

namespace detail {
struct PdfWriterHolder {
    explicit PdfWriterHolder(const QString &path);
    std::unique_ptr<QPdfWriter> writer;
};
} // namespace detail

// A print device on a PDF file: the sheets of a run are its pages, at 1200 dpi.
// The file is complete once finish() has run or the object is gone.
class PdfPrintDevice : private detail::PdfWriterHolder, public PaintPrintDevice {
public:
    explicit PdfPrintDevice(const QString &path);
};
