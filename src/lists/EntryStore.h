#pragma once

#include "lists/ListRecords.h"
#include "shell/StoreResult.h"

#include <QList>

class ArchiveConnection;

// Reads and writes of Elenchi and DettaglioElenco. Every function returns false
// when the archive refused or could not run a statement.
namespace EntryStore {

// The row of Elenchi whose Indice is `list`.
StoreResult<ListRecord> listRecord(ArchiveConnection &archive, qint32 list);

// The checks of a list in Ordinale order.
bool entriesOfList(ArchiveConnection &archive, qint32 list, QList<EntryRecord> &out);

// A new list; gives the key the archive assigned.
bool insertList(ArchiveConnection &archive, const QString &description, qint32 &newKey);

// Appends checks to a list, numbered on from its last Ordinale, in one transaction.
bool appendEntries(ArchiveConnection &archive, qint32 list, const QList<EntryRecord> &entries);

} // namespace EntryStore
