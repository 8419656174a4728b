// assegni-cli list: the list catalogue (new, rename, copy, delete) and a
// list's checks, for scripts; the same operations and messages as the windows.

#include "cli/CliCommon.h"

#include "lists/EntryTexts.h"
#include "lists/ListOperations.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

using namespace Qt::StringLiterals;

namespace Cli {

QString listUsage()
{
    return u"  assegni-cli list new --archive A --description D [--lang it|en|es]\n"
           "  assegni-cli list rename --archive A --list CODE --description D [--lang it|en|es]\n"
           "  assegni-cli list copy --archive A --list CODE --description D [--lang it|en|es]\n"
           "  assegni-cli list delete --archive A --list CODE [--lang it|en|es]\n"
           "  assegni-cli list show --archive A --list CODE [--lang it|en|es]"_s;
}

namespace {

int show(qint32 code)
{
    const std::optional<ListOperations::Contents> list = ListOperations::readList(code);
    if (!list)
        return Stopped;
    // One line per check, in order. A row that cannot be read has no line
    // (its values are not a record): the readable ones are written, and the
    // message names it, for a script to learn the list is not whole.
    for (const EntryRecord &e : list->entries)
        writeOutput(checkLine(e));
    if (!list->unreadable.isEmpty()) {
        showMessage(EntryTexts::unreadableText(code, list->unreadable), MsgTitle::Program, MsgIcon::Exclamation);
        return Stopped;
    }
    return Done;
}

int doneWith(const ListOperations::Result &result, bool printCode)
{
    if (result.outcome != ListOperations::Outcome::Done)
        return Stopped;
    if (printCode)
        writeOutput(QString::number(result.code));
    return Done;
}

} // namespace

int runList(const QStringList &args, CliPrompt &)
{
    const QString action = args.value(0);
    QStringList required{u"archive"_s};
    if (action != u"new")
        required.append(u"list"_s);
    if (action == u"new" || action == u"rename" || action == u"copy")
        required.append(u"description"_s);
    else if (action != u"delete" && action != u"show")
        return usage();
    const std::optional<Options> options = parseOptions(args.mid(1), required, {u"lang"_s}, {});
    if (!options)
        return usage();
    applyLanguage(*options);
    if (!useArchive(options->value(u"archive"_s)))
        return Stopped;
    const QString description = options->value(u"description"_s);
    if (action == u"new")
        return doneWith(ListOperations::createList(description), true);

    const std::optional<qint32> code = listCode(options->value(u"list"_s));
    if (!code)
        return Stopped;
    if (action == u"rename") {
        // As the window does: a list that is not there is said so before anything else.
        if (!ListOperations::descriptionToRename(*code))
            return Stopped;
        return doneWith(ListOperations::renameList(*code, description), false);
    }
    if (action == u"copy")
        return doneWith(ListOperations::copyList(*code, description), true);
    if (action == u"delete") {
        // A script must learn that the list it named was not there.
        const ListOperations::Result deleted = ListOperations::deleteList(*code);
        if (deleted.outcome == ListOperations::Outcome::NotFound)
            ListOperations::showListNotFound(*code);
        return doneWith(deleted, false);
    }
    return show(*code);
}

} // namespace Cli
