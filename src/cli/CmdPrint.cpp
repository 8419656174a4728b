// assegni-cli print and mask: the check run and the alignment mask to PDF.

#include "cli/CliCommon.h"

#include "printing/CheckRun.h"
#include "shell/AppState.h"
#include "shell/FileIdentity.h"

using namespace Qt::StringLiterals;

namespace Cli {

QString printUsage()
{
    return u"  assegni-cli print --archive A --layout DESCRIPTION --list CODE --pdf OUT [--first-sheet N] [--no-header] [--date] [--lang it|en|es]"_s;
}

QString maskUsage()
{
    return u"  assegni-cli mask --archive A --layout DESCRIPTION --pdf OUT [--lang it|en|es]"_s;
}

namespace {

enum class Job { Checks, Mask };

int print(Job job, const QStringList &args, CliPrompt &cli)
{
    const QStringList required = job == Job::Checks ? QStringList{u"archive"_s, u"layout"_s, u"list"_s, u"pdf"_s}
                                                    : QStringList{u"archive"_s, u"layout"_s, u"pdf"_s};
    const QStringList optional = job == Job::Checks ? QStringList{u"first-sheet"_s, u"lang"_s} : QStringList{u"lang"_s};
    const QStringList flags = job == Job::Checks ? QStringList{u"no-header"_s, u"date"_s} : QStringList{};
    const std::optional<Options> options = parseOptions(args, required, optional, flags);
    if (!options)
        return usage();
    // The PDF replaces whatever file it names: never the archive it reads,
    // however the path reaches it (another spelling, a link).
    if (isSameFile(options->value(u"pdf"_s), options->value(u"archive"_s)))
        return usage();
    if (options->contains(u"lang"_s))
        AppState::linguaCorrente = *languageNamed(options->value(u"lang"_s));

    if (!useArchive(options->value(u"archive"_s)))
        return Stopped;
    const QString layout = options->value(u"layout"_s);
    const std::optional<qint32> key = layoutKey(layout);
    if (!key)
        return Stopped;
    cli.setPdfPath(options->value(u"pdf"_s));

    RunResult result;
    if (job == Job::Mask) {
        result = PrintMask(layout, *key);
    } else {
        CheckRunRequest request;
        request.listCode = options->value(u"list"_s);
        request.layoutText = layout;
        request.layoutKey = *key;
        request.firstSheetCount = options->value(u"first-sheet"_s);
        request.noHeaderOnFirstSheet = options->contains(u"no-header"_s);
        request.printDate = options->contains(u"date"_s);
        result = PrintChecks(request);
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
