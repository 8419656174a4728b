#include "lists/ListOperations.h"

#include "archive/ArchiveConnection.h"
#include "archive/DescriptionSearch.h"
#include "lists/EntryStore.h"
#include "lists/EntryTexts.h"
#include "lists/ListStore.h"
#include "shell/AppState.h"
#include "shell/Prompt.h"
#include "shell/TextRules.h"
#include "shell/Texts.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace ListOperations {

namespace {

Result outcome(Outcome o, qint32 code = 0)
{
    return {o, code};
}

// A statement that failed, named by what it did; one that gave up waiting for
// another program's lock says so, for the user may try again once it is done.
void statementFailed(const ArchiveConnection &archive, const QString &statement)
{
    if (archive.failedOnLock())
        showMessage(Texts::get(Text::ArchivioBloccato), MsgTitle::Main, MsgIcon::Exclamation);
    else
        showMessage(Texts::get(Text::ErroreAccessoDatiSql) + u" ("_s + statement + u')', MsgTitle::Main, MsgIcon::None);
}

// A read that failed: a query that could not run, or rows that could not be read.
void readFailed(StoreFailure why)
{
    showMessage(
        Texts::get(why == StoreFailure::Statement ? Text::RicercaImpossibile : Text::RicercaArchivioInaccessibile),
        MsgTitle::Main, MsgIcon::Critical);
}

std::optional<QString> typed(const QString &description)
{
    const QString trimmed = description.trimmed();
    if (trimmed.isEmpty()) {
        showMessage(Texts::get(Text::InserireDescrizione), MsgTitle::Program, MsgIcon::Exclamation);
        return std::nullopt;
    }
    // A line break or tab would split the list's line wherever it is written out.
    if (TextRules::hasControlCharacters(trimmed)) {
        showMessage(Texts::get(Text::TogliereCarattereControllo), MsgTitle::Program, MsgIcon::Exclamation);
        return std::nullopt;
    }
    return trimmed;
}

// A typed description that no list but `own` has (letter case ignored), trimmed;
// otherwise the refusal, after its message (`usedText` when another list has it).
struct FreeDescription {
    std::optional<QString> text;
    Outcome refusal = Outcome::Done;
};
FreeDescription freeDescription(ArchiveConnection &archive, const QString &typedDescription, std::optional<qint32> own,
                                Text usedText)
{
    const std::optional<QString> description = typed(typedDescription);
    if (!description)
        return {std::nullopt, Outcome::EmptyDescription};
    const StoreResult<QList<qint32>> keys = Archive::keysWithDescription(archive, Archive::ListTable, *description);
    if (!keys.isDone()) {
        readFailed(keys.failure());
        return {std::nullopt, Outcome::Failed};
    }
    for (qint32 key : keys.value()) { // the lists of that description: one at most
        if (key != own) {
            showMessage(Texts::get(usedText), MsgTitle::Program, MsgIcon::Exclamation);
            return {std::nullopt, Outcome::DescriptionUsed};
        }
    }
    return {description, Outcome::Done};
}

void listNotFound(qint32 code)
{
    showMessage(Texts::get(Text::ErroreLetturaTabella) + u" 'Elenchi' "_s + Texts::get(Text::Codice) + u" = "_s +
                    Texts::joinedNumber(code),
                MsgTitle::Program, MsgIcon::Critical);
}

void listNotFoundForRename(qint32 code)
{
    showMessage(Texts::get(Text::ErroreLetturaTabella) + u"'Elenchi'. "_s + Texts::get(Text::Codice) + u'=' +
                    Texts::joinedNumber(code),
                MsgTitle::Program, MsgIcon::Critical);
}

// Names the list's rows that cannot be read, those `which` picks, followed by
// text `followedBy`; false when there is none to name.
bool unreadableRowsNamed(ArchiveConnection &archive, qint32 list, Text followedBy,
                         const std::function<bool(const UnreadableEntry &)> &which)
{
    const StoreResult<EntryStore::ListEntries> rows = EntryStore::entriesOfList(archive, list);
    if (!rows.isDone())
        return false;
    QList<UnreadableEntry> named;
    for (const UnreadableEntry &row : rows.value().unreadable)
        if (which(row))
            named.append(row);
    if (named.isEmpty())
        return false;
    showMessage(EntryTexts::unreadableText(list, named, followedBy), MsgTitle::Program, MsgIcon::Exclamation);
    return true;
}

} // namespace

