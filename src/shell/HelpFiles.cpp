/*
 * Chooses a help file by language base; a base that is neither English nor Spanish gets the
 * Italian file.
 */
#include "shell/HelpFiles.h"

#include "shell/AppState.h"

namespace HelpFiles {

QString forLanguage(int languageBase)
{
    switch (languageBase) {
    case AppState::English: return QStringLiteral("marvo_en.hlp");
    case AppState::Spanish: return QStringLiteral("marvo_es.hlp");
    default: return QStringLiteral("marvo_it.hlp");
    }
}

QString forCurrentLanguage()
{
    return forLanguage(AppState::linguaCorrente);
}

} // namespace HelpFiles
