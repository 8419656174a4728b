#include "lists/EntryTexts.h"

#include "shell/Clock.h"
#include "shell/TextForms.h"
#include "shell/TextRules.h"
#include "shell/Texts.h"

using namespace Qt::StringLiterals;

namespace {

// Digits only, and at least one.
bool isDigits(QStringView text)
{
    return !text.isEmpty() && IsAllDigits(text.toString());
}

// The whole part of an amount: plain digits, or groups of three after a first
// group of one to three, joined by the thousands separator. Linear in its length.
std::optional<QString> wholeDigits(QStringView whole, QChar thousands)
{
    if (!whole.contains(thousands))
        return isDigits(whole) ? std::optional<QString>(whole.toString()) : std::nullopt;
    const QList<QStringView> groups = whole.split(thousands);
    QString digits;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView g = groups[i];
        if (!isDigits(g) || g.size() > 3 || (i > 0 && g.size() != 3))
            return std::nullopt;
        digits += g;
    }
    return digits;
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

std::optional<qint64> parseAmount(const QString &typed)
{
    const QChar decimal = TextForms::decimalSeparator();
    const QChar thousands = decimal == u'.' ? u',' : u'.';
    QStringView text = QStringView(typed).trimmed();
    const bool negative = text.startsWith(u'-');
    if (negative)
        text = text.mid(1);
    const qsizetype split = text.indexOf(decimal);
    const QStringView whole = split < 0 ? text : text.left(split);
    QStringView fraction = split < 0 ? QStringView() : text.mid(split + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    const std::optional<QString> digits =
        whole.isEmpty() ? std::optional<QString>(QString()) : wholeDigits(whole, thousands);
    if (!digits || (!fraction.isEmpty() && !isDigits(fraction)))
        return std::nullopt;
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    return TextForms::tenThousandthsOf(*digits, fraction, negative);
}

QString rewrittenDate(const QString &typed)
{
    return IsDateText(typed) ? TextForms::slashedDate(typed) : typed;
}

std::optional<QDate> parseDate(const QString &typed)
{
    const QString text = typed.trimmed();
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
    const auto refused = [](int text, Box box) { return Reading{text, box, {}}; };
    const QString payee = typed.intestazione.trimmed();
    const QString amountText = typed.importo.trimmed();
    const QString city = typed.citta.trimmed();
    const QString dateText = typed.data.trimmed();
    if (payee.isEmpty())
        return refused(81, Box::Intestazione);
    if (amountText.isEmpty())
        return refused(82, Box::Importo);
    if (city.isEmpty())
        return refused(83, Box::Citta);
    if (dateText.isEmpty())
        return refused(84, Box::Data);
    // A line break or tab would split the check's record wherever it is written out.
    const QList<std::pair<const QString *, Box>> texts{
        {&typed.citta, Box::Citta},     {&typed.data, Box::Data},   {&typed.intestazione, Box::Intestazione},
        {&typed.importo, Box::Importo}, {&typed.causa, Box::Causa}, {&typed.firma, Box::Firma}};
    for (const auto &[text, box] : texts) {
        if (TextRules::hasControlCharacters(*text))
            return refused(342, box);
    }
    // Nothing is written as a check that could not be one: above zero, in cents.
    const std::optional<qint64> amount = parseAmount(amountText);
    if (!amount || !TextForms::isCheckAmount(*amount))
        return refused(25, Box::Importo);
    const std::optional<QDate> date = parseDate(dateText);
    if (!date)
        return refused(25, Box::Data);

    Reading r;
    EntryRecord &entry = r.entry;
    entry.importo = *amount;
    entry.data = *date;
    entry.citta = city;
    entry.intestazione = payee;
    const QString cause = typed.causa.trimmed();
    const QString signature = typed.firma.trimmed();
    if (!cause.isEmpty())
        entry.causa = cause;
    if (!signature.isEmpty())
        entry.firma = signature;
    return r;
}

QString unreadableText(qint32 list, const QList<UnreadableEntry> &rows, int followedBy)
{
    const UnreadableEntry &first = rows.constFirst();
    QStringList which;
    if (first.canRead(u"Indice"_s))
        which.append(u"Indice "_s + QString::number(first.readable.indice));
    if (first.canRead(u"Ordinale"_s))
        which.append(u"Ordinale "_s + QString::number(first.readable.ordinale));
    QString text = Texts::get(600).arg(QString::number(list), which.isEmpty() ? u"?"_s : which.join(u", "_s),
                                       first.columns.join(u", "_s));
    if (rows.size() > 1)
        text += u' ' + Texts::get(601).arg(rows.size());
    if (followedBy != 0)
        text += u'\n' + Texts::get(followedBy);
    return text;
}

} // namespace EntryTexts
