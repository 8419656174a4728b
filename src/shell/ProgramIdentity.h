#pragma once

#include <QIcon>
#include <QString>

// Who the program is to the system: the names its settings are kept under
// (which are also the class of its windows, the desktop entry's
// StartupWMClass), its release, and the desktop entry its windows belong to.
namespace ProgramIdentity {

// "1.23": the release, as --version prints it.
QString version();

// Organisation and application name and version. Call once the application
// object exists.
void apply();

// For the windows of a GUI application: the desktop entry they belong to, so
// that docks and task bars join window and menu entry, and the program's icon
// (the theme's, else the installed files beside the data folder).
void joinDesktop();

// That icon; null when neither the theme nor the installed files have it.
QIcon windowIcon();

// The desktop entry's name without ".desktop" and the theme icon of the windows.
inline constexpr const char *DesktopEntry = "org.assegni.Assegni";
inline constexpr const char *IconName = "assegni";

} // namespace ProgramIdentity
