#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

// True when every character is a digit 0-9; true for the empty text. Boxes of
// every subsystem check typed numbers with it, so it sits in the foundation.
bool IsAllDigits(const QString &text);

// Whether a typed whole number may carry a sign ("+" or "-") before its digits.
enum class NumberSign { Refused, Allowed };

// A typed code or count as a number: one or more digits 0-9 (a sign before them
// only where allowed), nothing else, blanks included (trim first where blanks
// around it are to be ignored), and within [min, max]. Empty optional for any
// other text. Every box and option that takes a code, a count or a position
// reads it here, so that "+7", " 7" and "7" mean the same everywhere.
std::optional<qint64> readWholeNumber(QStringView text, qint64 min, qint64 max, NumberSign sign = NumberSign::Refused);
