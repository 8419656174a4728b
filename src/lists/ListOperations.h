#pragma once

#include "lists/ListRecords.h"
#include "shell/StoreResult.h"

#include <QList>
#include <QString>
#include <optional>

// The operations on lists and their checks that the windows and assegni-cli
// share. Each opens the archive in use for itself, and on anything but Done
// has already shown its message (title MsgTitle::Program unless said otherwise).
namespace ListOperations {

enum class Outcome {
    Done,
    EmptyDescription, // Text::InserireDescrizione, or Text::TogliereCarattereControllo for a control character in it
    DescriptionUsed,  // Text::StessaDescrizioneElenchi (rename) or Text::StessaDescrizioneElenchiCopia (copy)
    NotFound,         // the list named is not there
    Failed,           // the archive failed
};

struct Result {
    Outcome outcome = Outcome::Failed;
    qint32 code = 0; // the new list of a creation or a copy
};

// A new list of the typed description (repeating another list's is allowed).
Result createList(const QString &typedDescription);

// The description of the list, for the rename dialog; Text::ErroreLetturaTabella naming the code
// when there is no such list.
std::optional<QString> descriptionToRename(qint32 code);

// A new description for the list; refused when another list has it.
Result renameList(qint32 code, const QString &typedDescription);

// A copy of the list and all its checks under a new description, written in
// one transaction; refused when any list has that description.
Result copyList(qint32 source, const QString &typedDescription);

// Deletes the list and its checks in one transaction (no question asked). A
// code that names no list deletes nothing and gives NotFound, without a message.
Result deleteList(qint32 code);

// The message readList gives for a code that names no list.
void showListNotFound(qint32 code);

// A list as the compilation window opens it.
struct Contents {
    QString description;
    QList<EntryRecord> entries;        // in Ordinale order
    QList<UnreadableEntry> unreadable; // rows that cannot be read, named by each caller as it needs
};
// Text::ErroreLetturaTabella naming the code when there is no such list.
std::optional<Contents> readList(qint32 code);
// The list read again for a window that shows it, without a message: not
// found when another desk has deleted it.
StoreResult<Contents> rereadList(qint32 code);

// One check stored as the compilation window adds it, at the end of its list
// as the archive holds it now (another workstation may have added to it);
// gives the check as stored, with its key and order number. Text::ElencoPieno when
// the list is full, Text::ErroreLetturaTabella naming the list when it is there no more.
std::optional<EntryRecord> addEntry(const EntryRecord &entry);
// A check rewritten but for its key, list and order number.
bool changeEntry(const EntryRecord &entry);
// Deletes a check and moves the later ones of its list down by one, in one
// transaction, the list held against other workstations' writes meanwhile; on
// failure nothing has changed. A check already gone is done, and no other is
// moved; nor is any when the check's own order number cannot be read.
bool deleteEntry(qint32 list, qint32 key);

// Order numbers are 16-bit: a list holds at most this many checks.
inline constexpr int MaxEntries = 32767;

} // namespace ListOperations
