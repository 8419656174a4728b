#include "cli/CliCommon.h"

#include "archive/ArchiveSetup.h"
#include "layouts/LayoutLookup.h"
#include "shell/AppState.h"
#include "shell/Texts.h"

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

void applyLanguage(const Options &options)
{
    if (options.contains(u"lang"_s))
        AppState::linguaCorrente = *languageNamed(options.value(u"lang"_s));
}

void writeOutput(const QString &text)
{
    std::fputs((text + u'\n').toUtf8().constData(), stdout);
}

bool useArchive(const QString &path)
{
    return ArchiveSetup::openArchiveInUse(path) == ArchiveSetup::InUse::Usable;
}

// The key of the layout with this description, as the layout selector finds
// it; 0 for an empty description, which the run itself refuses.
std::optional<qint32> layoutKey(const QString &description)
{
    if (description.trimmed().isEmpty())
        return 0;
    const std::optional<QList<qint32>> keys = FindLayoutKeys(description.trimmed());
    if (!keys)
        return std::nullopt;
    if (keys->isEmpty()) {
        showMessage(Texts::get(57), 39, MsgIcon::Exclamation);
        return std::nullopt;
    }
    return keys->first();
}

} // namespace Cli
