#pragma once

// `assegni --check-installation`: starts the program as a user would (the
// main window on the archive of the start folder, its help), says on standard
// output what it found, and ends. For whoever installs the program on an
// office's machines, and for the test of the installed program.
class frmAssegni;

namespace InstallationCheck {

// Loads and shows the window. 0 when the main window, its help page and Qt's texts in the language of the
// interface were all found; 1 otherwise.
int run(frmAssegni &window);

} // namespace InstallationCheck
