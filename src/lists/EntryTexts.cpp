/*
 * Turns a stored check into the texts of its cells, and typed texts back into a check. read()
 * takes typed cells through a fixed series of tests, stops at the first refusal and fills the
 * record only once amount and date have parsed. parseAmount() splits the text at the regional
 * decimal separator and leaves the scaling to TextForms, while parseDate() rewrites an accepted
 * date before parsing it. Nothing is kept between calls.
 */
#include "lists/EntryTexts.h"

#include "shell/Clock.h"
#include "shell/TextForms.h"
#include "shell/TextRules.h"
#include "shell/Texts.h"

using namespace Qt::StringLiterals;

#include <QVarLengthArray>
#include <algorithm>

namespace {

// Digits only, and at least one.
bool isDigits(QStringView text)
{
    // The plain range test keeps out digits of other scripts, which QChar::isDigit() would accept.
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The digits of the whole part of an amount, into `digits`: plain digits, or
// groups of three after a first group of one to three, joined by the
// thousands separator. False for any other text. Linear in its length.
bool wholeDigits(QStringView whole, QChar thousands, QVarLengthArray<QChar, 32> &digits)
{
    digits.clear();
    qsizetype group = 0; // the group's digits so far
    qsizetype groups = 1;
    for (const QChar c : whole) {
        if (c == thousands) {
            // A separator closes the group before it. With a point as separator, "1234.567" fails
            // on a first group of four digits and "1.23.456" on a second group of two.
            if (group == 0 || group > 3 || (groups > 1 && group != 3))
                return false;
            group = 0;
            ++groups;
        } else if (c >= u'0' && c <= u'9') {
            digits.append(c);
            ++group;
        } else {
            return false;
        }
    }
    // No separator follows the last group, so it is judged here: "1234567" is one group of free
    // length, while "1." and "1.23" fail.
    return group > 0 && (groups == 1 || group == 3);
}

} // namespace

namespace EntryTexts {

Cells of(const EntryRecord &e)
{
    return {e.citta,
            TextForms::fullDateText(e.data),
            e.intestazione,
            TextForms::moneyText(e.importo),
            e.causa.value_or(QString()),
            e.firma.value_or(QString())};
}

std::optional<qint64> parseAmount(QStringView typed)
{
    const QChar decimal = TextForms::decimalSeparator();
    const QChar thousands = decimal == u'.' ? u',' : u'.';
    QStringView text = typed.trimmed();
    const bool negative = text.startsWith(u'-');
    if (negative)
        text = text.mid(1);
    // The split is at the first decimal separator; a second one stays in the fraction, where
    // isDigits() refuses it.
    const qsizetype split = text.indexOf(decimal);
    const QStringView whole = split < 0 ? text : text.left(split);
    QStringView fraction = split < 0 ? QStringView() : text.mid(split + 1);
    // Refuses an empty text, a lone minus and a lone separator. One side may be missing: with a
    // decimal comma, ",5" and "5," both pass.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // On the stack for any amount the archive can hold: an import reads one a line.
    QVarLengthArray<QChar, 32> digits;
    if ((!whole.isEmpty() && !wholeDigits(whole, thousands, digits)) || (!fraction.isEmpty() && !isDigits(fraction)))
        return std::nullopt;
    // Zeros at the end add no value and must not count as decimals: "12,50000" goes on as 12 and
    // 5, within the four decimals that can be stored.
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    return TextForms::tenThousandthsOf(QStringView(digits.constData(), digits.size()), fraction, negative);
}

QString rewrittenDate(const QString &typed)
{
    return IsDateText(typed) ? TextForms::slashedDate(typed) : typed;
}

std::optional<QDate> parseDate(const QString &typed)
{
    const QString text = typed.trimmed();
    // rewrittenDate() gives back a text it does not accept unchanged, so this test has to come
    // first to keep such a text from the parser.
    if (!IsDateText(text))
        return std::nullopt;
    return TextForms::parseDate(rewrittenDate(text));
}

QString proposedDate(const QString &lastCheckDate)
{
    return lastCheckDate.isEmpty() ? TextForms::fullDateText(Clock::today()) : lastCheckDate;
}

Reading read(const Cells &typed)
{
    const auto refused = [](Text text, Box box) { return Reading{text, box, {}}; };
    const QString payee = typed.intestazione.trimmed();
    const QString amountText = typed.importo.trimmed();
    const QString city = typed.citta.trimmed();
    const QString dateText = typed.data.trimmed();
    if (payee.isEmpty())
        return refused(Text::ObbligatorioAFavoreDi, Box::Intestazione);
    if (amountText.isEmpty())
        return refused(Text::ObbligatorioInserireImporto, Box::Importo);
    if (city.isEmpty())
        return refused(Text::ObbligatorioInserireCitta, Box::Citta);
    if (dateText.isEmpty())
        return refused(Text::ObbligatorioInserireData, Box::Data);
    // A line break or tab would split the check's record wherever it is written out.
    const QList<std::pair<const QString *, Box>> texts{
        {&typed.citta, Box::Citta},     {&typed.data, Box::Data},   {&typed.intestazione, Box::Intestazione},
        {&typed.importo, Box::Importo}, {&typed.causa, Box::Causa}, {&typed.firma, Box::Firma}};
    // The texts are tested as typed, not trimmed: a tab at the end of a city is refused although
    // trimming would have removed it.
    for (const auto &[text, box] : texts) {
        if (TextRules::hasControlCharacters(*text))
            return refused(Text::TogliereCarattereControllo, box);
    }
    // Nothing is written as a check that could not be one: above zero, in cents.
    const std::optional<qint64> amount = parseAmount(amountText);
    // parseAmount() also takes negative amounts and up to four decimals, so the narrower rule for
    // checks is applied on top: "-5" parses and is still refused.
    if (!amount || !TextForms::isCheckAmount(*amount))
        return refused(Text::FormatoErrato, Box::Importo);
    const std::optional<QDate> date = parseDate(dateText);
    if (!date)
        return refused(Text::FormatoErrato, Box::Data);

    // The refusal stays unset from here on, which is how the caller recognises an accepted check.
    Reading r;
    EntryRecord &entry = r.entry;
    entry.importo = *amount;
    entry.data = *date;
    entry.citta = city;
    entry.intestazione = payee;
    const QString cause = typed.causa.trimmed();
    const QString signature = typed.firma.trimmed();
    // An empty box leaves the optional unset, so the record holds a missing value and not an empty
    // text.
    if (!cause.isEmpty())
        entry.causa = cause;
    if (!signature.isEmpty())
        entry.firma = signature;
    return r;
}

QString unreadableText(qint32 list, const QList<UnreadableEntry> &rows, std::optional<Text> followedBy)
{
    const UnreadableEntry &first = rows.constFirst();
    QStringList which;
    // A column that could not be read leaves only a default in the record, so key and order number
    // are named only when they were really read.
    if (first.canRead(u"Indice"_s))
        which.append(u"Indice "_s + QString::number(first.readable.indice));
    if (first.canRead(u"Ordinale"_s))
        which.append(u"Ordinale "_s + QString::number(first.readable.ordinale));
    // With neither key nor order number readable, a question mark stands in their place.
    QString text =
        Texts::get(Text::AssegnoIlleggibile)
            .arg(QString::number(list), which.isEmpty() ? u"?"_s : which.join(u", "_s), first.columns.join(u", "_s));
    // The number given is that of all unreadable rows, the one named above included.
    if (rows.size() > 1)
        text += u' ' + Texts::get(Text::AssegniIlleggibili).arg(rows.size());
    if (followedBy)
        text += u'\n' + Texts::get(*followedBy);
    return text;
}

} // namespace EntryTexts
