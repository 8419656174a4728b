#pragma once

#include <QDate>
#include <QString>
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
