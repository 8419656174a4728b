#pragma once

#include "printing/ScanAlignment.h"

#include <QList>
#include <QString>
#include <optional>

// The scanners attached to this computer, through SANE: each operation
// starts the library and ends it before it returns, as nothing is kept
// between one scan and the next.
namespace SaneScanner {

struct Device {
    QString name;  // as SANE opens it ("backend:device")
    QString label; // maker and model, for the user
};

// The scanners attached here (network scanners are not asked for).
QList<Device> devices();

// The whole glass of the scanner at `dpi` (or the nearest it offers), in
// grey where it can; the picture's scale is the resolution it really used.
ScanAlignment::ScanResult acquire(const QString &deviceName, int dpi = 300);

} // namespace SaneScanner
