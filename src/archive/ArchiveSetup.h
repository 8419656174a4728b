#pragma once

#include <QString>
#include <optional>

// The two commands that choose the archive the program works on: create a new
// archive (or the three tables of an existing file) and link an existing one.
// Both ask through the prompt, write Assegni.ini and replace
// AppState::databasePath only when they succeed; every cancel, refusal and
// failure leaves the archive in use and Assegni.ini as they were. Whatever the
// outcome, the current directory is the start directory again afterwards.
namespace ArchiveSetup {

// The create command. `dialogFileName` is the name the file dialog starts with
// and receives the name chosen in it. True when the archive in use changed.
bool createArchive(QString &dialogFileName);

// The link command; its dialog starts with an empty name and `dialogFileName`
// receives the name chosen. True when the archive in use changed.
bool linkArchive(QString &dialogFileName);

// The file the create command makes of the name chosen in its dialog: ".mdb"
// appended unless the name ends in ".mdb" or ".MDB", after up to four trailing
// dots are dropped. Empty optional for a name that means no file (empty, or
// the bare "*.mdb" pattern).
std::optional<QString> withArchiveExtension(const QString &chosen);

} // namespace ArchiveSetup
