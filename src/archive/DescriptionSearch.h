#pragma once

#include "shell/StoreResult.h"

#include <QList>
#include <QString>

class ArchiveConnection;

namespace Archive {

// The keys of the rows of `table` (TipiAssegni or Elenchi) whose Descrizione
// equals `description` as the archive compares texts: letter case ignored for
// every letter, accented ones included, which the engine's own folding misses.
// In key order. The whole table is read: its rows are few.
StoreResult<QList<qint32>> keysWithDescription(ArchiveConnection &archive, const QString &table,
                                               const QString &description);

} // namespace Archive
