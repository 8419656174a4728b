/*
 * Checks and reads typed digits by comparing with 0-9 directly, so digits of other scripts are
 * refused.
 */
#include "shell/Digits.h"

#include <algorithm>

bool IsAllDigits(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<qint64> readWholeNumber(QStringView text, qint64 min, qint64 max, NumberSign sign)
{
    bool negative = false;
    if (sign == NumberSign::Allowed && !text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // Each digit once; past the range's own size the text is refused without
    // reading on, so no length of digits overflows.
    const quint64 limit = negative ? (min < 0 ? 0 - static_cast<quint64>(min) : 0) : (max > 0 ? quint64(max) : 0);
    quint64 magnitude = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const quint64 digit = c.unicode() - u'0';
        // Tests before multiplying, so magnitude cannot wrap: with max 99, "99" passes since 9 is
        // not above 9 / 10's remainder pair (9, 9), and a third digit fails as 99 > 9.
        if (magnitude > limit / 10 || (magnitude == limit / 10 && digit > limit % 10))
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    const qint64 value = negative ? qint64(0 - magnitude) : qint64(magnitude);
    // The limit bounds only the side away from zero; "0" with min 1 is refused here.
    if (value < min || value > max)
        return std::nullopt;
    return value;
}
