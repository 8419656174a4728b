#pragma once

class QLineEdit;

// A box that holds at most `limit` characters as the archive counts them (an
// emoji is one), in place of QLineEdit's own limit, which counts UTF-16 units
// and cuts a character in two. Typing or pasting past it keeps what fits,
// whole characters only.
void limitToCharacters(QLineEdit *box, int limit);
