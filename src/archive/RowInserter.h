#pragma once

#include "archive/ArchiveConnection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>
#include <QtGlobal>
#include <span>

struct sqlite3_stmt;

// A value as a row gives it to RowInserter: nothing (NULL), a whole number or
// a text. A text is only viewed: it must outlive the call to add().
struct RowValue {
    enum class Type { Null, Integer, Text };

    RowValue() = default;
    RowValue(qint64 n)
        : type(Type::Integer)
        , integer(n)
    {}
    RowValue(QStringView s)
        : type(Type::Text)
        , text(s)
    {}
    RowValue(const QString &s)
        : type(Type::Text)
        , text(s)
    {}

    Type type = Type::Null;
    qint64 integer = 0;
    QStringView text;
};

// Many rows added to one table, each given its key (Indice) by the archive,
// inside the caller's transaction. On a file each row runs one statement
// prepared once, its values bound through SQLite's own interface: binding
// them through Qt costs several times what SQLite's insert does. On a server
// the rows go many to a statement, their keys returned by it.
class RowInserter {
public:
    RowInserter(ArchiveConnection &archive, const QString &table, const QStringList &columns);
    ~RowInserter();
    RowInserter(const RowInserter &) = delete;
    RowInserter &operator=(const RowInserter &) = delete;

    // One row's values in the order of the columns; a text is bound as it is
    // (the caller trims what it stores trimmed). False once any row failed.
    bool add(std::span<const RowValue> values);

    // The rows still held are written, and the keys of all of them given in
    // the order they were added. Statement when a row was refused, BadValue
    // when a key given back is no Long.
    [[nodiscard]] StoreResult<QList<qint32>> finish();

private:
    bool flush();

    ArchiveConnection &archive_;
    QString head_;
    qsizetype columnCount_ = 0;
    bool failed_ = false;
    StoreFailure failure_ = StoreFailure::Statement;
    QList<qint32> keys_;
    // A file's statement.
    sqlite3_stmt *statement_ = nullptr;
    // A server's rows not yet written, and the statement of a full batch.
    QVariantList pending_;
    QSqlQuery batch_;
    qsizetype batchRows_ = 0;
};
