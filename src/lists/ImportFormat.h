#pragma once

#include "lists/ListRecords.h"
#include "shell/TextForms.h"
#include "shell/TextNames.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <array>
#include <optional>

// One line of an import file, and how it becomes a check.
namespace ImportFormat {

// A line holds at most this many fields.
constexpr int MaxFields = 20;
// The largest position a box takes (positions are 16-bit numbers).
constexpr int MaxPosition = 32767;

// The check columns a file may supply, in the order the import checks them.
enum class Field { Importo, Data, Citta, Intestazione, Firma, Causa };
constexpr int FieldCount = 6;

// The position of each field in the line, from 1; 0 where the field is not chosen.
struct Positions {
    std::array<int, FieldCount> at{};
    int &operator[](Field f) { return at[static_cast<int>(f)]; }
    int operator[](Field f) const { return at[static_cast<int>(f)]; }
    bool anyChosen() const;
};

// The text with which a position box refuses what was typed (Text::InserireNumero
// not all digits or too large, Text::PosizioneMinoreUno below one); empty
// optional when it takes it.
// An empty box is taken (it means the field's position is still to come).
std::optional<Text> positionRefusal(const QString &typed);

// The fields of a line cut at every separator, no quoting, as views into the
// line; empty optional when there are more than MaxFields.
std::optional<QList<QStringView>> splitLine(QStringView line, QChar separator);

// A field as imported: blanks trimmed, then one double quote at its start and
// one at its end removed, each independently.
QStringView fieldValue(QStringView field);

// Whether the line is skipped: empty or only blanks.
bool isBlankLine(const QString &line);

// Why a line is not taken as a check.
enum class LineFault {
    None,
    Unreadable,       // its bytes cannot be read, or are not text of the file's encoding
    TooManyFields,    // more than MaxFields, or a chosen position beyond them
    Amount,           // the chosen amount is empty or does not convert
    NotACheckAmount,  // the amount is not above zero, or goes beyond the cents
    Date,             // the chosen date is empty or no date
    MissingText,      // a chosen payee or city is empty (a line too short has none)
    ControlCharacter, // a chosen text holds a control character
    TextTooLong,      // a chosen text holds more characters than its column takes
    Refused,          // the archive did not take the check
};

// A line read: the check, or why there is none.
struct LineReading {
    std::optional<EntryRecord> entry;
    LineFault fault = LineFault::None;
};

// The check a line of fields describes; the fields not chosen take their
// defaults (amount 0, the zero date, empty city and payee, no signature or
// cause). Empty optional when a chosen amount or date is empty or does not
// convert by the regional settings, a chosen amount is no check's (not above
// zero, or beyond the cents), a chosen payee or city is empty, a text holds a
// control character (a line break of a quoted field among them), or a chosen
// position is beyond MaxFields. A position beyond the line's last field gives
// the empty text. The fields are cleaned with fieldValue first.
std::optional<EntryRecord> entryOf(const QStringList &fields, const Positions &positions);
// The same from values already cleaned (ImportReading::FieldSplitter), reading
// the dates with a reader made once for many lines.
std::optional<EntryRecord> entryOf(const QList<QStringView> &values, const Positions &positions,
                                   const TextForms::DateReader &dates);
// The same, with the first fault found (amount, date, then the texts) when there is no check.
LineReading readEntry(const QList<QStringView> &values, const Positions &positions, const TextForms::DateReader &dates);

// The date a check has when the file gives none: the archive's zero date.
QDate zeroDate();

// How the bytes of a file are read: a file that is UTF-8 throughout (with or
// without a byte-order mark) as UTF-8, any other as Windows-1252.
enum class Encoding { Utf8, Windows1252 };

// Turns a line's bytes into text, one line after another.
class LineDecoder {
public:
    explicit LineDecoder(Encoding encoding);
    // Empty optional when the bytes are not valid in the encoding. Control
    // characters come through: they are refused only in a text that is imported.
    std::optional<QString> decode(QByteArrayView bytes);
    // Whether the bytes are valid in the encoding.
    bool isValid(QByteArrayView bytes) { return decode(bytes).has_value(); }

private:
    QStringDecoder decoder_;
};

} // namespace ImportFormat
