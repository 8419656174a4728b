#include "archive/ArchiveConnection.h"

#include "archive/StoredValue.h"
#include "shell/ArchiveLocation.h"
#include "shell/Prompt.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <locale.h>
#include <sqlite3.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("assegni-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Archives often sit on shared folders: wait for another workstation's lock
// rather than fail at once.
constexpr int BusyTimeoutMs = 5000;

// A server that does not answer, or a list another workstation holds locked
// for longer than any import takes, is a failure rather than a wait without end.
constexpr int ServerConnectTimeoutS = 15;
constexpr QLatin1StringView ServerLockTimeout = "30s"_L1;

// Server passwords typed in this session, by the URI shown; never written anywhere.
QHash<QString, QString> &sessionPasswords()
{
    static QHash<QString, QString> passwords;
    return passwords;
}

// A statement as the file archive is to run it. SQLite takes a double-quoted
// name that names no column for a text constant, so a table missing a column
// would be read as holding its name; in brackets a name is only ever a name.
// Texts in single quotes are left as they are.
QString forFile(const QString &sql)
{
    // Table definitions are stored as written, in the form other programs
    // reading the file know; their names all stand.
    if (sql.startsWith("CREATE "_L1))
        return sql;
    QString out;
    out.reserve(sql.size());
    bool inText = false;
    bool inName = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (inName) {
            if (c == u'"' && i + 1 < sql.size() && sql[i + 1] == u'"') { // a quote inside the name
                out += c;
                ++i;
            } else if (c == u'"') {
                out += u']';
                inName = false;
            } else {
                out += c;
            }
            continue;
        }
        if (c == u'\'')
            inText = !inText;
        if (!inText && c == u'"') {
            out += u'[';
            inName = true;
            continue;
        }
        out += c;
    }
    return out;
}

// libpq's own messages follow the process's language; while a connection is
// made they are read untranslated, to tell a missing password from other
// faults. The locale is this thread's alone, so no other thread notices.
class UntranslatedMessages {
public:
    UntranslatedMessages()
        : c_(newlocale(LC_MESSAGES_MASK, "C", static_cast<locale_t>(nullptr)))
    {
        if (c_)
            previous_ = uselocale(c_);
    }
    ~UntranslatedMessages()
    {
        if (!c_)
            return;
        uselocale(previous_);
        freelocale(c_);
    }
    UntranslatedMessages(const UntranslatedMessages &) = delete;
    UntranslatedMessages &operator=(const UntranslatedMessages &) = delete;

private:
    locale_t c_;
    locale_t previous_ = LC_GLOBAL_LOCALE;
};

bool openUntranslated(QSqlDatabase &db)
{
    const UntranslatedMessages english;
    return db.open();
}

bool needsPassword(const QSqlDatabase &db)
{
    return db.lastError().text().contains("no password supplied"_L1);
}

} // namespace

ArchiveConnection::ArchiveConnection(const QString &location, Mode mode)
    : name_(nextConnectionName())
{
    if (ArchiveLocation::isServer(location))
        openServer(location, mode);
    else
        openFile(location, mode == Mode::Create ? Mode::Create : Mode::Existing);
}

