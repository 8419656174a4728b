// assegni-cli align: the calibration page to a file or a printer queue, and
// the printer's errors measured from a scan of it.

#include "cli/CliCommon.h"

#include "printing/PrinterAlignment.h"
#include "printing/ScanAlignment.h"
#include "printing/ui/PrinterPrintDevice.h"
#include "shell/Texts.h"

#include <QPrinter>

using namespace Qt::StringLiterals;

namespace Cli {

QString alignUsage()
{
    return u"  assegni-cli align --pdf OUT|--printer QUEUE [--paper A4|Letter|Legal|...] [--lang it|en|es]\n"
           u"  assegni-cli align --scan FILE [--printer QUEUE [--paper A4|Letter|Legal|...]] [--lang it|en|es]"_s;
}

namespace {

int printPage(const Options &options)
{
    if (options.contains(u"pdf"_s)) {
        if (PrinterAlignment::writeCalibrationPdf(options.value(u"pdf"_s), Texts::get(Text::AllineamentoStampante)))
            return Done;
        showMessage(Texts::get(Text::ErroreAccessoDati), MsgTitle::None, MsgIcon::Exclamation);
        return Stopped;
    }
    const std::unique_ptr<QPrinter> printer = queuePrinter(options.value(u"printer"_s), options.value(u"paper"_s));
    if (!printer)
        return Stopped;
    PrinterPrintDevice device(printer.get());
    device.setDocumentName(u"Assegni - "_s + Texts::get(Text::AllineamentoStampante));
    const bool printed =
        PrinterAlignment::printCalibrationPage(device, device.marginsMm(), Texts::get(Text::AllineamentoStampante));
    device.finish();
    if (!printed || device.failed()) {
        showMessage(Texts::get(Text::ErroreAccessoDati), MsgTitle::None, MsgIcon::Exclamation);
        return Stopped;
    }
    return Done;
}

int measureScan(const Options &options)
{
    // The page was printed where this queue's printable area begins; a page
    // from `--pdf`, printed at its size, begins at the paper's corner.
    QPointF margins;
    std::unique_ptr<QPrinter> printer;
    if (options.contains(u"printer"_s)) {
        printer = queuePrinter(options.value(u"printer"_s), options.value(u"paper"_s));
        if (!printer)
            return Stopped;
        margins = PrinterPrintDevice(printer.get()).marginsMm();
    }
    const ScanAlignment::ScanResult read = ScanAlignment::readScan(options.value(u"scan"_s));
    if (!read.scan) {
        showMessage(read.problem, MsgTitle::Program, MsgIcon::Exclamation);
        return Stopped;
    }
    const ScanAlignment::Finding found = ScanAlignment::measure(*read.scan, margins);
    if (!found.measure) {
        showMessage(found.problem, MsgTitle::Program, MsgIcon::Exclamation);
        return Stopped;
    }
    writeOutput(ScanAlignment::measureLine(*found.measure));
    for (const QString &remark : ScanAlignment::remarks(*found.measure))
        showMessage(remark, MsgTitle::Program, MsgIcon::Exclamation);
    if (!printer)
        return Done;
    const std::optional<QPoint> tenths = ScanAlignment::proposedTenths(*found.measure);
    if (!tenths)
        return Stopped;
    if (!PrinterAlignment::store(printer->printerName(), *tenths)) {
        showMessage(Texts::get(Text::ErroreAccessoDati), MsgTitle::None, MsgIcon::Exclamation);
        return Stopped;
    }
    return Done;
}

} // namespace

int runAlign(const QStringList &args, CliPrompt &)
{
    const std::optional<Options> options =
        parseOptions(args, {}, {u"pdf"_s, u"printer"_s, u"paper"_s, u"scan"_s, u"lang"_s}, {});
    if (!options)
        return usage();
    const bool scan = options->contains(u"scan"_s);
    const bool pdf = options->contains(u"pdf"_s);
    const bool queue = options->contains(u"printer"_s);
    // The page goes to one place; a scan is measured for a queue or for none;
    // a paper only for a queue.
    if ((scan ? pdf : pdf == queue) || (options->contains(u"paper"_s) && !queue))
        return usage();
    applyLanguage(*options);
    return scan ? measureScan(*options) : printPage(*options);
}

} // namespace Cli
