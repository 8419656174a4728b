#include "cli/CliCommon.h"

#include "archive/ArchiveConnection.h"
#include "archive/Schema.h"
#include "layouts/LayoutStore.h"
#include "shell/AppState.h"
#include "shell/Texts.h"

#include <QFileInfo>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace Cli {

QString usageText()
{
    QString text = Texts::get(960);
    for (const Command &command : commands())
        text += u'\n' + command.usageLines();
    return text;
}

int usage()
{
    CliPrompt::writeError(usageText());
    return BadUsage;
}

std::optional<qint16> languageNamed(const QString &name)
{
    if (name == u"it")
        return AppState::Italian;
    if (name == u"en")
        return AppState::English;
    if (name == u"es")
        return AppState::Spanish;
    return std::nullopt;
}

std::optional<Options> parseOptions(const QStringList &args, const QStringList &required, const QStringList &optional,
                                    const QStringList &flags)
{
    Options out;
    // One pass over the arguments; the lists of names hold a handful each.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (!args[i].startsWith(u"--"))
            return std::nullopt;
        const QString name = args[i].mid(2);
        if (out.contains(name))
            return std::nullopt;
        if (flags.contains(name)) {
            out.insert(name, QString());
        } else if ((required.contains(name) || optional.contains(name)) && i + 1 < args.size()) {
            out.insert(name, args[++i]);
        } else {
            return std::nullopt;
        }
    }
    for (const QString &name : required)
        if (!out.contains(name))
            return std::nullopt;
    if (out.contains(u"lang"_s) && !languageNamed(out.value(u"lang"_s)))
        return std::nullopt;
    return out;
}

bool pdfIsArchive(const Options &options)
{
    const QFileInfo pdfFile(options.value(u"pdf"_s));
    return pdfFile.exists() &&
           pdfFile.canonicalFilePath() == QFileInfo(options.value(u"archive"_s)).canonicalFilePath();
}

void writeOutput(const QString &text)
{
    std::fputs((text + u'\n').toUtf8().constData(), stdout);
}

bool useArchive(const QString &path)
{
    AppState::databasePath = path;
    QStringList tables;
    {
        ArchiveConnection archive(path);
        if (!archive.isOpen() || !archive.tableNames(tables)) {
            showMessage(Texts::get(820) + u" <"_s + path + u"> "_s + Texts::get(821), 31, MsgIcon::Exclamation);
            return false;
        }
    }
    if (!Schema::firstMissingTable(tables).isEmpty()) {
        showMessage(Texts::get(51), 39, MsgIcon::Exclamation);
        return false;
    }
    return true;
}

// The key of the layout with this description, as the layout selector finds
// it; 0 for an empty description, which the run itself refuses.
std::optional<qint32> layoutKey(const QString &description)
{
    if (description.trimmed().isEmpty())
        return 0;
    QList<qint32> keys;
    ArchiveConnection archive(AppState::databasePath);
    if (!LayoutStore::findByDescription(archive, description.trimmed(), keys)) {
        showMessage(Texts::get(835), 31, MsgIcon::Critical);
        return std::nullopt;
    }
    if (keys.isEmpty()) {
        showMessage(Texts::get(57), 39, MsgIcon::Exclamation);
        return std::nullopt;
    }
    return keys.first();
}

} // namespace Cli
