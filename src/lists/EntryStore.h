#pragma once

#include "lists/ListRecords.h"
#include "shell/StoreResult.h"

#include <QList>

class ArchiveConnection;

// Reads and writes of Elenchi and DettaglioElenco. A failed result tells why
// (StoreFailure): a statement that could not run, rows that could not all be
// read, or a row holding a value its column's type cannot.
namespace EntryStore {

// The description of the list with this key; NotFound when there is none.
[[nodiscard]] StoreResult<QString> listDescription(ArchiveConnection &archive, qint32 list);

// The checks of a list in Ordinale order.
[[nodiscard]] StoreResult<QList<EntryRecord>> entriesOfList(ArchiveConnection &archive, qint32 list);

// A new list; gives the key the archive assigned.
[[nodiscard]] StoreResult<qint32> insertList(ArchiveConnection &archive, const QString &description);

// Appends checks to a list, numbered on from its last Ordinale, in one transaction.
[[nodiscard]] StoreOutcome appendEntries(ArchiveConnection &archive, qint32 list, const QList<EntryRecord> &entries);

} // namespace EntryStore
