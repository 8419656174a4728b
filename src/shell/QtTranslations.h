#pragma once

#include <QtGlobal>

// Qt's own texts (the buttons of message boxes, the file and printer dialogs)
// in the language of the program's texts, from Qt's installed catalogues.
namespace QtTranslations {

// Switches them to this language base; English is Qt's own. False when the
// catalogue of that language is not installed: Qt's English texts stay.
bool follow(qint16 languageBase);

} // namespace QtTranslations
