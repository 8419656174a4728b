#include "shell/Digits.h"

#include <algorithm>

bool IsAllDigits(const QString &text)
{
    // One pass, stopping at the first character that is no digit.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
