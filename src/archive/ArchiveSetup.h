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
// appended unless the name ends in ".mdb", ".MDB", or one of the other kinds
// the dialog offers, ".db" and ".sqlite", after up to four trailing
// dots are dropped. Empty optional for a name that means no file (empty, or
// the bare "*.mdb" pattern).
std::optional<QString> withArchiveExtension(const QString &chosen);

// What became of making a file the archive in use at start-up or for a
// command of assegni-cli.
enum class InUse { Usable, CannotOpen, TablesMissing };

// Sets AppState::databasePath to `path`, opens the file and checks its three
// tables. A file that cannot be opened as an archive gives
// Text::ErroreAperturaDatabase and Text::ControllareBlocco around the path
// (title MsgTitle::Main, exclamation) and empties the path; a missing
// table gives Text::DatabaseSenzaArchivi (title MsgTitle::Program, exclamation) and keeps the path, but the
// archive is not to be read.
InUse openArchiveInUse(const QString &path);

// A new archive file at `path` with the three tables. It is built under a
// temporary name beside the path and moved into place only when whole, so a
// killed or failed run leaves no half archive there. `path` names no file, or
// a file the user agreed to replace that holds no archive (zero bytes). False
// after a message naming the path.
bool makeArchiveFile(const QString &path);

// A database on a PostgreSQL server as the archive (`location` is its URI).

// What became of making the three tables in a server's database.
enum class ServerTables {
    Made,     // all three are there, made now or replaced with the user's agreement
    SomeKept, // one at least was there and the user kept it
    Failed,   // the server could not be used or refused a statement (message shown)
};

// Makes the three tables in the database `location` names, asking before each
// one that exists is replaced (Text::TabellaEsistente and Text::TabellaSostituita), as the create command does
// in a file. The database itself must exist: making one is the office's
// administrator's job. Text::ErroreAperturaDatabase and Text::ControllareBlocco around the URI (without password)
// when the server cannot be used, Text::ErroreAccessoDati when it refuses a table.
ServerTables makeServerTables(const QString &location);

// The link command for a server: the URI is tried; a database without the
// three tables is offered them (Text::TabelleServerMancanti, then as makeServerTables); then
// Assegni.ini names the URI without its password and it is the archive in
// use. A password typed into the URI is kept for the session only. True when
// the archive in use changed; otherwise all is as it was, after a message.
bool linkServer(const QString &location);

} // namespace ArchiveSetup
