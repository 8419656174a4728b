// The checks before an import: the file, the list and the typed settings.
#include "lists/ImportRun.h"

#include "archive/ArchiveConnection.h"
#include "lists/ImportMemory.h"
#include "shell/AppState.h"
#include "shell/Digits.h"
#include "shell/TextForms.h"
#include "shell/Texts.h"

#include <QLocale>
#include <QSqlQuery>
#include <array>
#include <limits>

using namespace Qt::StringLiterals;

namespace ImportRun {

// Looks for an earlier import of the same file into the same list and lets the user decide whether
// to repeat it. Only Go lets the import proceed; Declined is the user's answer and Failed a lookup
// that did not work.
Again mayImport(const QString &path, qint32 list)
{
    const std::optional<ImportMemory::Fingerprint> file = ImportMemory::fingerprintOf(path);
    // A file that cannot be read fails the run itself, with its own message.
    if (!file)
        return Again::Go;
    ArchiveConnection archive(AppState::databasePath);
    const StoreResult<ImportMemory::Remembered> earlier = ImportMemory::lastImport(archive, *file, list);
    if (earlier.isNotFound())
        return Again::Go;
    // A failed lookup does not count as "never imported": the user is told and the import does not
    // go ahead unasked.
    if (!earlier.isDone()) {
        showMessage(Texts::get(Text::RicercaImpossibile), MsgTitle::Main, MsgIcon::Critical);
        return Again::Failed;
    }
    const ImportMemory::Remembered &then = earlier.value();
    const QString when = QLocale().toString(then.importedAt.toLocalTime(), TextForms::shortDateFormat() + u" HH:mm"_s);
    const QString question = Texts::get(Text::FileGiaImportato).arg(when, then.fileName).arg(then.rows) + u"\n\n"_s +
                             Texts::get(Text::ImportarloDiNuovo);
    // No is the default button, so pressing Enter without reading does not import the rows a
    // second time.
    const MsgAnswer answer = showMessage(question, MsgTitle::Program, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo);
    return answer == MsgAnswer::Yes ? Again::Go : Again::Declined;
}

ListCheck checkList(const QString &typedCode)
{
    // The upper limit is that of the 32-bit key, so the cast below loses nothing. A text that is
    // no such number is reported like a code without a list, and the archive is not asked.
    const std::optional<qint64> code = readWholeNumber(typedCode.trimmed(), 0, std::numeric_limits<qint32>::max());
    if (!code)
        return ListCheck::NoList;
    const auto key = static_cast<qint32>(*code);
    ArchiveConnection archive(AppState::databasePath);
    QSqlQuery q = archive.query();
    // One statement answers both questions, whether the list exists and whether it holds checks;
    // the key is bound twice, once for each placeholder.
    if (!archive.exec(q,
                      u"SELECT EXISTS (SELECT 1 FROM \"Elenchi\" WHERE \"Indice\" = ?), "
                      u"EXISTS (SELECT 1 FROM \"DettaglioElenco\" WHERE \"Elenco\" = ?)"_s,
                      {key, key}))
        return ListCheck::Failed;
    // This SELECT gives one row whatever the tables hold, so a missing row means the read failed,
    // not that the list is absent.
    if (!q.next())
        return ListCheck::Failed;
    // A whole number on a file archive, a truth value on a server.
    if (!q.value(0).toBool())
        return ListCheck::NoList;
    return q.value(1).toBool() ? ListCheck::Holding : ListCheck::Empty;
}

// Shows the message that belongs to the result and returns whether the import may go on. A list
// that already holds checks is no obstacle: it gives at most a notice, and only when warnHolding
// asks for it.
bool showListCheck(ListCheck check, bool warnHolding)
{
    switch (check) {
    case ListCheck::NoList:
        showMessage(Texts::get(Text::CodiceInesistente), MsgTitle::Program, MsgIcon::Critical);
        return false;
    case ListCheck::Failed:
        showMessage(Texts::get(Text::RicercaImpossibile), MsgTitle::Main, MsgIcon::Critical);
        return false;
    case ListCheck::Holding:
        if (warnHolding)
            showMessage(Texts::get(Text::ElencoContieneGiaRecord), MsgTitle::Program, MsgIcon::Information);
        return true;
    case ListCheck::Empty: return true;
    }
    // Reached only by a value outside the enumerators, which is treated as a refusal.
    return false;
}

MsgIcon positionIcon(ImportFormat::Field field)
{
    return field == ImportFormat::Field::Importo || field == ImportFormat::Field::Intestazione ? MsgIcon::Exclamation
                                                                                               : MsgIcon::Critical;
}

void showRefusal(const Refusal &refusal)
{
    // Only a position that was typed but refused takes the icon of its field. One left empty
    // carries a text of its own and gets the exclamation icon like the other refusals.
    const bool refusedPosition = refusal.box == Box::Position &&
                                 ((refusal.text == Text::InserireNumero || refusal.text == Text::PosizioneMinoreUno));
    showMessage(Texts::get(refusal.text), MsgTitle::Program,
                refusedPosition ? positionIcon(refusal.field) : MsgIcon::Exclamation);
}

// Returns the first refusal found, or nothing when the settings can be used. The order decides
// which message the user sees: path, list, the positions field by field, the separator, and last
// whether any field was chosen.
std::optional<Refusal> validate(const Typed &typed)
{
    if (typed.path.trimmed().isEmpty())
        return Refusal{Text::IndicareFileSorgente, Box::Path};
    if (typed.list.trimmed().isEmpty())
        return Refusal{Text::IndicareElencoDestinazione, Box::List};
    // The six fields in their order: amount, date, city, payee, signature, cause.
    static constexpr std::array<Text, ImportFormat::FieldCount> emptyPosition{
        Text::InserirePosizioneImporto,      Text::InserirePosizioneData,  Text::InserirePosizioneCitta,
        Text::InserirePosizioneIntestazione, Text::InserirePosizioneFirma, Text::InserirePosizioneCausale};
    // The index serves as field number, as place in the typed positions and as place in
    // emptyPosition, so all three must keep the same order.
    for (int i = 0; i < ImportFormat::FieldCount; ++i) {
        const auto field = static_cast<ImportFormat::Field>(i);
        const std::optional<QString> &position = typed.positions[i];
        // An unset position means the field is not imported and is passed over; one that is set
        // but blank means the field was chosen without saying where it stands, and is refused.
        if (!position)
            continue;
        if (position->trimmed().isEmpty())
            return Refusal{emptyPosition[i], Box::Position, field};
        // A position refused when its box was left is refused again here.
        if (const std::optional<Text> refusal = ImportFormat::positionRefusal(*position))
            return Refusal{*refusal, Box::Position, field};
    }
    // The character matters only when the other separator is chosen. Blanks count as nothing
    // typed, so a single space is refused too.
    if (typed.otherSeparator && typed.otherCharacter.trimmed().isEmpty())
        return Refusal{Text::IndicareCarattereSeparazione, Box::Separator};
    // The loop passes over unset positions, so a form with no field chosen gets this far and is
    // caught here. No single box is at fault, hence Box::None.
    if (std::none_of(typed.positions.cbegin(), typed.positions.cend(), [](const auto &p) { return p.has_value(); }))
        return Refusal{Text::IndicareCampi, Box::None};
    return std::nullopt;
}

} // namespace ImportRun
