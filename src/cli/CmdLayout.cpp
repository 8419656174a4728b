// assegni-cli layout: the layouts of an archive listed and shown, and a layout
// with its scan written to a file and read into another archive.

#include "cli/CliCommon.h"

#include "archive/ArchiveConnection.h"
#include "layouts/LayoutFile.h"
#include "layouts/LayoutStore.h"
#include "shell/AppState.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace Cli {

// Lists, shows, exports or imports the layouts of an archive, one action per call. The first
// argument picks the action and with it the options that are required; then the language and the
// archive are set, and one branch does the work through LayoutStore or LayoutFile. The LayoutFile
// calls are given no archive, so useArchive has to succeed before a branch runs.
QString layoutUsage()
{
    return u"  assegni-cli layout list --archive A\n"
           "  assegni-cli layout show --archive A --layout DESCRIPTION\n"
           "  assegni-cli layout export --archive A --layout DESCRIPTION --file OUT.json [--lang it|en|es]\n"
           "  assegni-cli layout import --archive A --file IN.json [--description D] [--lang it|en|es]"_s;
}

int runLayout(const QStringList &args, CliPrompt &)
{
    const QString action = args.value(0);
    QStringList required{u"archive"_s};
    QStringList optional{u"lang"_s};
    // The required options grow with the action: show ends with archive and layout, import with
    // archive and file, export with all three.
    if (action == u"show" || action == u"export")
        required.append(u"layout"_s);
    if (action == u"export" || action == u"import")
        required.append(u"file"_s);
    // The else belongs to this test, so an unknown action, or none at all, is turned away here
    // before its options are parsed.
    if (action == u"import")
        optional.append(u"description"_s);
    else if (action != u"list" && action != u"show" && action != u"export")
        return usage();
    const std::optional<Options> options = parseOptions(args.mid(1), required, optional, {});
    if (!options)
        return usage();
    applyLanguage(*options);
    if (!useArchive(options->value(u"archive"_s)))
        return Stopped;

    if (action == u"list") {
        ArchiveConnection archive(AppState::databasePath);
        const StoreResult<QStringList> descriptions = LayoutStore::descriptions(archive);
        if (!descriptions.isDone()) {
            showMessage(Texts::get(Text::RicercaImpossibile), MsgTitle::Main, MsgIcon::Critical);
            return Stopped;
        }
        for (const QString &d : descriptions.value())
            writeOutput(d);
        return Done;
    }
    if (action == u"show") {
        const std::optional<LayoutFile::Contents> contents = LayoutFile::loadLayout(options->value(u"layout"_s));
        if (!contents)
            return Stopped;
        // The bytes go to stdout as write returns them, and fputs adds no line end. The temporary
        // array lives until the call is over, so its pointer stays valid throughout.
        std::fputs(LayoutFile::write(*contents, false).constData(), stdout);
        return Done;
    }
    if (action == u"export") {
        if (!LayoutFile::exportLayout(options->value(u"layout"_s), options->value(u"file"_s)))
            return Stopped;
        writeOutput(Texts::get(Text::ModuloEsportato) + u' ' + options->value(u"layout"_s).trimmed());
        return Done;
    }
    const std::optional<QString> stored =
        LayoutFile::importLayout(options->value(u"file"_s), options->value(u"description"_s));
    if (!stored)
        return Stopped;
    // The description written comes from importLayout's answer, not from the option, which may be
    // absent.
    writeOutput(Texts::get(Text::ModuloImportato) + u' ' + *stored);
    return Done;
}

} // namespace Cli
