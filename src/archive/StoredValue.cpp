#include "archive/StoredValue.h"

#include "shell/TextRules.h"

#include <limits>

namespace StoredValue {

std::optional<qint64> integer(const QVariant &v, qint64 min, qint64 max)
{
    // The SQLite driver gives integers as 64-bit numbers; the PostgreSQL one
    // gives smallint and integer as int, and bigint as unsigned when it is not
    // negative. A text or a real in a loosely typed column is not a number.
    if (v.isNull())
        return std::nullopt;
    if (v.typeId() == QMetaType::ULongLong && v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Int && v.typeId() != QMetaType::ULongLong)
        return std::nullopt;
    const qint64 n = v.toLongLong();
    if (n < min || n > max)
        return std::nullopt;
    return n;
}

std::optional<qint16> integer16(const QVariant &v)
{
    const std::optional<qint64> n = integer(v, IntegerMin, IntegerMax);
    return n ? std::optional<qint16>(static_cast<qint16>(*n)) : std::nullopt;
}

std::optional<qint32> integer32(const QVariant &v)
{
    const std::optional<qint64> n = integer(v, LongMin, LongMax);
    return n ? std::optional<qint32>(static_cast<qint32>(*n)) : std::nullopt;
}

std::optional<qint64> currency(const QVariant &v)
{
    return integer(v, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

std::optional<QString> text(const QVariant &v, int maxLength, bool zeroLengthAllowed)
{
    if (v.isNull() || v.typeId() != QMetaType::QString)
        return std::nullopt;
    QString s = v.toString();
    // Counted as the archive's CHECK counts: an emoji is one character.
    if (TextRules::characters(s) > maxLength || (!zeroLengthAllowed && s.isEmpty()))
        return std::nullopt;
    return s;
}

std::optional<std::optional<QString>> optionalText(const QVariant &v, int maxLength)
{
    if (v.isNull())
        return std::optional<QString>();
    const std::optional<QString> s = text(v, maxLength, true);
    if (!s)
        return std::nullopt;
    return std::optional<QString>(*s);
}

std::optional<QDate> date(const QVariant &v)
{
    // A server's date column comes as a date.
    if (!v.isNull() && v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? std::optional<QDate>(v.toDate()) : std::nullopt;
    const std::optional<QString> s = text(v, 10, false);
    if (!s || s->size() != 10 || s->at(4) != u'-' || s->at(7) != u'-')
        return std::nullopt;
    // Read straight from its digits: the one form the column holds.
    const auto number = [&s](qsizetype from, qsizetype length) {
        int n = 0;
        for (qsizetype i = from; i < from + length; ++i) {
            const char16_t c = s->at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (year < 0 || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

QVariant boundText(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isNull() ? QVariant(QString(QLatin1StringView(""))) : QVariant(trimmed);
}

QVariant boundOptionalText(const std::optional<QString> &text)
{
    return text ? boundText(*text) : QVariant(QMetaType(QMetaType::QString));
}

QVariant boundDate(const QDate &date)
{
    if (!date.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    return QVariant(dateText(date));
}

QString dateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (year < 1 || year > 9999)
        return date.toString(Qt::ISODate);
    // The text Qt::ISODate gives, written digit by digit: rows of checks bind
    // one each, and a formatter per date costs more than the row's insert.
    QString text(10, Qt::Uninitialized);
    QChar *out = text.data();
    const auto two = [&out](int n) {
        *out++ = QChar(u'0' + n / 10);
        *out++ = QChar(u'0' + n % 10);
    };
    two(year / 100);
    two(year % 100);
    *out++ = u'-';
    two(month);
    *out++ = u'-';
    two(day);
    return text;
}

} // namespace StoredValue
