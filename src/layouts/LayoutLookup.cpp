/*
 * Finds layouts in the archive at AppState::databasePath and turns a failed read into a message
 * before returning. Each search by description goes through findLayoutKeys, so findLayoutKey adds
 * only the trimming, the message for no match and the choice of the first key.
 */
#include "layouts/LayoutLookup.h"

#include "archive/ArchiveConnection.h"
#include "layouts/LayoutStore.h"
#include "shell/AppState.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

StoreResult<LayoutRecord> loadLayout(qint32 key)
{
    StoreResult<LayoutRecord> layout = StoreResult<LayoutRecord>::notFound();
    {
        // The inner block ends the connection's life before a message is shown, so it does not
        // last while the user reads.
        ArchiveConnection archive(AppState::databasePath);
        layout = LayoutStore::load(archive, key);
    }
    if (layout.isFailed()) {
        if (layout.failure() == StoreFailure::BadValue)
            showMessage(Texts::get(Text::ErroreLetturaParametriStampa), MsgTitle::Program, MsgIcon::Critical);
        else
            showMessage(Texts::get(Text::RicercaImpossibile), MsgTitle::Main, MsgIcon::Critical);
    }
    return layout;
}

std::optional<QList<qint32>> findLayoutKeys(const QString &description, UnreadableRows unreadable)
{
    StoreResult<QList<qint32>> keys = StoreResult<QList<qint32>>::notFound();
    {
        ArchiveConnection archive(AppState::databasePath);
        keys = LayoutStore::findByDescription(archive, description);
    }
    if (keys.isDone())
        return std::move(keys).value();
    // A Statement failure is reported as a query that could not run whatever the caller asked;
    // only other failures follow `unreadable`.
    const bool cannotRun = keys.failure() == StoreFailure::Statement || unreadable == UnreadableRows::AsQueryFailure;
    showMessage(Texts::get(cannotRun ? Text::RicercaImpossibile : Text::RicercaArchivioInaccessibile), MsgTitle::Main,
                MsgIcon::Critical);
    return std::nullopt;
}

std::optional<qint32> findLayoutKey(const QString &description)
{
    const std::optional<QList<qint32>> keys = findLayoutKeys(description.trimmed());
    // The failure has already been shown by findLayoutKeys.
    if (!keys)
        return std::nullopt;
    if (keys->isEmpty()) {
        showMessage(Texts::get(Text::ModelloInesistente), MsgTitle::Program, MsgIcon::Exclamation);
        return std::nullopt;
    }
    return keys->first();
}
