#pragma once

#include <QDate>

// Today's date, replaceable so that tests do not depend on the day they run.
namespace Clock {

QDate today();
void setToday(const QDate &date); // a null date goes back to the system clock

} // namespace Clock
