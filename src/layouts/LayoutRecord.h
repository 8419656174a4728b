#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// The printed fields of a check, in the order they are printed.
enum class LayoutField {
    Citta,
    Data,
    Anno,
    Importo,
    ImportoLettere,
    Intestazione,
    Firma,
    BisData,
    BisImporto,
    BisIntestazione,
    BisCausa,
};
inline constexpr int LayoutFieldCount = 11;

struct FieldPosition {
    qint32 x = 0;
    qint32 y = 0;
    qint32 width = 0;
    bool operator==(const FieldPosition &) const = default;
};

// One row of TipiAssegni. Lengths are whole numbers in the row's unit:
// "0" millimetres, "1" lines of 2.12 mm.
struct LayoutRecord {
    qint32 indice = 0;
    QString descrizione;
    qint16 numeroAssegni = 0;
    qint16 altezzaAssegno = 0;
    qint16 pretestata = 0;
    QString unitaMisura = QStringLiteral("0");
    qint16 tipoAnno = 4;
    std::array<FieldPosition, LayoutFieldCount> fields{};

    FieldPosition &field(LayoutField f) { return fields[static_cast<int>(f)]; }
    const FieldPosition &field(LayoutField f) const { return fields[static_cast<int>(f)]; }

    // The column prefix of a field: "Città", "BisCausa", ...
    static QString columnPrefix(LayoutField f);
    // A field's name as the windows show it: "Città", "Importo", ...
    static QString fieldLabel(LayoutField f);

    bool operator==(const LayoutRecord &) const = default;
};
