// assegni-cli report: the report of a list to PDF, as the preview shows it.

#include "cli/CliCommon.h"

#include "lists/ListReport.h"
#include "printing/PdfPrintDevice.h"
#include "shell/AppState.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

using namespace Qt::StringLiterals;

namespace Cli {

QString reportUsage()
{
    return u"  assegni-cli report --archive A --list CODE --pdf OUT [--lang it|en|es]"_s;
}

int runReport(const QStringList &args, CliPrompt &)
{
    const std::optional<Options> options = parseOptions(args, {u"archive"_s, u"list"_s, u"pdf"_s}, {u"lang"_s}, {});
    if (!options)
        return usage();
    if (options->contains(u"lang"_s))
        AppState::linguaCorrente = *languageNamed(options->value(u"lang"_s));

    const std::optional<qint32> list = ListReport::listCode(options->value(u"list"_s));
    if (!list) {
        showMessage(Texts::get(Text::CodiceInesistente), MsgTitle::Program, MsgIcon::Critical);
        return Stopped;
    }
    if (!useArchive(options->value(u"archive"_s)))
        return Stopped;
    const std::optional<ListReport> report = ListReport::prepare(*list);
    if (!report)
        return Stopped;
    // The file appears whole or not at all.
    PdfPrintDevice pdf(options->value(u"pdf"_s));
    return report->printOn(pdf) ? Done : Stopped;
}

} // namespace Cli
