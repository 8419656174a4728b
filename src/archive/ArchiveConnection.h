#pragma once

#include "shell/StoreResult.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

struct sqlite3;

// One connection to the archive for the length of one operation; it is closed
// when the object goes out of scope. Declare it before the queries that use
// it, so that they are gone first.
//
// The archive is a file, or a database on a PostgreSQL server named by a URI
// (shell/ArchiveLocation.h). The statements of the rooms above are written in
// the SQL both understand (identifiers quoted, new keys by RETURNING); what
// differs between the two lives here and in Schema.
class ArchiveConnection {
public:
    enum class Mode {
        Existing, // the file must exist and be an archive
        Create,   // a new file is made where none exists
        Watching, // an existing archive held open to follow others' writes; never asks for a password
    };
    enum class Kind { File, Server };

    explicit ArchiveConnection(const QString &location, Mode mode = Mode::Existing);
    ~ArchiveConnection();
    ArchiveConnection(const ArchiveConnection &) = delete;
    ArchiveConnection &operator=(const ArchiveConnection &) = delete;

    bool isOpen() const { return open_; }
    Kind kind() const { return kind_; }
    QString errorText() const { return error_; }
    // Whether the last statement that failed gave up waiting for a lock that
    // another connection held (a file's busy timeout, a server's lock timeout).
    bool failedOnLock() const { return failedOnLock_; }
    QSqlDatabase &db() { return db_; }

    // Table names as stored; false when they cannot be read.
    bool tableNames(QStringList &names);
    // Whether a table of exactly this name exists (letter case counts).
    bool hasTable(const QString &exactName);

    // Inside a transaction: makes `table` by `statements` (its CREATE TABLE,
    // then its indexes) unless it is there. On a server two programs making
    // the same table at once would both find it missing and the second would
    // fail on the first's: the check and the making are held against any other
    // connection doing the same until the transaction ends. A file archive's
    // write transaction holds the whole file already.
    bool ensureTable(const QString &table, const QStringList &statements);

    struct Column {
        QString name;
        bool isText = false;
    };
    // A table's columns in their order; empty optional when they cannot be read.
    std::optional<QList<Column>> columns(const QString &table);

    // Inside a transaction: holds the row of `table` whose Indice is `key`
    // against every other connection's writes until the transaction ends, so
    // that what is read next (the highest order number of a list) stays true.
    // A file archive's write transaction holds the whole file already.
    // NotFound when there is no such row (another workstation deleted it);
    // failed when the lock could not be taken.
    [[nodiscard]] StoreOutcome lockRow(const QString &table, qint32 key);

    // Inside a transaction: holds the whole of `table` against every other
    // connection's writes (reads go on) until the transaction ends, so that a
    // description found free stays free until it is written. Holding one row
    // would not do: another workstation writes the same description on a row
    // of its own. A file archive's write transaction holds the whole file already.
    [[nodiscard]] StoreOutcome lockTable(const QString &table);

    // Runs an INSERT into `table` that ends in RETURNING "Indice" and gives the
    // key the archive chose: Statement when refused, BadValue when the key is no Long.
    StoreResult<qint32> insertForKey(const QString &table, const QString &sql, const QVariantList &values);

    // Before rows are added to `table` with keys of the archive's choosing: on
    // a server, the keys given next come after every key in the table, also
    // after rows another program wrote with keys of their own (as a file
    // archive's counter does by itself). False when that cannot be made sure.
    bool keysFollowRows(const QString &table);

    // Prepares `sql` for running many times with values bound each time.
    bool prepare(QSqlQuery &query, const QString &sql);
    // Prepares `sql`, binds the values in order to its "?" placeholders and runs it.
    bool exec(QSqlQuery &query, const QString &sql, const QVariantList &values = {});
    QSqlQuery query(); // a forward-only query on this connection

    // After a write to `table` about `key` (the list of a check, the layout of
    // a scan): on a server, every program listening on the channel "assegni"
    // is told "table:key". Inside a transaction the telling waits for its
    // commit and goes with it, so that only committed work is told, once per
    // table and key. A file archive is followed by its data version instead.
    [[nodiscard]] bool announce(const QString &table, qint32 key);

    // Inside a long write transaction on a file, when its last rows are in
    // and the commit is near: its pages are written to the file and synced
    // now, so that the commit waits for little. From then on the file is
    // held against other connections' reads too, until the commit or the
    // rollback. Nothing on a server, or when the pages cannot be written yet.
    void writeAhead();

    // A lock of this connection's own on (space, key), held until the
    // connection closes or its program ends by force: how a server tells a
    // run under way from one that ended. False when it cannot be taken; a
    // file archive has none to take and says true.
    [[nodiscard]] bool holdSessionLock(qint32 space, qint32 key);
    // Whether another connection holds that lock; empty on a file archive,
    // which cannot tell, and when it could not be learnt.
    std::optional<bool> sessionLockHeld(qint32 space, qint32 key);

private:
    void openFile(const QString &path, Mode mode);
    void openServer(const QString &location, Mode mode);
    void noteFailure(const QSqlError &error);
    bool sendAnnouncements();
    // A statement as the file archive runs it (names in brackets).
    static QString fileStatement(const QString &sql);
    // The file's own SQLite connection under Qt's, or null.
    sqlite3 *sqliteHandle();
    friend class ArchiveTransaction;
    friend class RowInserter;

    QString name_;
    QSqlDatabase db_;
    Kind kind_ = Kind::File;
    bool open_ = false;
    bool failedOnLock_ = false;
    bool inTransaction_ = false;
    QStringList announcements_; // told at the commit of the transaction
    QString error_;
};

// A transaction that rolls back unless committed. On a file archive it takes
// the write lock at once: two workstations that both read before writing would
// otherwise each wait for the other.
class ArchiveTransaction {
public:
    explicit ArchiveTransaction(ArchiveConnection &connection);
    ~ArchiveTransaction();
    ArchiveTransaction(const ArchiveTransaction &) = delete;
    ArchiveTransaction &operator=(const ArchiveTransaction &) = delete;
    bool isActive() const { return active_; }
    bool commit();

private:
    ArchiveConnection &connection_;
    bool active_ = false;
};

namespace Archive {

inline const QString LayoutTable = QStringLiteral("TipiAssegni");
inline const QString ListTable = QStringLiteral("Elenchi");
inline const QString EntryTable = QStringLiteral("DettaglioElenco");
// Not one of the three: the sheet scans of the layouts, made with the first.
inline const QString LayoutImageTable = QStringLiteral("ImmaginiModuli");
// Not one of the three either: the register of printed checks and the
// numbering of the layouts whose checks are numbered, made with their first row.
inline const QString RegisterTable = QStringLiteral("RegistroAssegni");
inline const QString NumberingTable = QStringLiteral("NumerazioneModuli");
// Check numbers have at most twelve digits.
inline constexpr qint64 LargestCheckNumber = 999999999999LL;

// The channel on which a server archive's writes are told.
inline const QString ChangeChannel = QStringLiteral("assegni");

// Descriptions and other texts compare as the archive always has: letter case
// is ignored for every letter, accented ones included.
bool sameText(const QString &a, const QString &b);

// A table or column name as it stands in a statement, in double quotes.
QString quoted(const QString &name);

// Keeps the password of the server archive `shownLocation` (its URI without
// one) for the rest of the session, in memory only.
void rememberPassword(const QString &shownLocation, const QString &password);
// Forgets the server passwords given in this session.
void forgetPasswords();

} // namespace Archive
