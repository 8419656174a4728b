// assegni-cli create: a new archive file with the three tables.

#include "cli/CliCommon.h"

#include "archive/ArchiveConnection.h"
#include "archive/Schema.h"
#include "shell/Texts.h"

#include <QFile>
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
    if (QFileInfo::exists(path)) {
        // The create command's own question; nobody is there to say Yes.
        showMessage(Texts::get(800) + u' ' + path + u'\n' + Texts::get(801), 39, MsgIcon::Exclamation,
                    MsgButtons::YesNoDefaultNo);
        return Stopped;
    }
    bool made = false;
    {
        ArchiveConnection archive(path, ArchiveConnection::Mode::Create);
        if (!archive.isOpen()) {
            showMessage(Texts::get(900) + u" <"_s + path + u'>', 31, MsgIcon::Critical);
            return Stopped;
        }
        made = CreateLayoutTable(archive) && CreateListTable(archive) && CreateEntryTable(archive);
    }
    if (!made) {
        // The file is ours and half made: nothing of the user's is lost with it.
        QFile::remove(path);
        showMessage(Texts::get(844) + u" <"_s + path + u'>', 31, MsgIcon::Critical);
        return Stopped;
    }
    return Done;
}

} // namespace Cli
