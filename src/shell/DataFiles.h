#pragma once

#include <QString>

// The program's data files (help pages, report definitions) live in
// share/assegni beside the bin folder of the executable, wherever the program
// is installed; in the build tree, in the build's own share/assegni.
namespace DataFiles {

// The folder holding the data files, or empty when there is none.
QString folder();

// The full path of a data file (a path relative to that folder), or empty
// when it is not there.
QString find(const QString &relativePath);

} // namespace DataFiles
