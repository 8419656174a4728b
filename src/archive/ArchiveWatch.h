#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class ArchiveConnection;

// What another desk (or this one) changed in the archive: a table and the key
// its write was about (ArchiveConnection::announce), or anything at all.
struct ArchiveChange {
    QString table; // empty: anything may have changed
    qint32 key = 0;

    bool concerns(const QString &t) const { return table.isEmpty() || table == t; }
    bool concerns(const QString &t, qint32 k) const { return table.isEmpty() || (table == t && key == k); }

    // A payload heard on the channel; one this program did not write (another
    // program may speak on it too) counts as anything.
    static ArchiveChange fromPayload(const QString &payload);
};

// Follows the archive in use for the open windows. A server archive tells its
// writes (ArchiveConnection::announce) to a connection held open for it; a
// file's data version is read when the program becomes active and every few
// seconds while it is. A connection found lost is made again, and everything
// counts as changed once. Only windows use it, and only while one follows.
class ArchiveWatch : public QObject {
    Q_OBJECT
public:
    static ArchiveWatch &instance();
    ~ArchiveWatch() override;

    // `told` is called with every change until `receiver` is destroyed.
    void follow(QObject *receiver, std::function<void(const ArchiveChange &)> told);

    // Reads the archive's state now rather than at the next beat.
    void look();

Q_SIGNALS:
    void changed(const ArchiveChange &change);

private:
    ArchiveWatch();
    void open();
    void close();
    void followState();

    int followers_ = 0;
    QString location_;
    std::unique_ptr<ArchiveConnection> connection_;
    qint64 dataVersion_ = -1;
    QTimer beat_;
};
