/*
 * Inserts rows into one table and collects the keys they receive. For an SQLite file the
 * constructor prepares one statement, which add() steps once per row; otherwise statement_ stays
 * null, add() gathers values in pending_ and flush() writes them in multi-row statements. finish()
 * sends the remainder and must come last, as it hands over the keys. A failure is final: later
 * rows are refused and finish() reports it, but rows already written are not taken back here.
 */
#include "archive/RowInserter.h"

#include "archive/StoredValue.h"

#include <algorithm>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Rows a server statement writes: far below its limit of bound values for
// any table of the archive.
constexpr qsizetype RowsPerStatement = 100;

// For 3 columns this gives "(?, ?, ?)".
QString tuple(qsizetype columns)
{
    QString one = u"(?"_s;
    for (qsizetype i = 1; i < columns; ++i)
        one += u", ?"_s;
    return one + u')';
}

} // namespace

RowInserter::RowInserter(ArchiveConnection &archive, const QString &table, const QStringList &columns)
    : archive_(archive)
    , columnCount_(columns.size())
    , batch_(archive.query())
{
    QStringList names;
    names.reserve(columns.size());
    for (const QString &c : columns)
        names << Archive::quoted(c);
    head_ = u"INSERT INTO "_s + Archive::quoted(table) + u" ("_s + names.join(u", "_s) + u") VALUES "_s;
    // An empty column list has to stop here, since flush() divides by columnCount_.
    if (!archive.isOpen() || columns.isEmpty()) {
        failed_ = true;
        return;
    }
    if (sqlite3 *db = archive.sqliteHandle()) {
        const QByteArray sql = ArchiveConnection::fileStatement(head_ + tuple(columnCount_)).toUtf8();
        if (sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
            SQLITE_OK) {
            // Message and code are read before any further call on the handle can replace them.
            archive_.noteFailure(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                                           QString::number(sqlite3_errcode(db))));
            sqlite3_finalize(statement_);
            statement_ = nullptr;
            failed_ = true;
        }
    }
}

RowInserter::~RowInserter()
{
    // Does nothing for the null statement of a server. A file's statement has to be finalized
    // before its connection closes, so the archive must outlive this object.
    sqlite3_finalize(statement_);
}

bool RowInserter::add(std::span<const RowValue> values)
{
    if (failed_)
        return false;
    if (qsizetype(values.size()) != columnCount_) {
        failed_ = true;
        return false;
    }
    if (!statement_) {
        for (const RowValue &v : values) {
            switch (v.type) {
            case RowValue::Type::Null: pending_.append(QVariant(QMetaType(QMetaType::LongLong))); break;
            case RowValue::Type::Integer: pending_.append(v.integer); break;
            case RowValue::Type::Text:
                // The driver binds a null text as NULL, which required columns refuse.
                pending_.append(v.text.isNull() ? QString(QLatin1StringView("")) : v.text.toString());
                break;
            }
        }
        // pending_ counts values, not rows: with 3 columns it is flushed at 300. Equality is
        // enough because rows are added whole.
        if (pending_.size() == RowsPerStatement * columnCount_)
            return flush();
        return true;
    }
    // SQLite numbers its parameters from 1, while the bindValue() positions in flush() start at 0.
    int at = 1;
    int status = SQLITE_OK;
    for (const RowValue &v : values) {
        switch (v.type) {
        case RowValue::Type::Null: status = sqlite3_bind_null(statement_, at); break;
        case RowValue::Type::Integer: status = sqlite3_bind_int64(statement_, at, v.integer); break;
        // The length is given in bytes: 5 UTF-16 units are passed as 10.
        case RowValue::Type::Text:
            // The view outlives the step below: SQLite need not copy it. An
            // empty text is still a text, never the NULL a null pointer binds.
            status = sqlite3_bind_text16(statement_, at, v.text.isNull() ? u"" : v.text.utf16(),
                                         int(v.text.size() * sizeof(char16_t)), SQLITE_STATIC);
            break;
        }
        if (status != SQLITE_OK)
            break;
        ++at;
    }
    if (status == SQLITE_OK)
        status = sqlite3_step(statement_);
    sqlite3 *db = sqlite3_db_handle(statement_);
    if (status != SQLITE_DONE) {
        // The statement's own code names a refusal (a CHECK, a lock) better than the connection's.
        const int code = sqlite3_reset(statement_);
        // After a failed bind nothing was stepped, so the reset reports OK and the bind's own
        // status is noted instead.
        archive_.noteFailure(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                                       QString::number(code == SQLITE_OK ? status : code)));
        sqlite3_clear_bindings(statement_);
        failed_ = true;
        return false;
    }
    sqlite3_reset(statement_);
    // The row is already written when its key is checked; a key of 2147483648 does not fit the
    // list and ends the run as BadValue.
    const sqlite3_int64 key = sqlite3_last_insert_rowid(db);
    if (key < 1 || key > std::numeric_limits<qint32>::max()) {
        failed_ = true;
        failure_ = StoreFailure::BadValue;
        return false;
    }
    keys_.append(qint32(key));
    return true;
}

bool RowInserter::flush()
{
    const qsizetype rows = pending_.size() / columnCount_;
    if (rows == 0)
        return true;
    // The statement is prepared again only when the row count changes: 250 rows take two runs of
    // 100 on one preparation, then one of 50 on another.
    if (rows != batchRows_) {
        QStringList tuples(rows, tuple(columnCount_));
        if (!archive_.prepare(batch_, head_ + tuples.join(u", "_s) + u" RETURNING \"Indice\""_s)) {
            failed_ = true;
            return false;
        }
        batchRows_ = rows;
    }
    for (qsizetype i = 0; i < pending_.size(); ++i)
        batch_.bindValue(int(i), pending_[i]);
    pending_.clear();
    if (!batch_.exec()) {
        archive_.noteFailure(batch_.lastError());
        failed_ = true;
        return false;
    }
    // The keys of one statement's rows are given in the order of its values,
    // ascending; the order the engine returns them in is its own.
    QList<qint32> keys;
    keys.reserve(rows);
    while (batch_.next()) {
        const std::optional<qint32> key = StoredValue::integer32(batch_.value(0));
        if (!key) {
            failed_ = true;
            failure_ = StoreFailure::BadValue;
            return false;
        }
        keys.append(*key);
    }
    batch_.finish();
    // Also catches a result that broke off on an error, which ends the loop above just like its
    // last row.
    if (keys.size() != rows) {
        failed_ = true;
        failure_ = StoreFailure::Reading;
        return false;
    }
    // Keys returned as 12, 10, 11 become 10, 11, 12, so the first row added gets 10 and keys_
    // stays in the order of the add() calls.
    std::sort(keys.begin(), keys.end());
    keys_.append(keys);
    return true;
}

StoreResult<QList<qint32>> RowInserter::finish()
{
    using Result = StoreResult<QList<qint32>>;
    // Only the server path can have rows waiting. The result of flush() may be ignored because
    // each of its failures sets failed_, tested next.
    if (!failed_ && !statement_)
        flush();
    if (failed_)
        return Result::failed(failure_);
    return Result::done(keys_);
}
