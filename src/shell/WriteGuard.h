#pragma once

#include <QString>

// The one check every file the program writes goes through (a PDF, a
// preview's pictures, an export, a layout file, the settings) before it is
// opened for writing.
namespace WriteGuard {

enum class Verdict {
    Allowed,
    ArchiveInUse, // the file is the archive file in use, by any path or link
    LinkLeaves,   // a symbolic link inside the folder named leads out of it
};

// Whether `path` may be written (created or replaced). `folder` is the
// folder the user named when the program names the file inside it (a
// preview's sheet-001.png): a link found there must stay within that folder.
// Empty when the user named the file itself, whose link is then followed.
// Whatever the path, the file it reaches must not be the archive in use.
Verdict check(const QString &path, const QString &folder = {});

// The message that says why `path` is refused; empty for Allowed.
QString refusalText(Verdict verdict, const QString &path);

// check() and, when refused, its message (program title, exclamation);
// true when the file may be written.
bool mayWrite(const QString &path, const QString &folder = {});

// Text::PdfNonScritto and the file (main title, exclamation): a PDF that could not be
// written whole, any earlier file of its name left as it was.
void showPdfNotWritten(const QString &path);

} // namespace WriteGuard
