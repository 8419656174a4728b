#pragma once

#include "lists/ImportFormat.h"
#include "shell/TextForms.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// Files as spreadsheets and accounting programs export them: quoted fields,
// a header line naming the columns, ISO dates and dates with a time, amounts
// with a currency sign. A file without any of these reads as it always did.
namespace ImportReading {

// What a record came to when split.
enum class Split {
    Fields,        // values() holds its fields
    TooManyFields, // more than ImportFormat::MaxFields
    OpenQuote,     // a quoted field still open at the record's end
};

// Cuts a record into the values the import takes. With quoting, a field whose
// first character after any blanks is a double quote runs to the matching
// closing quote, may hold the separator and line breaks, and "" inside it
// stands for one quote; its text between the quotes is kept as it is, and what
// follows the closing quote up to the separator is added to it without the
// blanks at its end. A field that does not begin with a quote, and every field
// without quoting, is cleaned as ImportFormat::fieldValue does.
class FieldSplitter {
public:
    FieldSplitter(QChar separator, bool quotes);
    Split split(QStringView record);
    // Without quoting: the record read as fields with no quote taken for one,
    // the reading of a line whose quotes do not balance.
    Split splitUnquoted(QStringView record);
    // The values of the last record split: views into it or into the
    // splitter, valid until the next split.
    const QList<QStringView> &values() const { return values_; }

private:
    QChar separator_;
    bool quotes_;
    QString unquoted_;
    QList<QStringView> values_;
};

// An amount as a file gives it: what a check's amount box takes, optionally
// with a leading "+", and "€" or "EUR" before or after it (a blank between
// allowed). Nothing else is loosened: the value is read exactly or not at all.
std::optional<qint64> readAmount(QStringView text);

// A date as a file gives it: the regional short form or ISO 8601 (1997-03-05),
// either followed by a time of day (10:30, 10:30:00, 10:30:00.000, with a zone
// or not), after a blank or, for ISO, a "T"; the time is dropped.
std::optional<QDate> readDate(QStringView text, const TextForms::DateReader &dates);

// The field a column heading names, in any of the three languages or a usual
// synonym, letter case, accents and marks ignored.
std::optional<ImportFormat::Field> fieldNamed(QStringView heading);

// The positions the headings of a header line give, each field at the first
// column that names it; 0 where none does.
ImportFormat::Positions headerPositions(const QList<QStringView> &headings);

// Whether a first line looks like a header: some column names a field, and no
// column reads as an amount or a date.
bool looksLikeHeader(const QList<QStringView> &values, const TextForms::DateReader &dates);

// The separators a file is likely to use, in the order a tie goes.
inline constexpr char16_t Candidates[] = {u'\t', u';', u'|', u','};

// The separator that cuts every one of the lines (blank ones left out) into
// the same number of fields, more than one, the one giving the most fields
// winning; empty optional when none does.
std::optional<QChar> proposedSeparator(const QStringList &lines, bool quotes);

// The separator used when a file suggests none: ";" where the regional decimal
// separator is a comma (as spreadsheets write there), else ",".
QChar defaultSeparator();

} // namespace ImportReading
