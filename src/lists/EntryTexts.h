#pragma once

#include "lists/ListRecords.h"
#include "shell/TextNames.h"

#include <QList>
#include <QString>
#include <optional>

// A check as text, the way the compilation window's grid and fields hold it,
// and the typed texts turned back into values.
namespace EntryTexts {

struct Cells {
    QString citta;
    QString data; // the regional short date form
    QString intestazione;
    QString importo; // TextForms::moneyText
    QString causa;
    QString firma;

    bool operator==(const Cells &) const = default;
};

// The texts of a stored check; a missing value gives an empty text.
Cells of(const EntryRecord &entry);

// A typed amount as the archive stores it (ten-thousandths): digits with the
// regional decimal separator, thousands separators only where they group by
// three, a leading minus allowed. Empty optional for any other text and for
// an amount the archive cannot hold exactly (more than four decimals, or
// beyond the 64-bit range of its money type).
std::optional<qint64> parseAmount(QStringView typed);

// A typed date as the field shows it once left: an accepted ddmmyy becomes
// dd/mm/yy and an accepted ddmmyyyy dd/mm/yyyy; any other text is kept.
QString rewrittenDate(const QString &typed);

// The date a field's text names: an accepted typed date, rewritten as above;
// empty optional when the text is no date.
std::optional<QDate> parseDate(const QString &typed);

// The date proposed for a new check: the last check's, else today's.
QString proposedDate(const QString &lastCheckDate);

// The box of the compilation window a refusal sends the user back to.
enum class Box { Intestazione, Importo, Citta, Data, Causa, Firma };

// The typed texts as Conferma reads them: trimmed; payee, amount, city and
// date required in that order (Text::ObbligatorioAFavoreDi,
// Text::ObbligatorioInserireImporto, Text::ObbligatorioInserireCitta,
// Text::ObbligatorioInserireData), then no text holding a control
// character (Text::TogliereCarattereControllo), then amount and date readable (Text::FormatoErrato), the amount a
// check's (above zero, at most two decimals). An empty cause or signature is
// missing.
struct Reading {
    std::optional<Text> refusal; // the text of the message; none when the check is accepted
    Box box = Box::Intestazione;
    EntryRecord entry; // when accepted; no key, list or order number yet
};
Reading read(const Cells &typed);

// The message that names the first of a list's rows that cannot be read (its
// key and order number as far as they can be read, the columns that cannot),
// and how many there are when more than one; then, on a line of its own, text
// `followedBy` (what the operation does about them) when given. `rows` is not
// empty.
QString unreadableText(qint32 list, const QList<UnreadableEntry> &rows, std::optional<Text> followedBy = std::nullopt);

} // namespace EntryTexts
