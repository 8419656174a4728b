#pragma once

#include "lists/ListRecords.h"
#include "shell/StoreResult.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <memory>

class ArchiveConnection;
class ArchiveTransaction;

// Reads and writes of Elenchi and DettaglioElenco. A failed result tells why
// (StoreFailure): a statement that could not run, rows that could not all be
// read, or a row holding a value its column's type cannot.
namespace EntryStore {

// The description of the list with this key; NotFound when there is none.
[[nodiscard]] StoreResult<QString> listDescription(ArchiveConnection &archive, qint32 list);

// The checks of a list in Ordinale order.
[[nodiscard]] StoreResult<QList<EntryRecord>> entriesOfList(ArchiveConnection &archive, qint32 list);

// The number each check of the list stands printed on in the check register,
// by the check's key (the latest row where a check was printed again); none
// for an archive without the register.
[[nodiscard]] StoreResult<QHash<qint32, qint64>> printedNumbers(ArchiveConnection &archive, qint32 list);

// A new list; gives the key the archive assigned.
[[nodiscard]] StoreResult<qint32> insertList(ArchiveConnection &archive, const QString &description);

// The highest Ordinale of the list (0 when it has no checks), read inside a
// transaction with the list held against other workstations' writes;
// NotFound when the list is not there (any more).
[[nodiscard]] StoreResult<qint16> lastOrdinale(ArchiveConnection &archive, qint32 list);

// Appends checks to a list, numbered on from its last Ordinale, in one transaction.
[[nodiscard]] StoreOutcome appendEntries(ArchiveConnection &archive, qint32 list, const QList<EntryRecord> &entries);

// Appends checks to a list one by one inside one transaction, numbered on from
// the list's last Ordinale: what was appended before commit() is kept together
// or not at all, and a refused check leaves the ones before it to commit.
class EntryAppender {
public:
    explicit EntryAppender(ArchiveConnection &archive, qint32 list);
    ~EntryAppender();
    EntryAppender(const EntryAppender &) = delete;
    EntryAppender &operator=(const EntryAppender &) = delete;

    // Begins the transaction and reads the list's last Ordinale.
    [[nodiscard]] StoreOutcome start();
    // The check with the next Ordinale; failed (and nothing written) when the
    // archive refuses it or the list already holds 32767 checks.
    [[nodiscard]] StoreOutcome append(const EntryRecord &entry);
    [[nodiscard]] StoreOutcome commit();

private:
    bool insert(const EntryRecord &entry);

    ArchiveConnection &archive_;
    qint32 list_;
    int ordinale_ = 0;
    std::unique_ptr<ArchiveTransaction> transaction_;
    QSqlQuery insert_;
    std::optional<EntryRecord> last_; // the row bound last
    QList<EntryRecord> appended_;     // on a server, to begin again after a refused row
};

} // namespace EntryStore
