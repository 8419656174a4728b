#pragma once

#include "lists/ListRecords.h"

#include <QString>
#include <QStringList>

// A check list written to a file another program reads: CSV as spreadsheets
// write it, or an XLSX workbook. The file appears whole or not at all.
namespace ListExport {

enum class Format { Csv, Xlsx };
enum class Encoding { Utf8, Windows1252 };

struct Request {
    qint32 list = 0;
    QString path;
    Format format = Format::Csv;
    QChar separator = u';';
    Encoding encoding = Encoding::Utf8; // UTF-8 with a byte-order mark, as spreadsheets open it
    bool header = true;                 // a first line naming the columns, in the language in use
};

enum class Outcome {
    Written,
    NoList,       // no list of that code (Text::CodiceInesistente)
    ReadFailed,   // the archive could not be read
    Unreadable,   // rows of the list cannot be read: nothing is written
    NotEncodable, // a text holds a character Windows-1252 has not
    WriteFailed,  // the file could not be written
    Refused,      // the write guard refused the file, and said why
};

struct Result {
    Outcome outcome = Outcome::WriteFailed;
    int checks = 0;     // checks written
    QString unreadable; // Unreadable: the message that names the rows
};

// The columns in the order they are written; their headings are those of the
// import window's fields, which the import finds again by name.
QStringList headings();

// One check's fields in the order of headings(): date and amount in the
// regional forms (the amount as shown everywhere, TextForms::moneyText), the
// texts as stored.
QStringList fieldsOf(const EntryRecord &entry);

// A field as RFC 4180 writes it: in double quotes, its quotes doubled, when it
// holds the separator, a quote, a line break or blanks at either end.
QString csvField(const QString &text, QChar separator);

// Writes the list to the file; the archive is that of AppState::databasePath.
Result write(const Request &request);

// The message of a result that is not Written (Text::CodiceInesistente,
// Text::RicercaImpossibile, the rows that cannot be read,
// Text::CaratteriNonWindows1252, or Text::ImpossibileScrivereFile with the
// file's name); true when the list was written.
bool showFailure(const Result &result, const QString &path);

// The text that says the list was written, with the number of checks.
QString writtenText(const Result &result);

// The format a file's name asks for: XLSX for ".xlsx", else CSV.
Format formatOfName(const QString &path);

} // namespace ListExport
