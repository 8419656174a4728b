#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "archive/ArchiveConnection.h"

// The three tables of an archive. Each Create... operation asks before it
// replaces a table of the same name; No keeps the table as it is. They return
// false only when the archive refused a statement (the table is then as it was).
bool CreateLayoutTable(ArchiveConnection &archive);
bool CreateListTable(ArchiveConnection &archive);
bool CreateEntryTable(ArchiveConnection &archive);

// Whether `table` (one of the three) has a row whose Indice equals `key`.
bool RecordExists(const QString &archivePath, const QString &table, qint32 key);

namespace Schema {

enum class TableMade { Made, Kept, Failed };
// One of the three tables as the Create... operations make it, telling
// whether it was made, kept at the user's word, or refused.
TableMade makeTable(ArchiveConnection &archive, const QString &table);

// The statement that creates the table, columns in their documented order.
QString createStatement(const QString &table, ArchiveConnection::Kind kind = ArchiveConnection::Kind::File);

// Column names of the table in order.
QStringList columns(const QString &table);

// The first of Elenchi, TipiAssegni, DettaglioElenco (in that order) that is
// missing, compared exactly; empty when all three exist.
QString firstMissingTable(const QStringList &tableNames);

} // namespace Schema
