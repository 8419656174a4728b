#include "archive/ArchiveConnection.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("assegni-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Archives often sit on shared folders: wait for another workstation's lock
// rather than fail at once.
constexpr int BusyTimeoutMs = 5000;

} // namespace

ArchiveConnection::ArchiveConnection(const QString &path, Mode mode)
    : name_(nextConnectionName())
{
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    if (path.isEmpty()) {
        error_ = QStringLiteral("no archive");
        return;
    }
    // SQLite takes a file of zero bytes for an empty database; to the user it is
    // no archive. Making a new one in its place is the create command's job.
    if (mode == Mode::Existing && QFileInfo(path).isFile() && QFileInfo(path).size() == 0) {
        error_ = QStringLiteral("empty file");
        return;
    }
    // A URI lets "mode=rw" refuse a missing file instead of creating an empty one.
    QUrl uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    uri.setQuery(mode == Mode::Create ? QStringLiteral("mode=rwc") : QStringLiteral("mode=rw"));
    db_.setDatabaseName(uri.toString(QUrl::FullyEncoded));
    db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!db_.open()) {
        error_ = db_.lastError().text();
        return;
    }
    // SQLite opens any file lazily; reading the catalogue tells an archive from other files.
    QSqlQuery probe(db_);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        error_ = probe.lastError().text();
        probe = QSqlQuery();
        db_.close();
        return;
    }
    open_ = true;
}

ArchiveConnection::~ArchiveConnection()
{
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

bool ArchiveConnection::tableNames(QStringList &names)
{
    names.clear();
    if (!open_)
        return false;
    QSqlQuery q = query();
    if (!exec(q, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid")))
        return false;
    // One pass over the catalogue; a walk that stopped on an error is not its end.
    while (q.next())
        names.append(q.value(0).toString());
    return !q.lastError().isValid();
}

bool ArchiveConnection::hasTable(const QString &exactName)
{
    QStringList names;
    return tableNames(names) && names.contains(exactName, Qt::CaseSensitive);
}

QSqlQuery ArchiveConnection::query()
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    return q;
}

bool ArchiveConnection::exec(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    if (!open_)
        return false;
    if (!q.prepare(sql)) {
        error_ = q.lastError().text();
        return false;
    }
    for (const QVariant &value : values)
        q.addBindValue(value);
    if (!q.exec()) {
        error_ = q.lastError().text();
        return false;
    }
    return true;
}

ArchiveTransaction::ArchiveTransaction(ArchiveConnection &connection)
    : db_(connection.db())
{
    active_ = connection.isOpen() && db_.transaction();
}

ArchiveTransaction::~ArchiveTransaction()
{
    if (active_)
        db_.rollback();
}

bool ArchiveTransaction::commit()
{
    if (!active_)
        return false;
    active_ = false;
    if (db_.commit())
        return true;
    db_.rollback();
    return false;
}

namespace Archive {

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace Archive
