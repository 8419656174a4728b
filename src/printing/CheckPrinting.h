#pragma once

#include "printing/PrintLayout.h"

#include <QString>

class PrintDevice;

// The routines that put one check on a sheet, shared by the run and the mask.
// Each works on the printer chosen for the run.

// A page height in twips as centimetres in the form "###.##": at most two
// decimals without trailing zeros, the regional separator kept even after a
// whole number.
QString centimetresText(double twips);

// The text cut from the right until it fits the width at 8 points; the time
// it takes grows with the text's length, not with its square. On a device
// that shapes text the cut comes from the advances of the text shaped once.
QString FitText(PrintDevice &device, const QString &text, double widthMm);

// The amount (in ten-thousandths) in words of the current language at 8
// points, Italian words followed by "/" and the cents; when too wide, the
// words of the amount rounded down to hundreds, thousands or ten thousands
// with the rest in figures and the tail of the decimals (the last form tried
// stands even if still too wide). Empty for an amount that has no words.
QString FitAmountInWords(PrintDevice &device, qint64 tenThousandths, double widthMm);

// The words of a whole amount without the English or Spanish decimal tail.
QString WordsBeforeTail(double amount);

// The longest run of "x" not wider than the width at the current font size.
QString PlaceholderRun(PrintDevice &device, double widthMm);

// Prints one check at its place on the sheet; a check at position 1 sets
// the page size of the new sheet. A field below the page shows the sheet-length
// warning and ends the check
// there; so does a sheet taller than the device makes, or of no height, which
// is made at the height the device can. False when the check got a warning.
bool PrintCheck(PrintDevice &device, const PrintLayout &layout, const SheetPlace &place, const CheckTexts &texts);