void ArchiveConnection::openFile(const QString &path, Mode mode)
{
    kind_ = Kind::File;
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

void ArchiveConnection::openServer(const QString &location, Mode mode)
{
    kind_ = Kind::Server;
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    const std::optional<ArchiveLocation::ServerAddress> address = ArchiveLocation::parseServer(location);
    const std::optional<QString> connection = address ? address->connectionString() : std::nullopt;
    if (!connection) {
        error_ = QStringLiteral("not a server address");
        return;
    }
    if (!db_.isValid()) {
        error_ = QStringLiteral("the PostgreSQL driver is not installed");
        return;
    }
    // The defaults come first: the URI's own parameters override them.
    db_.setConnectOptions(QStringLiteral("connect_timeout=%1 application_name=Assegni ").arg(ServerConnectTimeoutS) +
                          *connection);
    const QString shown = ArchiveLocation::shown(location);
    // A password in the URI, else one given earlier in the session, else
    // libpq's own sources (password file, environment, service file).
    std::optional<QString> password = address->password;
    const bool fromSession = !password && sessionPasswords().contains(shown);
    if (fromSession)
        password = sessionPasswords().value(shown);
    if (password)
        db_.setPassword(*password);
    bool opened = openUntranslated(db_);
    if (!opened && fromSession) // changed on the server since: asked again next time
        sessionPasswords().remove(shown);
    if (!opened && !password && mode != Mode::Watching && needsPassword(db_)) {
        if (const std::optional<QString> typed = prompt().askPassword(shown)) {
            db_.setPassword(*typed);
            opened = openUntranslated(db_);
            if (opened)
                sessionPasswords().insert(shown, *typed);
        }
    }
    if (!opened) {
        error_ = db_.lastError().text();
        return;
    }
    // Dates go both ways as YYYY-MM-DD; a text of day and month in another
    // order is refused, not read the server's way round.
    QSqlQuery setup(db_);
    if (!setup.exec(u"SET lock_timeout = '%1'"_s.arg(ServerLockTimeout)) ||
        !setup.exec(u"SET DateStyle = 'ISO, YMD'"_s)) {
        error_ = setup.lastError().text();
        setup = QSqlQuery();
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
    // The tables of the schema the connection works in (public unless the URI's options say otherwise).
    const QString sql = kind_ == Kind::File ? u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"_s
                                            : u"SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                              u"current_schema() AND table_type = 'BASE TABLE' ORDER BY table_name"_s;
    if (!exec(q, sql))
        return false;
    // A walk that stopped on an error is not the catalogue's end.
    while (q.next())
        names.append(q.value(0).toString());
    return !q.lastError().isValid();
}

bool ArchiveConnection::hasTable(const QString &exactName)
{
    QStringList names;
    return tableNames(names) && names.contains(exactName, Qt::CaseSensitive);
}

bool ArchiveConnection::ensureTable(const QString &table, const QStringList &statements)
{
    QSqlQuery q = query();
    if (kind_ == Kind::Server &&
        !exec(q, u"SELECT pg_advisory_xact_lock(hashtext(?))"_s, {QString(u"assegni table "_s + table)}))
        return false;
    if (hasTable(table))
        return true;
    for (const QString &sql : statements)
        if (!exec(q, sql))
            return false;
    return true;
}

std::optional<QList<ArchiveConnection::Column>> ArchiveConnection::columns(const QString &table)
{
    QSqlQuery q = query();
    const QString sql = kind_ == Kind::File ? u"SELECT name, type FROM pragma_table_info(?)"_s
                                            : u"SELECT column_name, data_type FROM information_schema.columns "
                                              u"WHERE table_schema = current_schema() AND table_name = ? "
                                              u"ORDER BY ordinal_position"_s;
    if (!exec(q, sql, {table}))
        return std::nullopt;
    QList<Column> out;
    while (q.next()) {
        // Declared types that give text affinity (the archive's own say TEXT),
        // and the server's text types.
        const QString type = q.value(1).toString().toUpper();
        const bool text = type.contains(u"CHAR"_s) || type.contains(u"CLOB"_s) || type.contains(u"TEXT"_s);
        out.append({q.value(0).toString(), text});
    }
    if (q.lastError().isValid())
        return std::nullopt;
    return out;
}

StoreOutcome ArchiveConnection::lockRow(const QString &table, qint32 key)
{
    QSqlQuery q = query();
    const QString lock = kind_ == Kind::Server ? u" FOR UPDATE"_s : QString();
    if (!exec(q, u"SELECT 1 FROM %1 WHERE \"Indice\" = ?%2"_s.arg(Archive::quoted(table), lock), {key}))
        return StoreOutcome::failed();
    if (q.next())
        return StoreOutcome::done({});
    return q.lastError().isValid() ? StoreOutcome::failed(StoreFailure::Reading) : StoreOutcome::notFound();
}

StoreOutcome ArchiveConnection::lockTable(const QString &table)
{
    if (kind_ == Kind::File)
        return open_ ? StoreOutcome::done({}) : StoreOutcome::failed();
    // The mode that excludes itself and every write, not the readers; the name
    // is one of the archive's own.
    QSqlQuery q = query();
    if (!exec(q, u"LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE"_s.arg(Archive::quoted(table))))
        return StoreOutcome::failed();
    return StoreOutcome::done({});
}

bool ArchiveConnection::keysFollowRows(const QString &table)
{
    if (kind_ == Kind::File)
        return open_;
    // The name is one of the archive's own, never outside input. One statement:
    // the counter moves only when a key at or past it is there already.
    const QString name = Archive::quoted(table);
    QString literal = name;
    literal.replace(u'\'', u"''"_s);
    QSqlQuery q = query();
    return exec(q, u"SELECT setval(k.s, k.m) FROM (SELECT pg_get_serial_sequence('%1', 'Indice') AS s, "
                   u"(SELECT max(\"Indice\") FROM %2) AS m) AS k "
                   u"WHERE k.m > coalesce(pg_sequence_last_value(k.s::regclass), 0)"_s.arg(literal, name));
}

StoreResult<qint32> ArchiveConnection::insertForKey(const QString &table, const QString &sql,
                                                    const QVariantList &values)
{
    if (!keysFollowRows(table))
        return StoreResult<qint32>::failed();
    QSqlQuery q = query();
    if (!exec(q, sql, values))
        return StoreResult<qint32>::failed();
    if (!q.next())
        return StoreResult<qint32>::failed(q.lastError().isValid() ? StoreFailure::Statement : StoreFailure::Reading);
    const std::optional<qint32> key = StoredValue::integer32(q.value(0));
    // A statement left unfinished would keep a file archive's transaction from committing.
    q.finish();
    return key ? StoreResult<qint32>::done(*key) : StoreResult<qint32>::failed(StoreFailure::BadValue);
}

bool ArchiveConnection::prepare(QSqlQuery &q, const QString &sql)
{
    if (!open_)
        return false;
    if (!q.prepare(kind_ == Kind::File ? forFile(sql) : sql)) {
        noteFailure(q.lastError());
        return false;
    }
    return true;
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
    // A server prepares only queries and row changes, never a CREATE or DROP;
    // a statement without values needs no preparing on either kind.
    if (values.isEmpty()) {
        if (!q.exec(kind_ == Kind::File ? forFile(sql) : sql)) {
            noteFailure(q.lastError());
            return false;
        }
        return true;
    }
    if (!prepare(q, sql))
        return false;
    for (const QVariant &value : values)
        q.addBindValue(value);
    if (!q.exec()) {
        noteFailure(q.lastError());
        return false;
    }
    return true;
}

bool ArchiveConnection::announce(const QString &table, qint32 key)
{
    if (!open_)
        return false;
    if (kind_ == Kind::File)
        return true;
    const QString payload = table + u':' + QString::number(key);
    if (inTransaction_) {
        if (!announcements_.contains(payload)) // a handful a transaction
            announcements_.append(payload);
        return true;
    }
    announcements_ = {payload};
    return sendAnnouncements();
}

bool ArchiveConnection::holdSessionLock(qint32 space, qint32 key)
{
    if (!open_)
        return false;
    if (kind_ == Kind::File)
        return true;
    QSqlQuery q = query();
    return exec(q, u"SELECT pg_advisory_lock(?, ?)"_s, {space, key}) && q.next();
}

std::optional<bool> ArchiveConnection::sessionLockHeld(qint32 space, qint32 key)
{
    if (!open_ || kind_ == Kind::File)
        return std::nullopt;
    QSqlQuery q = query();
    if (!exec(q, u"SELECT pg_try_advisory_lock(?, ?)"_s, {space, key}) || !q.next())
        return std::nullopt;
    if (!q.value(0).toBool())
        return true;
    // Taken here: nobody held it. Given back at once.
    q.finish();
    QSqlQuery unlock = query();
    if (!exec(unlock, u"SELECT pg_advisory_unlock(?, ?)"_s, {space, key}))
        return std::nullopt;
    return false;
}

bool ArchiveConnection::sendAnnouncements()
{
    const QStringList payloads = std::exchange(announcements_, {});
    for (const QString &payload : payloads) {
        QSqlQuery q = query();
        if (!exec(q, u"SELECT pg_notify(?, ?)"_s, {Archive::ChangeChannel, payload}))
            return false;
    }
    return true;
}

// Qt on this system uses the system's SQLite, the library this program is
// linked with; a driver of another build gives no handle of that type.
sqlite3 *ArchiveConnection::sqliteHandle()
{
    if (!open_ || kind_ != Kind::File || !db_.driver())
        return nullptr;
    const QVariant handle = db_.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

void ArchiveConnection::writeAhead()
{
    sqlite3 *db = sqliteHandle();
    if (!db || !inTransaction_ || sqlite3_db_cacheflush(db) != SQLITE_OK)
        return;
    // Synced through SQLite's own file: another descriptor of it, once
    // closed, would drop the locks SQLite holds on it.
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file && file->pMethods)
        file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
}

QString ArchiveConnection::fileStatement(const QString &sql)
{
    return forFile(sql);
}

void ArchiveConnection::noteFailure(const QSqlError &error)
{
    error_ = error.text();
    // SQLite's SQLITE_BUSY and SQLITE_LOCKED; PostgreSQL's lock_not_available.
    const QString code = error.nativeErrorCode();
    failedOnLock_ = kind_ == Kind::File ? code == u"5"_s || code == u"6"_s : code == u"55P03"_s;
}

ArchiveTransaction::ArchiveTransaction(ArchiveConnection &connection)
    : connection_(connection)
{
    if (!connection.isOpen())
        return;
    if (connection.kind() == ArchiveConnection::Kind::Server) {
        active_ = connection.db().transaction();
        if (!active_)
            connection.noteFailure(connection.db().lastError());
    } else {
        QSqlQuery begin = connection.query();
        active_ = connection.exec(begin, u"BEGIN IMMEDIATE"_s);
    }
    connection.inTransaction_ = active_;
    connection.announcements_.clear();
}

ArchiveTransaction::~ArchiveTransaction()
{
    if (active_)
        connection_.db().rollback();
    connection_.inTransaction_ = false;
    connection_.announcements_.clear();
}

bool ArchiveTransaction::commit()
{
    if (!active_)
        return false;
    active_ = false;
    connection_.inTransaction_ = false;
    // What the transaction wrote is told in it, just before it ends.
    if (!connection_.sendAnnouncements()) { // its failure is noted
        connection_.db().rollback();
        return false;
    }
    if (connection_.db().commit())
        return true;
    connection_.noteFailure(connection_.db().lastError());
    connection_.db().rollback();
    return false;
}

namespace Archive {

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString quoted(const QString &name)
{
    QString inner = name;
    return u'"' + inner.replace(u'"', u"\"\""_s) + u'"';
}

void rememberPassword(const QString &shownLocation, const QString &password)
{
    sessionPasswords().insert(shownLocation, password);
}

void forgetPasswords()
{
    sessionPasswords().clear();
}

} // namespace Archive
