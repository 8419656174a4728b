#pragma once

#include <QString>

// The help file of a language: marvo_it.hlp, marvo_en.hlp, marvo_es.hlp.
namespace HelpFiles {

inline constexpr int Contents = 3; // help command: the contents page
inline constexpr int Context = 1;  // help command: the page of a context number

QString forLanguage(int languageBase);
QString forCurrentLanguage();

} // namespace HelpFiles
