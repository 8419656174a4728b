// assegni-cli print and mask: the check run and the alignment mask, to a PDF
// file or to a printer queue.

#include "cli/CliCommon.h"

#include "printing/CheckRun.h"
#include "printing/MaskScan.h"
#include "printing/PreviewPrintDevice.h"
#include "printing/ui/PrinterPrintDevice.h"
#include "shell/AppState.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"
#include "shell/WriteGuard.h"

#include <QPrinter>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace Cli {

// Prints checks or the alignment mask of a layout, or checks a scan of a printed mask. Both
// commands share print(), which accepts different options for each Job, refuses bad combinations,
// then selects the archive and looks up the layout's key. A scan goes off to checkMask at that
// point. Otherwise the printer or the PDF path is set on the prompt object before the run starts,
// since the calls that print are not given a destination themselves. The run's result decides
// between Done and Stopped.
QString printUsage()
{
    return u"  assegni-cli print --archive A --layout DESCRIPTION --list CODE --pdf OUT|--printer QUEUE|--preview-png DIR [--paper A4|Letter|Legal|...] [--first-sheet N] [--from N --to M] [--no-header] [--date] [--again] [--first-number N] [--lang it|en|es]"_s;
}

QString maskUsage()
{
    return u"  assegni-cli mask --archive A --layout DESCRIPTION --pdf OUT|--printer QUEUE [--paper "
           u"A4|Letter|Legal|...] [--all-checks] [--lang it|en|es]\n"
           u"  assegni-cli mask --scan FILE --archive A --layout DESCRIPTION [--printer QUEUE [--paper A4|Letter|Legal|...]] [--all-checks] [--picture OUT.png] [--lang it|en|es]"_s;
}

namespace {

enum class Job { Checks, Mask };

// The mask's scan checked: one line a field, then the summary in words; a
// field off or missing fails the command, so that a script can tell.
int checkMask(const Options &options, qint32 key)
{
    // Without --printer they stay at 0, 0, as for a page that begins at the paper's corner.
    QPointF margins;
    if (options.contains(u"printer"_s)) {
        const std::unique_ptr<QPrinter> printer = queuePrinter(options.value(u"printer"_s), options.value(u"paper"_s));
        if (!printer)
            return Stopped;
        margins = PrinterPrintDevice(printer.get()).marginsMm();
    }
    const MaskChecks checks = options.contains(u"all-checks"_s) ? MaskChecks::Sheet : MaskChecks::First;
    const std::optional<MaskScan::Check> found =
        MaskScan::checkLayout(ScanAlignment::readScan(options.value(u"scan"_s)), key, checks, margins);
    if (!found)
        return Stopped;
    QStringList lines;
    for (const MaskScan::FieldCheck &field : found->fields)
        lines.append(MaskScan::fieldLine(field));
    writeOutput(lines.join(u'\n'));
    if (options.contains(u"picture"_s)) {
        const QString path = options.value(u"picture"_s);
        if (!WriteGuard::mayWrite(path))
            return Stopped;
        // Whole or not at all.
        QSaveFile file(path);
        const QImage drawn = MaskScan::drawingForLayout(*found, key, PreviewPrintDevice::Dpi);
        // The order counts: save needs the open file, and commit is reached only after the picture
        // was saved. If an earlier step fails, commit is skipped and a file already at that path
        // stays as it was.
        if (!file.open(QIODevice::WriteOnly) || !drawn.save(&file, "png") || !file.commit()) {
            showMessage(Texts::get(Text::AnteprimaNonScritta) + u" <"_s + path + u">"_s, MsgTitle::Main,
                        MsgIcon::Exclamation);
            return Stopped;
        }
    }
    // A count of 0 gives the information icon and Done; 1 or more gives the exclamation icon and
    // Stopped.
    showMessage(MaskScan::summary(*found), MsgTitle::Program,
                found->offCount() ? MsgIcon::Exclamation : MsgIcon::Information);
    return found->offCount() ? Stopped : Done;
}

int print(Job job, const QStringList &args, CliPrompt &cli)
{
    const QStringList required =
        job == Job::Checks ? QStringList{u"archive"_s, u"layout"_s, u"list"_s} : QStringList{u"archive"_s, u"layout"_s};
    // The options both jobs take. Those added below belong to one job, so --scan is not in the
    // list for checks, nor --from in the one for a mask.
    QStringList optional{u"pdf"_s, u"printer"_s, u"paper"_s, u"lang"_s};
    if (job == Job::Checks)
        optional << u"first-sheet"_s << u"preview-png"_s << u"from"_s << u"to"_s << u"first-number"_s;
    else
        optional << u"scan"_s << u"picture"_s;
    const QStringList flags =
        job == Job::Checks ? QStringList{u"no-header"_s, u"date"_s, u"again"_s} : QStringList{u"all-checks"_s};
    const std::optional<Options> options = parseOptions(args, required, optional, flags);
    // Exactly one destination; a paper only for a printer; a reprint names
    // both its first and its last check.
    const auto destinations = [&options] {
        // With --pdf and --printer together n is 2, with none of the three it is 0; the test below
        // wants exactly 1.
        int n = 0;
        for (const QString &d : {u"pdf"_s, u"printer"_s, u"preview-png"_s})
            n += options->contains(d) ? 1 : 0;
        return n;
    };
    // A mask's scan is checked against a printer's margins or none, and
    // its picture goes with a scan only.
    const bool scan = options && options->contains(u"scan"_s);
    // The options must be tested first, because destinations() and the later tests read through
    // them. With --scan a --printer is optional and --pdf is refused; without it one destination
    // is needed. The last test refuses --from without --to and the reverse.
    if (!options || (scan ? options->contains(u"pdf"_s) : destinations() != 1) ||
        (options->contains(u"picture"_s) && !scan) ||
        (options->contains(u"paper"_s) && !options->contains(u"printer"_s)) ||
        options->contains(u"from"_s) != options->contains(u"to"_s))
        return usage();
    applyLanguage(*options);

    if (!useArchive(options->value(u"archive"_s)))
        return Stopped;
    const QString layout = options->value(u"layout"_s);
    const std::optional<qint32> key = layoutKey(layout);
    if (!key)
        return Stopped;
    if (scan)
        return checkMask(*options, *key);
    // Declared outside the branch because the function given to setPrinter refers to this variable
    // and makes its devices from it: the printer must still be there when the run below asks for
    // one.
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
        result = printMask(layout, *key, options->contains(u"all-checks"_s) ? MaskChecks::Sheet : MaskChecks::First);
    } else {
        CheckRunRequest request;
        // The list code, the sheet count and the check numbers go in as the text typed; they are
        // not converted or checked here.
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
            const CheckPreview preview = previewChecks(request);
            result = preview.result;
            const QString folder = options->value(u"preview-png"_s);
            // Sheets are saved only after a run that ended in Printed. Other outcomes skip the
            // folder and reach the last line, which turns them into Stopped.
            if (result.outcome == RunOutcome::Printed && !savePreviewSheets(folder, preview.sheets))
                return Stopped;
        } else {
            result = printChecks(request);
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
