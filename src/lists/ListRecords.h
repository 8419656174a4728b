#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// One row of Elenchi.
struct ListRecord {
    qint32 indice = 0;
    QString descrizione;
};

// One row of DettaglioElenco. The amount counts ten-thousandths, as stored.
struct EntryRecord {
    qint32 indice = 0;
    qint32 elenco = 0;
    qint16 ordinale = 0;
    qint64 importo = 0;
    QDate data; // null when missing
    QString citta;
    QString intestazione;
    std::optional<QString> firma; // empty optional: missing
    std::optional<QString> causa;
};

// A row of DettaglioElenco holding a value that its column's type or range
// cannot (another program may have written it): what of it could be read, so
// that it can be named and deleted, never printed or changed.
struct UnreadableEntry {
    EntryRecord readable; // the values that could be read; the others left as they start
    QStringList columns;  // the columns that could not, in the table's order
    qsizetype before = 0; // how many readable checks of the list come before it

    bool canRead(const QString &column) const { return !columns.contains(column); }
};
