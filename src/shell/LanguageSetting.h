#pragma once

#include <QtGlobal>
#include <optional>

// The per-user language: QSettings "Assegni"/"Assegni", [Parametri] LinguaCorrente,
// stored as " 0", " 1000" or " 4000".
namespace LanguageSetting {

// The stored language base; empty when the key is absent or holds anything
// other than one of the three bases (blanks around the digits are ignored).
std::optional<qint16> read();

// Stores the base with its leading blank; false when the store cannot be written.
bool write(qint16 languageBase);

} // namespace LanguageSetting
