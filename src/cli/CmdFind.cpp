// assegni-cli find: the list lookup's search, one line per list found.

#include "cli/CliCommon.h"

#include "archive/ArchiveConnection.h"
#include "lookup/Lookup.h"
#include "shell/AppState.h"
#include "shell/Texts.h"

using namespace Qt::StringLiterals;

namespace Cli {

// Searches an archive's lists by an optional root and writes a line for each one found. Arguments
// are read by position, so --archive must come first; a failed search or one that finds nothing
// ends in Stopped with a message.
QString findUsage()
{
    return u"  assegni-cli find --archive A [ROOT]"_s;
}

int runFind(const QStringList &args, CliPrompt &)
{
    if ((args.size() != 2 && args.size() != 3) || args[0] != u"--archive")
        return usage();
    if (!useArchive(args[1]))
        return Stopped;
    Lookup::Query query;
    query.archivePath = AppState::databasePath;
    query.table = Archive::ListTable;
    // The order matters: the output loop takes Indice as value 0 and Descrizione as value 1.
    query.fields = {u"Indice"_s, u"Descrizione"_s};
    // Without ROOT there is no third argument, and value(2) gives an empty string.
    query.root = args.value(2);
    const StoreResult<Lookup::Rows> found = Lookup::search(query);
    switch (found.status()) {
    case StoreStatus::Failed:
        showMessage(Texts::get(Text::RicercaImpossibile), MsgTitle::Main, MsgIcon::Critical);
        return Stopped;
    case StoreStatus::NotFound:
        showMessage(Texts::get(Text::NessunDatoSelezionato), MsgTitle::None, MsgIcon::None);
        return Stopped;
    case StoreStatus::Done: break;
    }
    // One line per list found.
    for (const QStringList &row : found.value())
        writeOutput(row.value(0) + u'\t' + recordField(row.value(1)));
    return Done;
}

} // namespace Cli
