#pragma once

#include "shell/TextNames.h"

#include <QString>

// The numbered text table, three languages kept in resources/texts.tsv.
// Row n is Italian, n + 1000 English, n + 4000 Spanish. Every row has a name
// beside its number, which the build makes Text::Name (shell/TextNames.h).
namespace Texts {

// Text n of the current language (AppState::linguaCorrente + n), for a number
// worked out rather than written; the code asks for a text by its name.
QString get(int n);
// A text of the current language by its name in the table.
inline QString get(Text text)
{
    return get(static_cast<int>(text));
}

// The row with this absolute number (e.g. 1067), or a null string when absent.
QString row(int absoluteNumber);
bool hasRow(int absoluteNumber);

// A number as a message joins it after a text: one leading blank unless it
// is negative, where the sign takes the blank's place.
QString joinedNumber(qint64 n);

// Every Italian text number of the table, ascending.
QList<int> numbers();

// Parses a table in the resource format; on a malformed line returns false and names it.
bool parse(const QByteArray &data, QHash<int, QString> &rows, QString *error);

} // namespace Texts
