// assegni-cli export: a list to a CSV file or an XLSX workbook, for the
// accounting program or a spreadsheet.

#include "cli/CliCommon.h"

#include "lists/ImportReading.h"
#include "lists/ListExport.h"
#include "shell/AppState.h"
#include "shell/FileIdentity.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

using namespace Qt::StringLiterals;

namespace Cli {

// Writes one list of an archive to a file as CSV or XLSX. The options are checked first and
// gathered into one request, together with the list code; only then is the archive selected and
// the request handed to ListExport::write. A bad option therefore ends in usage() before the
// archive is selected, and a later failure ends in Stopped.
QString exportUsage()
{
    return u"  assegni-cli export --archive A --list CODE --file OUT [--format csv|xlsx] "
           u"[--separator comma|tab|pipe|CHAR] [--encoding utf-8|windows-1252] [--no-header] [--lang it|en|es]"_s;
}

int runExport(const QStringList &args, CliPrompt &)
{
    const std::optional<Options> options =
        parseOptions(args, {u"archive"_s, u"list"_s, u"file"_s},
                     {u"format"_s, u"separator"_s, u"encoding"_s, u"lang"_s}, {u"no-header"_s});
    if (!options)
        return usage();
    ListExport::Request request;
    request.path = options->value(u"file"_s);
    // The file replaces whatever it names: never the archive it reads.
    if (request.path.isEmpty() || isSameFile(request.path, options->value(u"archive"_s)))
        return usage();
    const QString format = options->value(u"format"_s, u"csv"_s);
    // The comparison minds case: "XLSX" is refused, while a missing --format has already become
    // "csv".
    if (format != u"csv" && format != u"xlsx")
        return usage();
    request.format = format == u"xlsx" ? ListExport::Format::Xlsx : ListExport::Format::Csv;
    const QString encoding = options->value(u"encoding"_s, u"utf-8"_s);
    if (encoding != u"utf-8" && encoding != u"windows-1252")
        return usage();
    // Two names are left after the check above, so whatever is not utf-8 here is windows-1252.
    request.encoding = encoding == u"utf-8" ? ListExport::Encoding::Utf8 : ListExport::Encoding::Windows1252;
    request.header = !options->contains(u"no-header"_s);
    applyLanguage(*options);

    const std::optional<qint32> list = listCode(options->value(u"list"_s));
    if (!list)
        return Stopped;
    request.list = *list;
    request.separator = ImportReading::defaultSeparator();
    if (options->contains(u"separator"_s)) {
        // A value of one character stands for itself, so ";" gives a semicolon; an empty value or
        // the word "semicolon" matches no branch and ends in usage().
        const QString name = options->value(u"separator"_s);
        if (name == u"comma")
            request.separator = u',';
        else if (name == u"tab")
            request.separator = u'\t';
        else if (name == u"pipe")
            request.separator = u'|';
        // A quote or a line end would make the file unreadable.
        else if (name.size() == 1 && name != u"\"" && name != u"\r" && name != u"\n")
            request.separator = name[0];
        else
            return usage();
    }
    if (!useArchive(options->value(u"archive"_s)))
        return Stopped;
    const ListExport::Result result = ListExport::write(request);
    // The call answers whether to go on: false ends the command, true leads to the text about what
    // was written.
    if (!ListExport::showFailure(result, request.path))
        return Stopped;
    writeOutput(ListExport::writtenText(result));
    return Done;
}

} // namespace Cli
