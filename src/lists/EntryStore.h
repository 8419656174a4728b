#pragma once

#include "lists/ListRecords.h"
#include "shell/StoreResult.h"

#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <memory>

class ArchiveConnection;
class ArchiveTransaction;

// Reads and writes of Elenchi and DettaglioElenco. A failed result tells why
// (StoreFailure): a statement that could not run, rows that could not all be
// read, or a row holding a value its column's type cannot.
namespace EntryStore {

// The description of the list with this key; NotFound when there is none.
[[nodiscard]] StoreResult<QString> listDescription(ArchiveConnection &archive, qint32 list);

// The rows of a list: the checks that can be read, and apart from them the
// rows holding a value their column cannot; each kind in Ordinale order.
struct ListEntries {
    QList<EntryRecord> entries;
    QList<UnreadableEntry> unreadable;
};
// A row that cannot be read does not fail the list: each caller decides what
// it may do without that row.
[[nodiscard]] StoreResult<ListEntries> entriesOfList(ArchiveConnection &archive, qint32 list);

// A new list; gives the key the archive assigned.
[[nodiscard]] StoreResult<qint32> insertList(ArchiveConnection &archive, const QString &description);

// The highest Ordinale of the list (0 when it has no checks), read inside a
// transaction with the list held against other workstations' writes;
// NotFound when the list is not there (any more).
[[nodiscard]] StoreResult<qint16> lastOrdinale(ArchiveConnection &archive, qint32 list);

// Appends checks to a list, numbered on from its last Ordinale, in one transaction.
[[nodiscard]] StoreOutcome appendEntries(ArchiveConnection &archive, qint32 list, const QList<EntryRecord> &entries);

// Appends checks to a list inside one transaction, numbered on from the
// list's last Ordinale: what was appended before commit() is kept together or
// not at all, and a refused check leaves the ones before it to commit.
class EntryAppender {
public:
    explicit EntryAppender(ArchiveConnection &archive, qint32 list);
    ~EntryAppender();
    EntryAppender(const EntryAppender &) = delete;
    EntryAppender &operator=(const EntryAppender &) = delete;

    // The checks that appendAll() writes with one statement; fewer go one by one.
    static constexpr int RowsPerStatement = 64;

    // Begins the transaction and reads the list's last Ordinale.
    [[nodiscard]] StoreOutcome start();
    // The check with the next Ordinale; failed (and nothing written) when the
    // archive refuses it or the list already holds 32767 checks.
    [[nodiscard]] StoreOutcome append(const EntryRecord &entry);
    // The checks in their order, as append() one after the other would write
    // them: all, or when one is refused those before it and none from it on,
    // and failed. appended() then tells which was refused.
    [[nodiscard]] StoreOutcome appendAll(const QList<EntryRecord> &entries);
    // The checks appended since start().
    int appended() const { return ordinale_ - startOrdinale_; }
    [[nodiscard]] StoreOutcome commit();

private:
    void bind(QSqlQuery &query, int row, const EntryRecord &entry, int ordinale);
    bool insertRows(const EntryRecord *entries);
    std::optional<qsizetype> insertEachUntilRefused(const EntryRecord *entries, qsizetype count);
    bool run(const QString &statement);
    bool undoTo(int ordinale);

    ArchiveConnection &archive_;
    qint32 list_;
    int startOrdinale_ = 0;
    int ordinale_ = 0;
    std::unique_ptr<ArchiveTransaction> transaction_;
    QSqlQuery insertOne_;
    QSqlQuery insertRows_;
    bool rowsPrepared_ = false;
    QStringList placeholders_; // of every row of the insert of several, in order
};

} // namespace EntryStore
