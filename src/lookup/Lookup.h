#pragma once

#include "shell/StoreResult.h"

#include <QList>
#include <QString>
#include <QStringList>

// The search of the code lookup: the rows of a table whose text columns hold
// a root, shown by the lookup window and by `assegni-cli find`.
namespace Lookup {

// The parts of a list cut at every separator: two separators together (or one
// at the start) give an empty part; one at the very end gives none.
QStringList SplitList(const QString &text, QChar separator);

struct Query {
    QString archivePath;
    QString table;
    QStringList fields; // the columns to select, in order; the first is the code
    QString root;       // as typed, blanks included; empty: every row
    // A condition of the program's own (never typed by the user) that every
    // row found must also meet; empty when there is none.
    QString extraCondition;
};

// The values of the selected columns, as text, row by row.
using Rows = QList<QStringList>;

// Every row whose text columns (by the table's definition) hold the root
// anywhere, matched literally and ignoring letter case for every letter; no
// order is asked of the archive. NotFound when no row matches, Failed when the
// archive cannot be opened, searched or read.
StoreResult<Rows> search(const Query &query);

// The count label: one row, or "Selezionate", the count and "righe".
QString countText(qsizetype rows);

} // namespace Lookup
