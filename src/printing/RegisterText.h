#pragma once

#include "printing/CheckRegister.h"

#include <QString>
#include <QStringList>

// The register's rows as texts, the same for the command line, the window's
// grid and its CSV export: regional numbers and dates, local time, the state
// in the words of the language in use.
namespace RegisterText {

// The state in words: "stampato", "annullato", "sostituito".
QString stateWord(RegisterState state);

// The names of the columns, in the order of fields().
QStringList header();

// One row's texts, the row's key first.
QStringList fields(const RegisterRow &row);

// One CSV record (RFC 4180): a field holding a comma, a quote or a line break
// is quoted, its quotes doubled; records end in CR LF.
QString csvRecord(const QStringList &fields);

} // namespace RegisterText
