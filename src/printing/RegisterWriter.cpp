#include "printing/RegisterWriter.h"

#include "archive/ArchiveConnection.h"

#include <QSqlQuery>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// Rows handed to the thread at once: few enough that it keeps pace with the
// drawing, many enough that the handing costs nothing beside them.
constexpr qsizetype RowsPerBatch = 64;

// A file's pages of a long run kept in memory until the commit (in KiB), so
// that other desks may read the archive until then.
constexpr int FileCacheKiB = 32768;

} // namespace

RegisterWriter::RegisterWriter(const QString &archive)
{
    thread_.reset(QThread::create([this, archive] { work(archive); }));
    thread_->start();
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return ready_; });
}

RegisterWriter::~RegisterWriter()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_->wait();
}

void RegisterWriter::add(RegisterRow row)
{
    batch_.append(std::move(row));
    if (batch_.size() >= RowsPerBatch)
        send({std::exchange(batch_, {}), false, false, {}, {}});
}

void RegisterWriter::writeAhead()
{
    send({std::exchange(batch_, {}), false, true, {}, {}});
}

StoreResult<QList<qint32>> RegisterWriter::commit(const QList<CheckRegister::Replacement> &replaces,
                                                  const QString &reason)
{
    send({std::exchange(batch_, {}), true, false, replaces, reason});
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return committed_.has_value(); });
    StoreResult<QList<qint32>> result = std::move(*committed_);
    committed_.reset();
    return result;
}

void RegisterWriter::send(Command command)
{
    {
        std::lock_guard lock(mutex_);
        commands_.push_back(std::move(command));
    }
    wake_.notify_all();
}

void RegisterWriter::work(const QString &archive)
{
    // Watching: the thread never asks for a password (a server's was given
    // to the run's own connection before).
    ArchiveConnection connection(archive, ArchiveConnection::Mode::Watching);
    if (connection.isOpen() && connection.kind() == ArchiveConnection::Kind::File) {
        QSqlQuery q = connection.query();
        static_cast<void>(connection.exec(q, u"PRAGMA cache_size = -%1"_s.arg(FileCacheKiB)));
    }
    {
        std::lock_guard lock(mutex_);
        open_ = connection.isOpen();
        ready_ = true;
    }
    wake_.notify_all();
    std::unique_ptr<CheckRegister::Recording> recording;
    bool refused = false; // a row of the sheet was refused: its commit fails
    for (;;) {
        Command command;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !commands_.empty(); });
            if (stop_)
                break; // what was not committed rolls back
            command = std::move(commands_.front());
            commands_.pop_front();
        }
        if (!command.rows.isEmpty() && connection.isOpen() && !refused) {
            if (!recording)
                recording = std::make_unique<CheckRegister::Recording>(connection);
            for (const RegisterRow &r : std::as_const(command.rows)) {
                if (!recording->add(r)) {
                    refused = true;
                    break;
                }
            }
        }
        if (command.writeAhead && recording && !refused)
            recording->writeAhead();
        if (!command.commit)
            continue;
        StoreResult<QList<qint32>> result = StoreResult<QList<qint32>>::done({});
        if (!connection.isOpen() || refused)
            result = StoreResult<QList<qint32>>::failed();
        else if (recording)
            result = recording->commit(command.replaces, command.reason);
        // A refused commit leaves nothing of the sheet behind.
        recording.reset();
        refused = false;
        {
            std::lock_guard lock(mutex_);
            committed_ = std::move(result);
        }
        wake_.notify_all();
    }
}
