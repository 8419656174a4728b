#pragma once

#include <optional>
#include <utility>

// What a read or write of the archive came to: done (with its value), the row
// asked for is not there, or the archive failed (could not run or read a
// statement). Callers switch on status() and take value() only when done.
enum class StoreStatus { Done, NotFound, Failed };

template <typename T> class StoreResult {
public:
    static StoreResult done(T value) { return StoreResult(StoreStatus::Done, std::move(value)); }
    static StoreResult notFound() { return StoreResult(StoreStatus::NotFound, std::nullopt); }
    static StoreResult failed() { return StoreResult(StoreStatus::Failed, std::nullopt); }

    [[nodiscard]] StoreStatus status() const { return status_; }
    [[nodiscard]] bool isDone() const { return status_ == StoreStatus::Done; }
    [[nodiscard]] bool isFailed() const { return status_ == StoreStatus::Failed; }
    const T &value() const & { return *value_; }
    T &&value() && { return std::move(*value_); }

private:
    StoreResult(StoreStatus status, std::optional<T> value)
        : status_(status)
        , value_(std::move(value))
    {}
    StoreStatus status_;
    std::optional<T> value_;
};

// For operations that give nothing back but their outcome.
struct NoValue {};
using StoreOutcome = StoreResult<NoValue>;
