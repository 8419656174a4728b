/*
 * Turns texts and dates into values to bind, keeping an empty text distinct from NULL.
 */
#include "lists/StoredValues.h"

using namespace Qt::StringLiterals;

namespace StoredValues {

QVariant text(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isNull() ? QVariant(QString(u""_s)) : QVariant(trimmed);
}

QVariant optionalText(const std::optional<QString> &value)
{
    // A present text of spaces alone is bound as empty, not NULL.
    return value ? text(*value) : QVariant(QMetaType(QMetaType::QString));
}

QVariant date(const QDate &value)
{
    return value.isValid() ? QVariant(value.toString(Qt::ISODate)) : QVariant(QMetaType(QMetaType::QString));
}

} // namespace StoredValues
