#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

// One connection to an archive file for the length of one operation; it is
// closed when the object goes out of scope. Declare it before the queries that
// use it, so that they are gone first.
class ArchiveConnection {
public:
    enum class Mode {
        Existing, // the file must exist and be an archive
        Create,   // a new file is made where none exists
    };

    explicit ArchiveConnection(const QString &path, Mode mode = Mode::Existing);
    ~ArchiveConnection();
    ArchiveConnection(const ArchiveConnection &) = delete;
    ArchiveConnection &operator=(const ArchiveConnection &) = delete;

    bool isOpen() const { return open_; }
    QString errorText() const { return error_; }
    QSqlDatabase &db() { return db_; }

    // Table names as stored; false when they cannot be read.
    bool tableNames(QStringList &names);
    // Whether a table of exactly this name exists (letter case counts).
    bool hasTable(const QString &exactName);

    // Prepares `sql`, binds the values in order to its "?" placeholders and runs it.
    bool exec(QSqlQuery &query, const QString &sql, const QVariantList &values = {});
    QSqlQuery query(); // a forward-only query on this connection

private:
    QString name_;
    QSqlDatabase db_;
    bool open_ = false;
    QString error_;
};

// A transaction that rolls back unless committed.
class ArchiveTransaction {
public:
    explicit ArchiveTransaction(ArchiveConnection &connection);
    ~ArchiveTransaction();
    ArchiveTransaction(const ArchiveTransaction &) = delete;
    ArchiveTransaction &operator=(const ArchiveTransaction &) = delete;
    bool isActive() const { return active_; }
    bool commit();

private:
    QSqlDatabase &db_;
    bool active_ = false;
};

namespace Archive {

inline const QString LayoutTable = QStringLiteral("TipiAssegni");
inline const QString ListTable = QStringLiteral("Elenchi");
inline const QString EntryTable = QStringLiteral("DettaglioElenco");
// Not one of the three: the sheet scans of the layouts, made with the first.
inline const QString LayoutImageTable = QStringLiteral("ImmaginiModuli");

// Descriptions and other texts compare as the archive always has: letter case
// is ignored for every letter, accented ones included.
bool sameText(const QString &a, const QString &b);

} // namespace Archive