Result createList(const QString &typedDescription)
{
    const std::optional<QString> description = typed(typedDescription);
    if (!description)
        return outcome(Outcome::EmptyDescription);
    ArchiveConnection archive(AppState::databasePath);
    const StoreResult<qint32> key = EntryStore::insertList(archive, *description);
    if (key.isDone())
        return outcome(Outcome::Done, key.value());
    if (key.failure() == StoreFailure::Statement)
        statementFailed(archive, u"Insert on Elenchi"_s);
    else // written, but its key cannot be read back
        showMessage(Texts::get(Text::ErroreLetturaTabella) + u" 'Elenchi'"_s, MsgTitle::Program, MsgIcon::Critical);
    return outcome(Outcome::Failed);
}

std::optional<QString> descriptionToRename(qint32 code)
{
    ArchiveConnection archive(AppState::databasePath);
    const StoreResult<QString> description = EntryStore::listDescription(archive, code);
    switch (description.status()) {
    case StoreStatus::Done: return description.value();
    case StoreStatus::NotFound: listNotFoundForRename(code); return std::nullopt;
    case StoreStatus::Failed: break;
    }
    readFailed(description.failure());
    return std::nullopt;
}

Result renameList(qint32 code, const QString &typedDescription)
{
    ArchiveConnection archive(AppState::databasePath);
    // The description is found free and written in one transaction, the table
    // held meanwhile: another workstation cannot take it in between.
    ArchiveTransaction transaction(archive);
    if (!transaction.isActive() || archive.lockTable(Archive::ListTable).isFailed()) {
        statementFailed(archive, u"Update on Elenchi"_s);
        return outcome(Outcome::Failed);
    }
    // The list may keep its own description, in any letter case.
    const FreeDescription description =
        freeDescription(archive, typedDescription, code, Text::StessaDescrizioneElenchi);
    if (!description.text)
        return outcome(description.refusal);
    switch (ListStore::renameList(archive, code, *description.text).status()) {
    case StoreStatus::Done:
        if (transaction.commit())
            return outcome(Outcome::Done, code);
        break;
    case StoreStatus::NotFound: listNotFoundForRename(code); return outcome(Outcome::NotFound);
    case StoreStatus::Failed: break;
    }
    statementFailed(archive, u"Update on Elenchi"_s);
    return outcome(Outcome::Failed);
}

namespace {

Result copyFailed()
{
    showMessage(Texts::get(Text::ErroreLetturaTabella) + u" 'Elenchi'!"_s, MsgTitle::Program, MsgIcon::Critical);
    return outcome(Outcome::Failed);
}

// The copy as copyList makes it, in one transaction, its message shown; none
// when the archive refused the copied checks, and nothing has been shown.
std::optional<Result> copyInTransaction(ArchiveConnection &archive, qint32 source, const QString &typedDescription)
{
    // The new list and its checks stand or fall together: no half copy is
    // left. The description is found free inside the same transaction, the
    // table held, so that no other workstation takes it in between.
    ArchiveTransaction transaction(archive);
    if (!transaction.isActive() || archive.lockTable(Archive::ListTable).isFailed())
        return copyFailed();
    // Any list's description is refused, the source's included.
    const FreeDescription description =
        freeDescription(archive, typedDescription, std::nullopt, Text::StessaDescrizioneElenchiCopia);
    if (!description.text)
        return outcome(description.refusal);
    // A code that names no list has nothing to copy: saying the copy was made would mislead.
    const StoreResult<QString> sourceRow = EntryStore::listDescription(archive, source);
    if (sourceRow.status() == StoreStatus::NotFound) {
        showMessage(Texts::get(Text::CodiceInesistente), MsgTitle::Program, MsgIcon::Critical);
        return outcome(Outcome::NotFound);
    }
    if (!sourceRow.isDone())
        return copyFailed();
    const StoreResult<qint32> key = EntryStore::insertList(archive, *description.text);
    if (!key.isDone())
        return copyFailed();
    if (!ListStore::copyEntries(archive, source, key.value()).isDone())
        return std::nullopt;
    if (!transaction.commit())
        return copyFailed();
    return outcome(Outcome::Done, key.value());
}

} // namespace

