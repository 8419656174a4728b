/*
 * Adds, changes, renames and deletes layouts, showing the message for whatever stops them.
 * storeLayout and renameLayout run their archive checks and writes inside one transaction and
 * reach the commit only when every step has succeeded. removeLayout hands its whole work to one
 * LayoutStore call.
 */
#include "layouts/LayoutOperations.h"

#include "archive/ArchiveConnection.h"
#include "layouts/LayoutStore.h"
#include "shell/AppState.h"
#include "shell/Prompt.h"
#include "shell/TextRules.h"
#include "shell/Texts.h"

#include <algorithm>

namespace LayoutOperations {

namespace {

// Gives Failed with key 0. The NotFound cases call it for its message alone and return an outcome
// of their own.
Result failed(Text text = Text::ErroreAccessoTipiAssegni, Text title = MsgTitle::Program)
{
    showMessage(Texts::get(text), title, MsgIcon::Critical);
    return {Outcome::Failed, 0};
}

// Inside the transaction, the table held: whether a layout other than `own`
// has the description. Empty optional when that could not be read.
std::optional<bool> usedElsewhere(ArchiveConnection &archive, const QString &description, qint32 own)
{
    // The lock must precede the search: otherwise another workstation could take the description
    // between this answer and the caller's write.
    if (archive.lockTable(Archive::LayoutTable).isFailed())
        return std::nullopt;
    const StoreResult<QList<qint32>> keys = LayoutStore::findByDescription(archive, description);
    if (!keys.isDone())
        return std::nullopt;
    // Leaving `own` out lets a layout keep its description in another letter case: with own 5,
    // keys {5} give false and {5, 8} give true. A new layout passes 0, the mark of one not yet
    // stored.
    return std::any_of(keys.value().cbegin(), keys.value().cend(), [own](qint32 k) { return k != own; });
}

} // namespace

Result storeLayout(const LayoutRecord &layout, const ScanChange &scan, const NumberingChange &numbering)
{
    ArchiveConnection archive(AppState::databasePath);
    ArchiveTransaction transaction(archive);
    if (!transaction.isActive())
        return failed();
    qint32 key = layout.indice;
    if (key == 0) {
        const QString description = layout.descrizione.trimmed();
        if (description.isEmpty()) {
            showMessage(Texts::get(Text::InserireDescrizione), MsgTitle::Program, MsgIcon::Exclamation);
            return {Outcome::EmptyDescription, 0};
        }
        // Shares the EmptyDescription outcome with an empty text; only the message differs.
        if (TextRules::hasControlCharacters(description)) {
            showMessage(Texts::get(Text::TogliereCarattereControllo), MsgTitle::Program, MsgIcon::Exclamation);
            return {Outcome::EmptyDescription, 0};
        }
        const std::optional<bool> used = usedElsewhere(archive, description, 0);
        if (!used)
            return failed();
        if (*used) {
            showMessage(Texts::get(Text::StessaDescrizioneModuliNuovo), MsgTitle::Program, MsgIcon::Exclamation);
            return {Outcome::DescriptionUsed, 0};
        }
        const StoreResult<qint32> inserted = LayoutStore::insert(archive, layout);
        if (!inserted.isDone())
            return failed();
        // The scan and the numbering below are stored under this key, as layout.indice is still 0
        // for a new layout.
        key = inserted.value();
    } else {
        switch (LayoutStore::update(archive, layout).status()) {
        case StoreStatus::Done: break;
        case StoreStatus::NotFound: failed(); return {Outcome::NotFound, key};
        case StoreStatus::Failed: return failed();
        }
    }
    // The scan is written only when it changed: an archive whose layouts never
    // had one keeps no table of scans.
    if (scan.changed) {
        // An image replaces the stored scan and no image removes it. On failure the return comes
        // before the commit, so the layout's row is not committed without its scan.
        const bool kept = scan.image ? LayoutImageStore::write(archive, key, *scan.image).isDone()
                                     : LayoutImageStore::remove(archive, key).isDone();
        if (!kept)
            return failed(Text::ImmagineFoglioNonSalvata);
    }
    // The layout's row written above stays held until the commit, so that a
    // run taking numbers on another desk waits for the numbering as it is here.
    if (numbering.changed && !LayoutNumberingStore::writeMarks(archive, key, numbering.numbered, numbering.places))
        return failed();
    // A commit can fail after every write has succeeded, so Done waits for it.
    if (!transaction.commit())
        return failed();
    return {Outcome::Done, key};
}

Result renameLayout(qint32 key, const QString &typedDescription)
{
    // The text is checked before the archive is opened, so a refused description starts no
    // transaction.
    const QString description = typedDescription.trimmed();
    if (description.isEmpty()) {
        showMessage(Texts::get(Text::InserireDescrizione), MsgTitle::Program, MsgIcon::Exclamation);
        return {Outcome::EmptyDescription, key};
    }
    if (TextRules::hasControlCharacters(description)) {
        showMessage(Texts::get(Text::TogliereCarattereControllo), MsgTitle::Program, MsgIcon::Exclamation);
        return {Outcome::EmptyDescription, key};
    }
    ArchiveConnection archive(AppState::databasePath);
    ArchiveTransaction transaction(archive);
    if (!transaction.isActive())
        return failed();
    // Passing `key` keeps the layout's present description from counting as used by another.
    const std::optional<bool> used = usedElsewhere(archive, description, key);
    if (!used)
        return failed();
    if (*used) {
        showMessage(Texts::get(Text::StessaDescrizioneModuli), MsgTitle::Program, MsgIcon::Exclamation);
        return {Outcome::DescriptionUsed, key};
    }
    switch (LayoutStore::rename(archive, key, description).status()) {
    case StoreStatus::Done: break;
    case StoreStatus::NotFound: failed(); return {Outcome::NotFound, key};
    case StoreStatus::Failed: return failed();
    }
    if (!transaction.commit())
        return failed();
    return {Outcome::Done, key};
}

Result removeLayout(const QString &description)
{
    ArchiveConnection archive(AppState::databasePath);
    // No match is still Done, so a caller that must know whether anything went has to look at the
    // count: two layouts sharing the description give {Done, 2}.
    const StoreResult<int> removed = LayoutStore::removeByDescription(archive, description);
    if (!removed.isDone())
        return failed(Text::DatoNonCancellato, MsgTitle::Main);
    return {Outcome::Done, removed.value()};
}

} // namespace LayoutOperations
