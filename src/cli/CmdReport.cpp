// assegni-cli report: the report of a list to PDF, as the preview shows it.

#include "cli/CliCommon.h"

#include "lists/ListReport.h"
#include "shell/AppState.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

#include <QPdfWriter>
#include <QSaveFile>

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
    // The PDF is written over whatever file it names: never over the archive it reads.
    if (pdfIsArchive(*options))
        return usage();
    if (options->contains(u"lang"_s))
        AppState::linguaCorrente = *languageNamed(options->value(u"lang"_s));

    const std::optional<qint32> list = ListReport::listCode(options->value(u"list"_s));
    if (!list) {
        showMessage(Texts::get(13), MsgTitle::Program, MsgIcon::Critical);
        return Stopped;
    }
    if (!useArchive(options->value(u"archive"_s)))
        return Stopped;
    const std::optional<ListReport> report = ListReport::prepare(*list);
    if (!report)
        return Stopped;

    // The file appears whole or not at all.
    QSaveFile file(options->value(u"pdf"_s));
    if (!file.open(QIODevice::WriteOnly)) {
        ListReport::showPrintFailure();
        return Stopped;
    }
    {
        QPdfWriter writer(&file);
        ListReport::setUpPdf(writer);
        if (!report->print(writer))
            return Stopped;
    }
    if (!file.commit()) {
        ListReport::showPrintFailure();
        return Stopped;
    }
    return Done;
}

} // namespace Cli
