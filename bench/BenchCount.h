#pragma once

#include <QString>
#include <cstdio>
#include <optional>

// The number of checks a benchmark runs on: its first argument, or the most a
// list can hold (order numbers are 16-bit). Empty optional, after the usage
// line, when it is out of range.
inline std::optional<int> benchCount(int argc, char *argv[], int least, const char *usage)
{
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 32767;
    if (count < least || count > 32767) {
        std::fprintf(stderr, "%s: %d to 32767 checks\n", usage, least);
        return std::nullopt;
    }
    return count;
}
