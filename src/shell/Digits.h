#pragma once

#include <QString>

// True when every character is a digit 0-9; true for the empty text. Boxes of
// every subsystem check typed numbers with it, so it sits in the foundation.
bool IsAllDigits(const QString &text);
