#pragma once

#include "archive/ArchiveConnection.h"
#include "layouts/LayoutRecord.h"
#include "shell/StoreResult.h"

#include <QString>
#include <QtGlobal>
#include <array>

// Where a numbered layout prints the check's number.
enum class NumberField { Check, Counterfoil };
inline constexpr int NumberFieldCount = 2;

// How a layout numbers its checks: a table of its own beside TipiAssegni
// (whose columns never change), one row per layout that has ever been
// numbered or given a place for the number.
struct LayoutNumbering {
    bool numbered = false;
    qint64 next = 1;
    // In the layout's own unit, as its other fields; a place at 0, 0 prints no number.
    std::array<FieldPosition, NumberFieldCount> places{};

    // Whether a run prints the number at this place of a numbered layout.
    static bool printsAt(const FieldPosition &p) { return p.x != 0 || p.y != 0; }

    FieldPosition &place(NumberField f) { return places[static_cast<int>(f)]; }
    const FieldPosition &place(NumberField f) const { return places[static_cast<int>(f)]; }
    bool operator==(const LayoutNumbering &) const = default;
};

namespace LayoutNumberingStore {

inline const QString &Table = Archive::NumberingTable;

inline constexpr qint64 LargestNumber = Archive::LargestCheckNumber;

QString createStatement(ArchiveConnection::Kind kind = ArchiveConnection::Kind::File);

// The column prefix of a number's place: "Numero", "BisNumero".
QString columnPrefix(NumberField f);

// The layout's numbering; the default (not numbered, next 1, no places) when
// it has none. A table made before the places were kept reads with none.
[[nodiscard]] StoreResult<LayoutNumbering> load(ArchiveConnection &archive, qint32 layout);

// Within the caller's transaction, the layout's row held: the numbering as
// given, the table made (or given the columns of the places) when it lacks them.
[[nodiscard]] bool write(ArchiveConnection &archive, qint32 layout, const LayoutNumbering &numbering);

// Within the caller's transaction, the layout's row held: whether the layout
// is numbered and where the number prints, its next number kept as it
// stands now (a run on another desk may have moved it). Nothing is written
// for a layout that has no numbering and gets none.
[[nodiscard]] bool writeMarks(ArchiveConnection &archive, qint32 layout, bool numbered,
                              const std::array<FieldPosition, NumberFieldCount> &places);

} // namespace LayoutNumberingStore
