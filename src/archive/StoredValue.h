#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

// Values read back from an archive come from a file that other programs may
// have written with a looser schema: each is taken only when it is of its
// column's type and within its range. An empty optional means it is not.
namespace StoredValue {

inline constexpr qint64 IntegerMin = -32768; // Integer: signed 16-bit
inline constexpr qint64 IntegerMax = 32767;
inline constexpr qint64 LongMin = -2147483647 - 1; // Long: signed 32-bit
inline constexpr qint64 LongMax = 2147483647;

// A whole number stored as one (not a text or a real), within [min, max].
std::optional<qint64> integer(const QVariant &v, qint64 min, qint64 max);
std::optional<qint16> integer16(const QVariant &v);
std::optional<qint32> integer32(const QVariant &v);
// Currency: any 64-bit count of ten-thousandths, stored as a whole number.
std::optional<qint64> currency(const QVariant &v);

// A text of at most `maxLength` characters; a missing value (NULL) is refused.
// optionalText takes NULL as a missing value (an empty inner optional).
std::optional<QString> text(const QVariant &v, int maxLength, bool zeroLengthAllowed);
std::optional<std::optional<QString>> optionalText(const QVariant &v, int maxLength);

// A date stored as YYYY-MM-DD that names a real day (or as a date, on a server).
std::optional<QDate> date(const QVariant &v);

// Values as they are bound to a statement. A text is stored trimmed, and an
// empty one is still a text (the SQLite driver binds a null QString as NULL,
// which the required columns refuse); a missing text or date is NULL.
QVariant boundText(const QString &text);
QVariant boundOptionalText(const std::optional<QString> &text);
QVariant boundDate(const QDate &date);
// A date as it is stored (YYYY-MM-DD); a null text for no date.
QString dateText(const QDate &date);

} // namespace StoredValue
