#include "printing/ui/PrinterPrintDevice.h"

#include "printing/PrinterAlignment.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace {

// The print engine's list of CUPS options, name and value after one another
// (the key Qt's CUPS engine reads them under).
const auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Sets one CUPS option of the printer's next jobs, keeping the others the
// dialog set (page set, job hold, banners...).
void setCupsOption(QPrinter &printer, const QString &name, const QString &value)
{
    QStringList options = printer.printEngine()->property(CupsOptionsKey).toStringList();
    // Name and value pairs: a handful of options.
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        if (options[i] == name) {
            options[i + 1] = value;
            printer.printEngine()->setProperty(CupsOptionsKey, options);
            return;
        }
    }
    options << name << value;
    printer.printEngine()->setProperty(CupsOptionsKey, options);
}

QSizeF millimetres(const QPageSize &size)
{
    return size.isValid() ? size.size(QPageSize::Millimeter) : QSizeF();
}

} // namespace

PrinterPaper PrinterPrintDevice::paperOf(const QPrinter &printer)
{
    const QPrinterInfo info(printer);
    PrinterPaper paper;
    paper.chosen = printer.pageLayout().pageSize();
    paper.takesCustomSizes = info.supportsCustomPageSizes();
    if (paper.takesCustomSizes) {
        paper.smallestMm = millimetres(info.minimumPhysicalPageSize());
        paper.largestMm = millimetres(info.maximumPhysicalPageSize());
        // Drivers often leave the largest custom size unsaid (0 x 0): then the
        // largest of the sizes the printer lists is what it surely takes.
        if (paper.largestMm.isEmpty()) {
            const QList<QPageSize> listed = info.supportedPageSizes();
            for (const QPageSize &size : listed) {
                const QSizeF mm = millimetres(size);
                if (mm.width() * mm.height() > paper.largestMm.width() * paper.largestMm.height())
                    paper.largestMm = mm;
            }
        }
    }
    return paper;
}

PrinterPrintDevice::PrinterPrintDevice(QPrinter *printer)
    : PaintPrintDevice(printer, paperOf(*printer))
    , printer_(printer)
    , chosenLayout_(printer->pageLayout())
{
    // 1:1: a check fitted to the paper would miss every pre-printed field.
    setCupsOption(*printer_, u"print-scaling"_s, u"none"_s);
    setOffsetMm(PrinterAlignment::correctionMm(PrinterAlignment::measured(printer_->printerName())));
}

QString PrinterPrintDevice::printerName() const
{
    return printer_->printerName();
}

QPointF PrinterPrintDevice::marginsMm() const
{
    return printer_->pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
}

PrinterPrintDevice::~PrinterPrintDevice()
{
    finish();
    // The next dialog shows the paper the user chose, not this run's sheet.
    printer_->setPageLayout(chosenLayout_);
}

bool PrinterPrintDevice::beginOutput()
{
    printer_->setDocName(documentName());
    return true;
}

QueuePrinter printerOnQueue(const QString &queue, const QString &paperName)
{
    QueuePrinter result;
    const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
    if (queue.isEmpty() || info.isNull()) {
        result.problem = QueuePrinter::Problem::NoSuchQueue;
        return result;
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    QPageSize paper = info.defaultPageSize();
    if (!paperName.isEmpty()) {
        paper = QPageSize();
        const QList<QPageSize> listed = info.supportedPageSizes();
        // The printer's own list: a few dozen sizes at most.
        for (const QPageSize &size : listed) {
            if (size.key().compare(paperName, Qt::CaseInsensitive) == 0 ||
                size.name().compare(paperName, Qt::CaseInsensitive) == 0) {
                paper = size;
                break;
            }
        }
        if (!paper.isValid()) {
            result.problem = QueuePrinter::Problem::NoSuchPaper;
            return result;
        }
    }
    if (paper.isValid())
        printer->setPageSize(paper);
    result.printer = std::move(printer);
    return result;
}
