#pragma once

#include <QString>
#include <optional>

// Assegni.ini in the start directory: one line, the full path of the archive in use.
namespace SettingsFile {

QString path(); // StartDirectory joined with "Assegni.ini"

// The first line, trimmed; empty optional when the file cannot be opened or read.
std::optional<QString> readArchivePath();

// Writes the path as the file's only line, ended by CR LF, replacing the file
// atomically; false when it cannot be written. A file that can be written while
// its folder cannot (no temporary file beside it) is rewritten in place.
bool writeArchivePath(const QString &archivePath);

// Whether the file can hold this path: read back, it is the same path. A line
// break would end it early, and blanks at its ends would be trimmed away.
bool canHold(const QString &archivePath);

} // namespace SettingsFile
