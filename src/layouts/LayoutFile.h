#pragma once

#include "layouts/LayoutImageStore.h"
#include "layouts/LayoutNumbering.h"
#include "layouts/LayoutRecord.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

// A layout and its scan as one JSON file, so that a layout measured in one
// office can be read into another archive. The format:
//
//   {"format": "assegni-layout", "version": 1 | 2,
//    "description": "...", "unit": "mm" | "lines",
//    "checksPerSheet": N, "checkHeight": N, "headerHeight": N, "yearDigits": 2 | 4,
//    "fields": {"Città": {"x": N, "y": N, "width": N}, ... every one of the eleven},
//    "numbering": {"numbered": true | false,
//                  "places": {"Numero": {"x": N, "y": N, "width": N}, "BisNumero": {...}}},
//    "scan": {"format": "png" | "jpeg" | "pdf", "widthMm": W, "data": "base64"}}
//
// Lengths are whole numbers in the unit; "scan" is left out for a layout
// without one. "numbering" (whether the checks are numbered and where the
// number prints) came with version 2: a layout without numbering is written
// as version 1, which a program knowing no numbering reads as before, and
// one with it as version 2, which such a program refuses rather than drop
// the numbering unsaid. The next check number never travels: it belongs to
// the checkbook of the office that prints. A file is read as outside input:
// every value is checked against what the archive's columns and the editor
// take, and a file refused gives nothing at all. Keys it does not know are
// passed over.
namespace LayoutFile {

inline constexpr int Version = 2;
// The version of a file without numbering.
inline constexpr int UnnumberedVersion = 1;
// The largest file read: the largest scan in base64 and the rest.
inline constexpr qint64 MaxBytes = LayoutImageStore::MaxBytes / 3 * 4 + 64 * 1024;

// Whether a layout's checks are numbered and where the number prints.
struct Numbering {
    bool numbered = false;
    std::array<FieldPosition, NumberFieldCount> places{};
    bool operator==(const Numbering &) const = default;
};

struct Contents {
    LayoutRecord layout; // indice 0
    std::optional<LayoutImage> scan;
    Numbering numbering;
};

// The key the file gives a field: the prefix of its columns ("Città", "BisCausa").
QString fieldKey(LayoutField field);

// The file's bytes; without the scan's data its size stands in place of it
// ("bytes"), for a reader of the layout's values.
QByteArray write(const Contents &contents, bool scanData = true);

// What was wrong with a file refused: the key whose value is not one, or the
// whole document.
struct Read {
    std::optional<Contents> contents;
    QString problem; // when refused: "version", "fields.Città.x", "" for no JSON object at all
};
Read read(const QByteArray &bytes);

// The layout of this description in the archive in use and its scan; empty
// optional after the message (Text::ModelloInesistente for no such layout, the
// lookup's, Text::RicercaImpossibile).
std::optional<Contents> loadLayout(const QString &description);

// The layout of this description in the archive in use, with its scan,
// written to the file whole or not at all; false after the message
// (Text::ModelloInesistente for no such layout, the write guard's,
// Text::ImpossibileScrivereFile with the file's name).
bool exportLayout(const QString &description, const QString &path);

// The file read into a new layout of the archive in use, under `description`
// when one is given, else the file's own, with its scan and numbering in the
// same transaction (a numbered layout starts at next number 1, as one newly
// marked numbered in the editor: a run asks for the first check in the tray);
// the description stored, or an empty optional after the message
// (Text::ImpossibileLeggereFile unreadable, Text::FileNonModulo refused with
// what was wrong, LayoutOperations' own). A refused file changes nothing.
std::optional<QString> importLayout(const QString &path, const QString &description = {});

} // namespace LayoutFile
