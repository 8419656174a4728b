#pragma once

#include "lists/ListRecords.h"
#include "shell/StoreResult.h"

#include <QList>
#include <QString>

class ArchiveConnection;

// Reads and writes of whole lists (Elenchi with their checks) and of single
// checks as the compilation window edits them, one statement each: the
// operations that join several (ListOperations.h) hold the transaction. The
// description of a list, its checks and a new list are in EntryStore.
namespace ListStore {

// NotFound when no list has the key.
StoreOutcome renameList(ArchiveConnection &archive, qint32 key, const QString &description);

// Copies every check of `source` into `target`, order numbers and all, in one
// statement; gives how many were copied.
StoreResult<int> copyEntries(ArchiveConnection &archive, qint32 source, qint32 target);

// The checks of a list, then its row. A key that names no list deletes nothing
// and is still done.
StoreOutcome removeEntriesOfList(ArchiveConnection &archive, qint32 list);
StoreOutcome removeListRow(ArchiveConnection &archive, qint32 list);

// One check added to its list with the order number it carries; gives its key.
StoreResult<qint32> insertEntry(ArchiveConnection &archive, const EntryRecord &entry);

// Rewrites every column of the check `entry.indice` but its key, list and order
// number. NotFound when no check has the key.
StoreOutcome updateEntry(ArchiveConnection &archive, const EntryRecord &entry);

// Deletes the check `key` of `list`; gives the order number it had. NotFound
// when the list has no such check (another workstation deleted it).
StoreResult<qint16> removeEntry(ArchiveConnection &archive, qint32 list, qint32 key);

// Moves every check of `list` whose order number is above `ordinale` down by
// one, in one statement.
StoreOutcome closeGapAfter(ArchiveConnection &archive, qint32 list, qint32 ordinale);

} // namespace ListStore
