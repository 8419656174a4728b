// assegni-cli create: a new archive file with the three tables.

#include "cli/CliCommon.h"

#include "archive/ArchiveSetup.h"
#include "shell/ArchiveLocation.h"
#include "shell/Texts.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Cli {

QString createUsage()
{
    return u"  assegni-cli create ARCHIVE"_s;
}

int runCreate(const QStringList &args, CliPrompt &)
{
    if (args.size() != 1)
        return usage();
    const QString &path = args[0];
    // A server's database exists already: its three tables are made in it,
    // and any of them that is there is kept (nobody is there to say Yes).
    if (ArchiveLocation::isServer(path))
        return ArchiveSetup::makeServerTables(path) == ArchiveSetup::ServerTables::Made ? Done : Stopped;
    if (QFileInfo::exists(path)) {
        // The create command's own question; nobody is there to say Yes.
        showMessage(Texts::get(Text::IlDatabase) + u' ' + path + u'\n' + Texts::get(Text::GiaEsistenteSovrascrivere),
                    MsgTitle::Program, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo);
        return Stopped;
    }
    return ArchiveSetup::makeArchiveFile(path) ? Done : Stopped;
}

} // namespace Cli
