#pragma once

#include <QString>
#include <QStringView>

// The rules every text the program stores keeps, the same on every path
// (a window, assegni-cli, an import) and on both kinds of archive.
namespace TextRules {

// The length of a text as the archive's CHECK counts it: in characters (code
// points), so that an emoji counts one, as a letter does.
qsizetype characters(QStringView text);

// The text cut to at most `limit` characters, never inside one: a character
// that does not fit goes whole.
QString cutToCharacters(const QString &text, qsizetype limit);

// Whether the text holds a control character (a line break, tab, carriage
// return or any other of Unicode's Cc class): one that would break the record
// apart when it is written out a line at a time.
bool hasControlCharacters(QStringView text);

} // namespace TextRules