Result copyList(qint32 source, const QString &typedDescription)
{
    ArchiveConnection archive(AppState::databasePath);
    if (const std::optional<Result> copied = copyInTransaction(archive, source, typedDescription))
        return *copied;
    // Rolled back by now. The archive may refuse to store again a value that
    // another program wrote past its checks: the rows that cannot be read are named.
    if (archive.failedOnLock() ||
        !unreadableRowsNamed(archive, source, Text::ElencoNonCopiato, [](const UnreadableEntry &) { return true; }))
        return copyFailed();
    return outcome(Outcome::Failed);
}

Result deleteList(qint32 code)
{
    ArchiveConnection archive(AppState::databasePath);
    // The checks go with their list or not at all. The list is held first, so
    // that no check another workstation is adding to it is left without its list.
    ArchiveTransaction transaction(archive);
    const StoreOutcome held =
        transaction.isActive() ? archive.lockRow(Archive::ListTable, code) : StoreOutcome::failed();
    // A code that names no list deletes nothing; the caller says what that means.
    if (held.status() == StoreStatus::NotFound)
        return outcome(Outcome::NotFound);
    if (held.isFailed() || !ListStore::removeEntriesOfList(archive, code).isDone()) {
        statementFailed(archive, u"Delete on DettaglioElenco"_s);
        return outcome(Outcome::Failed);
    }
    if (!ListStore::removeListRow(archive, code).isDone() || !transaction.commit()) {
        statementFailed(archive, u"Delete on Elenchi"_s);
        return outcome(Outcome::Failed);
    }
    return outcome(Outcome::Done, code);
}

void showListNotFound(qint32 code)
{
    listNotFound(code);
}

std::optional<Contents> readList(qint32 code)
{
    ArchiveConnection archive(AppState::databasePath);
    const StoreResult<QString> description = EntryStore::listDescription(archive, code);
    if (description.status() == StoreStatus::NotFound) {
        listNotFound(code);
        return std::nullopt;
    }
    if (!description.isDone()) {
        readFailed(description.failure());
        return std::nullopt;
    }
    StoreResult<EntryStore::ListEntries> entries = EntryStore::entriesOfList(archive, code);
    if (!entries.isDone()) {
        readFailed(entries.failure());
        return std::nullopt;
    }
    EntryStore::ListEntries rows = std::move(entries).value();
    return Contents{description.value(), std::move(rows.entries), std::move(rows.unreadable)};
}

StoreResult<Contents> rereadList(qint32 code)
{
    ArchiveConnection archive(AppState::databasePath);
    const StoreResult<QString> description = EntryStore::listDescription(archive, code);
    if (!description.isDone())
        return StoreResult<Contents>::sameOutcome(description);
    StoreResult<EntryStore::ListEntries> entries = EntryStore::entriesOfList(archive, code);
    if (!entries.isDone())
        return StoreResult<Contents>::sameOutcome(entries);
    EntryStore::ListEntries rows = std::move(entries).value();
    return StoreResult<Contents>::done(
        Contents{description.value(), std::move(rows.entries), std::move(rows.unreadable)});
}

