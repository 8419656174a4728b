#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// Values of a check as they are bound to the archive's columns.
namespace StoredValues {

// A text as stored: trimmed, and an empty one still a text. The SQLite driver
// binds a null QString as NULL, which the required columns refuse.
QVariant text(const QString &text);
// A missing text as NULL, any other as above.
QVariant optionalText(const std::optional<QString> &text);
// A date as YYYY-MM-DD; NULL when there is none.
QVariant date(const QDate &date);

} // namespace StoredValues
