#pragma once

#include "printing/CheckRegister.h"

#include <QList>
#include <QString>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

class QThread;

// Writes a run's register rows on a thread and connection of its own while
// the run draws, so that the run waits only for the rows of a sheet's last
// moments and the commit. The rows of a sheet go in as they are given,
// inside a transaction that commit() ends once the sheet went out; rows
// never committed are rolled back. No message is shown from the thread: a
// failure is told by commit().
class RegisterWriter {
public:
    // Opens the thread's connection to `archive` and waits for it, so that
    // the archive's settings are never read from two threads at once.
    explicit RegisterWriter(const QString &archive);
    // Rolls back what was not committed, and ends the thread.
    ~RegisterWriter();
    RegisterWriter(const RegisterWriter &) = delete;
    RegisterWriter &operator=(const RegisterWriter &) = delete;

    // Whether the thread's connection opened; when not, every commit fails.
    bool isOpen() const { return open_; }

    void add(RegisterRow row);

    // The rows added are the last before the commit, which is near: their
    // pages go to the disk now, while the caller finishes its output.
    void writeAhead();

    // The rows added since the last commit are written (each index of
    // `replaces` into them), and the keys given; waits for the thread.
    [[nodiscard]] StoreResult<QList<qint32>> commit(const QList<CheckRegister::Replacement> &replaces,
                                                    const QString &reason);

private:
    struct Command {
        QList<RegisterRow> rows;
        bool commit = false;
        bool writeAhead = false;
        QList<CheckRegister::Replacement> replaces;
        QString reason;
    };

    void send(Command command);
    void work(const QString &archive);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Command> commands_;
    bool stop_ = false;
    bool ready_ = false; // the thread's connection was tried
    bool open_ = false;
    std::optional<StoreResult<QList<qint32>>> committed_;
    // Rows gathered on the caller's side, handed over a batch at a time.
    QList<RegisterRow> batch_;
    std::unique_ptr<QThread> thread_;
};