std::optional<EntryRecord> addEntry(const EntryRecord &entry)
{
    ArchiveConnection archive(AppState::databasePath);
    ArchiveTransaction transaction(archive);
    const StoreResult<qint16> last =
        transaction.isActive() ? EntryStore::lastOrdinale(archive, entry.elenco) : StoreResult<qint16>::failed();
    if (last.status() == StoreStatus::NotFound) { // deleted by another workstation meanwhile
        listNotFound(entry.elenco);
        return std::nullopt;
    }
    if (!last.isDone()) {
        if (last.failure() == StoreFailure::Statement)
            statementFailed(archive, u"Insert on DettaglioElenco"_s);
        // A highest order number that is no Integer: no number follows it.
        else if (last.failure() != StoreFailure::BadValue ||
                 !unreadableRowsNamed(archive, entry.elenco, Text::NonSiAggiungonoAssegni,
                                      [](const UnreadableEntry &row) { return !row.canRead(u"Ordinale"_s); }))
            readFailed(last.failure());
        return std::nullopt;
    }
    if (last.value() >= MaxEntries) {
        showMessage(Texts::get(Text::ElencoPieno), MsgTitle::Program, MsgIcon::Exclamation);
        return std::nullopt;
    }
    EntryRecord stored = entry;
    stored.ordinale = static_cast<qint16>(last.value() + 1);
    const StoreResult<qint32> key = ListStore::insertEntry(archive, stored);
    if (key.isDone() && transaction.commit()) {
        stored.indice = key.value();
        return stored;
    }
    if (key.isDone() || key.failure() == StoreFailure::Statement)
        statementFailed(archive, u"Insert on DettaglioElenco"_s);
    else // written, but its key cannot be read back
        showMessage(Texts::get(Text::ErroreLetturaTabella) + u" 'DettaglioElenco'"_s, MsgTitle::Program,
                    MsgIcon::Critical);
    return std::nullopt;
}

bool changeEntry(const EntryRecord &entry)
{
    ArchiveConnection archive(AppState::databasePath);
    // The change and its telling to other desks go together.
    ArchiveTransaction transaction(archive);
    const StoreOutcome changed =
        transaction.isActive() ? ListStore::updateEntry(archive, entry) : StoreOutcome::failed();
    switch (changed.status()) {
    case StoreStatus::Done:
        if (transaction.commit())
            return true;
        break;
    case StoreStatus::NotFound:
        showMessage(Texts::get(Text::ErroreLetturaTabella) + u" 'DettaglioElenco'"_s, MsgTitle::Program,
                    MsgIcon::Critical);
        return false;
    case StoreStatus::Failed: break;
    }
    statementFailed(archive, u"Update on DettaglioElenco"_s);
    return false;
}

bool deleteEntry(qint32 list, qint32 key)
{
    ArchiveConnection archive(AppState::databasePath);
    // The order numbers stay dense: the gap closes with the deletion or neither
    // happens. The list is held first, as adding to it does, so that two
    // workstations never renumber it at once.
    ArchiveTransaction transaction(archive);
    // A list gone has taken its checks with it: nothing is left to delete.
    const StoreOutcome held =
        transaction.isActive() ? archive.lockRow(Archive::ListTable, list) : StoreOutcome::failed();
    if (held.status() == StoreStatus::NotFound)
        return true;
    const StoreResult<qint16> removed =
        held.isDone() ? ListStore::removeEntry(archive, list, key) : StoreResult<qint16>::failed();
    // A row whose order number is no Integer (another program wrote it) goes
    // without moving the others: no number of theirs follows from it.
    const bool unnumbered = removed.isFailed() && removed.failure() == StoreFailure::BadValue;
    if (removed.isFailed() && !unnumbered) {
        statementFailed(archive, u"Delete on DettaglioElenco"_s);
        return false;
    }
    if ((removed.isDone() && !ListStore::closeGapAfter(archive, list, removed.value()).isDone()) ||
        !transaction.commit()) {
        statementFailed(archive, u"Update on DettaglioElenco"_s);
        return false;
    }
    return true;
}

} // namespace ListOperations
