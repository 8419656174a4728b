#pragma once

#include <QString>
#include <optional>

// The main window's choices kept for the user from one session to the next:
// QSettings "Assegni"/"Assegni", [Parametri], beside the language. Each is
// written when the user makes it; a value that is not of its kind counts as
// absent.
namespace UserChoices {

// The description of the layout chosen last.
std::optional<QString> lastLayout();
void setLastLayout(const QString &description);

// "Stampa data su assegni" and "Non considero pretestata sul primo foglio".
std::optional<bool> printDate();
void setPrintDate(bool on);
std::optional<bool> noHeaderOnFirstSheet();
void setNoHeaderOnFirstSheet(bool on);

} // namespace UserChoices
