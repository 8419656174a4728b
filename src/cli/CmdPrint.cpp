// assegni-cli print and mask: the check run and the alignment mask, to a PDF
// file or to a printer queue.

#include "cli/CliCommon.h"

#include "printing/CheckRun.h"
#include "printing/PreviewPrintDevice.h"
#include "printing/ui/PrinterPrintDevice.h"
#include "shell/AppState.h"
#include "shell/Texts.h"

#include <QPrinter>

using namespace Qt::StringLiterals;

namespace Cli {

QString printUsage()
{
    return u"  assegni-cli print --archive A --layout DESCRIPTION --list CODE --pdf OUT|--printer QUEUE|--preview-png DIR [--paper A4|Letter|Legal|...] [--first-sheet N] [--from N --to M] [--no-header] [--date] [--again] [--first-number N] [--lang it|en|es]"_s;
}

QString maskUsage()
{
    return u"  assegni-cli mask --archive A --layout DESCRIPTION --pdf OUT|--printer QUEUE [--paper A4|Letter|Legal|...] [--all-checks] [--lang it|en|es]"_s;
}

namespace {

enum class Job { Checks, Mask };

// The printer queue named, at the paper named or its default; null after
// the message when there is no such queue or paper.
std::unique_ptr<QPrinter> queuePrinter(const QString &queue, const QString &paper)
{
    QueuePrinter found = printerOnQueue(queue, paper);
    switch (found.problem) {
    case QueuePrinter::Problem::None: break;
    case QueuePrinter::Problem::NoSuchQueue:
        showMessage(Texts::get(921) + u' ' + queue, MsgTitle::Program, MsgIcon::Exclamation);
        break;
    case QueuePrinter::Problem::NoSuchPaper:
        showMessage(Texts::get(924) + u' ' + paper, MsgTitle::Program, MsgIcon::Exclamation);
        break;
    }
    return std::move(found.printer);
}

int print(Job job, const QStringList &args, CliPrompt &cli)
{
    const QStringList required =
        job == Job::Checks ? QStringList{u"archive"_s, u"layout"_s, u"list"_s} : QStringList{u"archive"_s, u"layout"_s};
    QStringList optional{u"pdf"_s, u"printer"_s, u"paper"_s, u"lang"_s};
    if (job == Job::Checks)
        optional << u"first-sheet"_s << u"preview-png"_s << u"from"_s << u"to"_s << u"first-number"_s;
    const QStringList flags =
        job == Job::Checks ? QStringList{u"no-header"_s, u"date"_s, u"again"_s} : QStringList{u"all-checks"_s};
    const std::optional<Options> options = parseOptions(args, required, optional, flags);
    // Exactly one destination; a paper only for a printer; a reprint names
    // both its first and its last check.
    const auto destinations = [&options] {
        int n = 0;
        for (const QString &d : {u"pdf"_s, u"printer"_s, u"preview-png"_s})
            n += options->contains(d) ? 1 : 0;
        return n;
    };
    if (!options || destinations() != 1 || (options->contains(u"paper"_s) && !options->contains(u"printer"_s)) ||
        options->contains(u"from"_s) != options->contains(u"to"_s))
        return usage();
    applyLanguage(*options);

    if (!useArchive(options->value(u"archive"_s)))
        return Stopped;
    const QString layout = options->value(u"layout"_s);
    const std::optional<qint32> key = layoutKey(layout);
    if (!key)
        return Stopped;
    std::unique_ptr<QPrinter> printer;
    if (options->contains(u"printer"_s)) {
        printer = queuePrinter(options->value(u"printer"_s), options->value(u"paper"_s));
        if (!printer)
            return Stopped;
        cli.setPrinter([&printer] { return std::make_unique<PrinterPrintDevice>(printer.get()); });
    } else if (options->contains(u"pdf"_s)) {
        cli.setPdfPath(options->value(u"pdf"_s));
    }

    RunResult result;
    if (job == Job::Mask) {
        result = PrintMask(layout, *key, options->contains(u"all-checks"_s) ? MaskChecks::Sheet : MaskChecks::First);
    } else {
        CheckRunRequest request;
        request.listCode = options->value(u"list"_s);
        request.layoutText = layout;
        request.layoutKey = *key;
        request.firstSheetCount = options->value(u"first-sheet"_s);
        request.noHeaderOnFirstSheet = options->contains(u"no-header"_s);
        request.printDate = options->contains(u"date"_s);
        request.fromCheck = options->value(u"from"_s);
        request.toCheck = options->value(u"to"_s);
        request.printAgain = options->contains(u"again"_s);
        request.firstCheckNumber = options->value(u"first-number"_s);
        if (options->contains(u"preview-png"_s)) {
            const CheckPreview preview = PreviewChecks(request);
            result = preview.result;
            const QString folder = options->value(u"preview-png"_s);
            if (result.outcome == RunOutcome::Printed && !savePreviewSheets(folder, preview.sheets))
                return Stopped;
        } else {
            result = PrintChecks(request);
        }
    }
    // A script must tell a run in which a check did not print whole.
    return result.outcome == RunOutcome::Printed && result.checksNotWhole == 0 ? Done : Stopped;
}

} // namespace

int runPrint(const QStringList &args, CliPrompt &cli)
{
    return print(Job::Checks, args, cli);
}

int runMask(const QStringList &args, CliPrompt &cli)
{
    return print(Job::Mask, args, cli);
}

} // namespace Cli
