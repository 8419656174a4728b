#pragma once

#include <QString>

// Whether the two paths name one and the same file: the same device and
// inode, so hard links, symbolic links and other spellings of a path count as
// the file itself. False when either cannot be found.
bool isSameFile(const QString &a, const QString &b);
