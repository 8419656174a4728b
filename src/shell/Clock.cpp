/*
 * Returns the date set by setToday() while it is valid, otherwise the system's.
 */
#include "shell/Clock.h"

namespace {
QDate fixedToday;
}

namespace Clock {

QDate today()
{
    return fixedToday.isValid() ? fixedToday : QDate::currentDate();
}

void setToday(const QDate &date)
{
    fixedToday = date;
}

} // namespace Clock
