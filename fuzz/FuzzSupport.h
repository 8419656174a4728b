#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What the fuzz targets share: a property that does not hold stops the run
// at once, so that libFuzzer keeps the input (and the replay test fails).
#define FUZZ_REQUIRE(condition)                                                                                        \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);                    \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

// Reads the input a few bytes at a time; past its end every read gives zero.
class FuzzInput {
public:
    FuzzInput(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    uint32_t u32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | byte();
        return v;
    }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    QByteArray rest()
    {
        const QByteArray out(reinterpret_cast<const char *>(data_ + pos_), static_cast<qsizetype>(size_ - pos_));
        pos_ = size_;
        return out;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

// Made once before the first input: the application object, regional
// settings and a silent prompt.
void fuzzSetUp();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
