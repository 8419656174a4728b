#pragma once

#include "layouts/LayoutNumbering.h"
#include "layouts/LayoutRecord.h"

#include <QString>
#include <QtGlobal>
#include <array>

// A layout ready for the printer, every length in whole millimetres. Loaded
// afresh by every run and every mask.
struct PrintLayout {
    std::array<FieldPosition, LayoutFieldCount> fields{}; // in LayoutField order
    qint32 checksPerSheet = 0;
    qint32 checkHeight = 0;  // from one check to the one below it
    qint32 headerHeight = 0; // the strip above the first check of a sheet
    qint16 yearDigits = 4;   // 2: two-digit year, anything else four digits
    // Where a numbered check prints its number, in NumberField order; a place
    // at 0, 0 prints none.
    std::array<FieldPosition, NumberFieldCount> numberFields{};

    const FieldPosition &field(LayoutField f) const { return fields[static_cast<int>(f)]; }

    // The layout's lengths converted from its own unit, the places of the
    // check number with them.
    static PrintLayout fromRecord(const LayoutRecord &layout, const LayoutNumbering &numbering = {});
};

// Where a check goes on the sheet being printed: the state of one run (or
// mask), which changes from check to check while the layout stays as loaded.
struct SheetPlace {
    qint32 position = 1;    // of the check on the sheet, from 1
    bool headerFlag = true; // whether the header height is added on this sheet
};

// The eleven texts of one check, in LayoutField order.
using CheckTexts = std::array<QString, LayoutFieldCount>;

// The check's number at its two places, in NumberField order; empty prints nothing.
using NumberTexts = std::array<QString, NumberFieldCount>;

// Whole millimetres from a length in the layout's unit: unit 0 is millimetres,
// any other unit lines of 2.12 mm, rounded to the nearest millimetre.
qint32 ToMillimetres(qint32 length, qint16 unit);
