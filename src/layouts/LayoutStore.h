#pragma once

#include "layouts/LayoutRecord.h"

#include <QStringList>
#include <optional>

class ArchiveConnection;

// Reads and writes of TipiAssegni. Every function returns false when the
// archive refused or could not run a statement.
namespace LayoutStore {

// The row with this key; `found` tells whether there was one.
bool load(ArchiveConnection &archive, qint32 key, LayoutRecord &layout, bool &found);

// Every description, in the order the rows were added.
bool descriptions(ArchiveConnection &archive, QStringList &out);

// The keys of the rows whose description is `description` (letter case ignored),
// in key order.
bool findByDescription(ArchiveConnection &archive, const QString &description, QList<qint32> &keys);

// Inserts a new row (its indice is ignored) and gives the key the archive assigned.
bool insert(ArchiveConnection &archive, const LayoutRecord &layout, qint32 &newKey);

// Rewrites every column but Indice and Descrizione; `found` is false when no row has the key.
bool update(ArchiveConnection &archive, const LayoutRecord &layout, bool &found);

bool rename(ArchiveConnection &archive, qint32 key, const QString &description);

// Deletes every row with this description (letter case ignored), in one transaction.
bool removeByDescription(ArchiveConnection &archive, const QString &description, int &removed);

} // namespace LayoutStore
