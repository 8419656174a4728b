/*
 * Keeps a connection of its own to the archive in use and turns what it learns there into
 * changed() signals. A server pushes its writes as notifications on Archive::ChangeChannel, while
 * a file is polled by comparing its data version with the last one seen. The first follow() opens
 * the connection, and the end of the last receiver closes it. In between a timer, running only
 * while the application is active, drives look(), which also reopens after a lost connection or a
 * new AppState::databasePath.
 */
#include "archive/ArchiveWatch.h"

#include "archive/ArchiveConnection.h"
#include "shell/AppState.h"
#include "shell/ArchiveLocation.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSqlDriver>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// A file's data version is cheap to read but not free; a server's connection
// is tried as often, to find it lost.
constexpr int FileBeatMs = 2000;
constexpr int ServerBeatMs = 5000;

ArchiveWatch *theWatch = nullptr;

void dropWatch()
{
    delete theWatch;
    theWatch = nullptr;
}

bool applicationActive()
{
    // Under a plain QCoreApplication the cast gives null, so the program counts as inactive and
    // the beat is not started.
    const auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return gui && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

} // namespace

ArchiveChange ArchiveChange::fromPayload(const QString &payload)
{
    // The last colon divides table from key, so "a:b:7" gives table "a:b" and key 7.
    const qsizetype colon = payload.lastIndexOf(u':');
    if (colon <= 0 || colon + 1 == payload.size())
        return {};
    const QStringView digits = QStringView(payload).mid(colon + 1);
    // Digits alone: toInt would also take a sign or blanks around them.
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return {};
    bool whole = false;
    // Digits can still exceed 32 bits: "x:2147483648" fails here and counts as anything changed.
    const qint32 key = digits.toInt(&whole);
    if (!whole)
        return {};
    return {payload.left(colon), key};
}

ArchiveWatch &ArchiveWatch::instance()
{
    if (!theWatch) {
        theWatch = new ArchiveWatch;
        // Gone before the application and its database drivers are.
        qAddPostRoutine(dropWatch);
    }
    return *theWatch;
}

ArchiveWatch::ArchiveWatch()
{
    beat_.setTimerType(Qt::VeryCoarseTimer);
    connect(&beat_, &QTimer::timeout, this, &ArchiveWatch::look);
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::applicationStateChanged, this, &ArchiveWatch::followState);
}

ArchiveWatch::~ArchiveWatch()
{
    close();
}

void ArchiveWatch::follow(QObject *receiver, std::function<void(const ArchiveChange &)> told)
{
    connect(this, &ArchiveWatch::changed, receiver, std::move(told));
    // Qt drops the receiver's slot by itself; this connection only keeps the count. A receiver
    // that follows twice is counted twice and, having two of these connections, is also taken off
    // twice.
    connect(receiver, &QObject::destroyed, this, [this] {
        if (--followers_ == 0)
            close();
    });
    if (followers_++ == 0)
        open();
}

void ArchiveWatch::open()
{
    close();
    // Set before the connection is tried: after a failure look() then finds the same location and
    // retries, instead of reporting another archive.
    location_ = AppState::databasePath;
    if (location_.isEmpty())
        return;
    connection_ = std::make_unique<ArchiveConnection>(location_, ArchiveConnection::Mode::Watching);
    bool ready = connection_->isOpen();
    if (ready && connection_->kind() == ArchiveConnection::Kind::Server) {
        QSqlDriver *driver = connection_->db().driver();
        ready = driver->subscribeToNotification(Archive::ChangeChannel);
        if (ready)
            connect(driver, &QSqlDriver::notification, this,
                    [this](const QString &name, QSqlDriver::NotificationSource, const QVariant &payload) {
                        if (name == Archive::ChangeChannel)
                            Q_EMIT changed(ArchiveChange::fromPayload(payload.toString()));
                    });
    } else if (ready) {
        QSqlQuery q = connection_->query();
        ready = connection_->exec(q, u"PRAGMA data_version"_s) && q.next();
        if (ready)
            dataVersion_ = q.value(0).toLongLong();
    }
    // A connection that opens but cannot be subscribed or read is dropped too, so a non-null
    // connection_ means one that worked when it was made.
    if (!ready)
        connection_.reset();
    beat_.setInterval(ArchiveLocation::isServer(location_) ? ServerBeatMs : FileBeatMs);
    if (applicationActive())
        beat_.start();
}

void ArchiveWatch::close()
{
    beat_.stop();
    if (connection_ && connection_->kind() == ArchiveConnection::Kind::Server) {
        QSqlDriver *driver = connection_->db().driver();
        disconnect(driver, nullptr, this, nullptr);
        driver->unsubscribeFromNotification(Archive::ChangeChannel);
    }
    connection_.reset();
    location_.clear();
    dataVersion_ = -1;
}

void ArchiveWatch::followState()
{
    if (followers_ == 0)
        return;
    // Nothing is read while the program is not the one in use: it looks again
    // as soon as it is.
    if (applicationActive()) {
        if (!beat_.isActive()) {
            beat_.start();
            look();
        }
    } else {
        beat_.stop();
    }
}

void ArchiveWatch::look()
{
    if (followers_ == 0)
        return;
    // Another archive taken into use: the windows read it afresh.
    if (AppState::databasePath != location_) {
        // Reopening comes before the signal: a look() made from a slot then sees the new location
        // and does not report it again, and a write made while the windows read still differs from
        // the version noted here.
        open();
        Q_EMIT changed({});
        return;
    }
    if (!connection_) {
        open();
        if (connection_) // made again: what was missed meanwhile is read once
            Q_EMIT changed({});
        return;
    }
    // For a server the query only proves that the connection lives; its changes arrive as
    // notifications.
    QSqlQuery q = connection_->query();
    const bool file = connection_->kind() == ArchiveConnection::Kind::File;
    if (!connection_->exec(q, file ? u"PRAGMA data_version"_s : u"SELECT 1"_s) || !q.next()) {
        // The query lets go of its result before the connection it belongs to is destroyed.
        q = QSqlQuery();
        connection_.reset(); // made again at the next beat
        return;
    }
    if (!file)
        return;
    // SQLite changes this number when another connection commits, so writes made by this program
    // through its other connections show up as well.
    const qint64 version = q.value(0).toLongLong();
    if (version != dataVersion_) {
        dataVersion_ = version;
        Q_EMIT changed({});
    }
}
