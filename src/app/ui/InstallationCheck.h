#pragma once

// `assegni --check-installation`: starts the program as a user would (the
// main window on the archive of the start folder, its help), writes what it
// found one line each, and ends. It never waits for anyone: no language dialog
// on an account that has chosen none (the stored language, else Italian),
// every message answered by itself (written on its line), and any modal
// window that opens all the same closed and named as a failure. For whoever
// installs the program on an office's machines, and for the test of the
// installed program.
class frmAssegni;
class Prompt;
class QTextStream;

namespace InstallationCheck {

// Loads and shows the window; `gui` shows the help. Each line is "NAME VALUE";
// a check that fails writes "FAIL NAME VALUE: why" instead. 0 when every check
// passed, 1 otherwise.
int run(frmAssegni &window, Prompt &gui, QTextStream &out);

} // namespace InstallationCheck
