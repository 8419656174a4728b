#pragma once

#include <optional>
#include <utility>

// What a read or write of the archive came to: done (with its value), the row
// asked for is not there, or the archive failed (could not run or read a
// statement). Callers switch on status() and take value() only when done;
// a result left unread is refused by the compiler.
enum class StoreStatus { Done, NotFound, Failed };

// Why an operation failed. Most callers only need to know that it did; the
// messages that tell a statement that could not run from rows that could not
// be read, and a row whose values no column of its type can hold, need more.
enum class StoreFailure {
    Statement, // the statement could not be prepared or run
    Reading,   // it ran, but walking its rows stopped on an error
    BadValue,  // a value read back is not of its column's type or range
};

template <typename T> class [[nodiscard]] StoreResult {
public:
    static StoreResult done(T value) { return StoreResult(StoreStatus::Done, std::move(value)); }
    static StoreResult notFound() { return StoreResult(StoreStatus::NotFound, std::nullopt); }
    static StoreResult failed(StoreFailure why = StoreFailure::Statement)
    {
        StoreResult r(StoreStatus::Failed, std::nullopt);
        r.failure_ = why;
        return r;
    }
    // The same failure or not-found outcome as another result, for passing it on.
    template <typename U> static StoreResult sameOutcome(const StoreResult<U> &other)
    {
        return other.isFailed() ? failed(other.failure()) : notFound();
    }

    [[nodiscard]] StoreStatus status() const { return status_; }
    [[nodiscard]] bool isDone() const { return status_ == StoreStatus::Done; }
    [[nodiscard]] bool isFailed() const { return status_ == StoreStatus::Failed; }
    [[nodiscard]] bool isNotFound() const { return status_ == StoreStatus::NotFound; }
    // Meaningful only when failed.
    [[nodiscard]] StoreFailure failure() const { return failure_; }
    const T &value() const & { return *value_; }
    T &&value() && { return std::move(*value_); }

private:
    StoreResult(StoreStatus status, std::optional<T> value)
        : status_(status)
        , value_(std::move(value))
    {}
    StoreStatus status_;
    StoreFailure failure_ = StoreFailure::Statement;
    std::optional<T> value_;
};

// For operations that give nothing back but their outcome.
struct NoValue {};
using StoreOutcome = StoreResult<NoValue>;
