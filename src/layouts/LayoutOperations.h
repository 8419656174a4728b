#pragma once

#include "layouts/LayoutImageStore.h"
#include "layouts/LayoutNumbering.h"
#include "layouts/LayoutRecord.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// Every write of a layout, for the windows and assegni-cli alike. Each opens
// the archive in use for itself, runs as one transaction, and on anything but
// Done has already shown its message (title MsgTitle::Program). A description is checked
// free inside the transaction that writes it, the table held meanwhile, so
// that two workstations never both give one description to two layouts.
namespace LayoutOperations {

enum class Outcome {
    Done,
    EmptyDescription, // Text::InserireDescrizione
    DescriptionUsed,  // Text::StessaDescrizioneModuliNuovo (a new layout) or Text::StessaDescrizioneModuli (a rename)
    NotFound,         // the layout named is not there
    Failed, // the archive failed: Text::ErroreAccessoTipiAssegni, or Text::ImmagineFoglioNonSalvata for the scan
};

struct Result {
    Outcome outcome = Outcome::Failed;
    qint32 key = 0; // the layout written: the new key of a new one
};

// What becomes of the layout's scan when it is stored.
struct ScanChange {
    bool changed = false;             // false: the scan stays as it is
    std::optional<LayoutImage> image; // the new scan; none takes it away
};

// What becomes of the layout's check numbers when it is stored: whether its
// checks are numbered and where the number prints. Its next number is never
// written here, as a run on another desk may be moving it.
struct NumberingChange {
    bool changed = false; // false: as it is
    bool numbered = false;
    std::array<FieldPosition, NumberFieldCount> places{};
};

// A layout whose indice is 0 is added under its description, which no other
// layout may have; any other has every column but its description rewritten.
Result storeLayout(const LayoutRecord &layout, const ScanChange &scan = {}, const NumberingChange &numbering = {});

// A new description for the layout; refused when another layout has it (its
// own, in any letter case, is allowed).
Result renameLayout(qint32 key, const QString &typedDescription);

// Deletes the layouts of this description (letter case ignored) and their
// scans; none of that description is done. Gives the count deleted in `key`.
Result removeLayout(const QString &description);

} // namespace LayoutOperations
