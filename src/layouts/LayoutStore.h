#pragma once

#include "layouts/LayoutRecord.h"
#include "shell/StoreResult.h"

#include <QList>
#include <QStringList>

class ArchiveConnection;

// Reads and writes of TipiAssegni. A failed result tells why (StoreFailure):
// a statement that could not run, rows that could not all be read, or a row
// holding a value its column's type cannot (BadValue: the layout is unusable).
namespace LayoutStore {

// The row with this key; NotFound when there is none.
[[nodiscard]] StoreResult<LayoutRecord> load(ArchiveConnection &archive, qint32 key);

// Every description, in the order the rows were added.
[[nodiscard]] StoreResult<QStringList> descriptions(ArchiveConnection &archive);

// The keys of the rows whose description is `description` (letter case
// ignored), in key order; an empty list when none has it.
[[nodiscard]] StoreResult<QList<qint32>> findByDescription(ArchiveConnection &archive, const QString &description);

// Inserts a new row (its indice is ignored) and gives the key the archive assigned.
[[nodiscard]] StoreResult<qint32> insert(ArchiveConnection &archive, const LayoutRecord &layout);

// Rewrites every column but Indice and Descrizione; NotFound when no row has the key.
[[nodiscard]] StoreOutcome update(ArchiveConnection &archive, const LayoutRecord &layout);

[[nodiscard]] StoreOutcome rename(ArchiveConnection &archive, qint32 key, const QString &description);

// Deletes every row with this description (letter case ignored), in one
// transaction; gives how many went.
[[nodiscard]] StoreResult<int> removeByDescription(ArchiveConnection &archive, const QString &description);

} // namespace LayoutStore
