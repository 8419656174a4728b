/*
 * Cuts the records of an import file into cleaned values, reads amounts and dates out of them, and
 * works out a file's separator and the columns its headings name. FieldSplitter keeps the values
 * of its last record as views, into the record itself or into its own buffer, so the record must
 * outlive them and the next split replaces them. OpenQuote is no final answer: the caller adds the
 * next line and splits the longer record again from its start, or falls back on splitUnquoted. The
 * amount and date readers also tell a heading row from a row of data.
 */
#include "lists/ImportReading.h"

#include "lists/EntryTexts.h"
#include "shell/Digits.h"

#include <QHash>
#include <QLocale>
#include <algorithm>

using namespace Qt::StringLiterals;
using ImportFormat::Field;

namespace {

// 0 to 9 only: other scripts' digits are no digits of an amount or a date.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A tab is a space character too. Where it separates the fields it must not be skipped, or an
// empty field before a quoted one would vanish.
bool isBlank(QChar c, QChar separator)
{
    return c != separator && c.isSpace();
}

// The text with its blanks at the end left out.
QStringView chopBlanks(QStringView text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

bool isTwoDigits(QStringView text, qsizetype at)
{
    return at + 2 <= text.size() && isDigit(text[at]) && isDigit(text[at + 1]);
}

// A time of day: hh:mm, then :ss and a fraction, then Z or an offset
// (+hh:mm, +hhmm, +hh).
bool isTimeOfDay(QStringView text)
{
    // Lets a one-digit hour through, as in "9:05", and makes sure that there are two characters
    // before text[1] is read below.
    if (!isTwoDigits(text, 0) && !(text.size() >= 4 && isDigit(text[0]) && text[1] == u':'))
        return false;
    qsizetype i = isDigit(text[1]) ? 2 : 1;
    const int hour = text.left(i).toInt();
    if (i >= text.size() || text[i] != u':' || !isTwoDigits(text, i + 1))
        return false;
    const int minute = text.mid(i + 1, 2).toInt();
    i += 3;
    int second = 0;
    if (i < text.size() && text[i] == u':') {
        if (!isTwoDigits(text, i + 1))
            return false;
        second = text.mid(i + 1, 2).toInt();
        i += 3;
        // A fraction may only follow seconds and needs a digit: "10:30:05.2" passes, "10:30:05."
        // and "10:30.5" do not.
        if (i < text.size() && (text[i] == u'.' || text[i] == u',')) {
            const qsizetype start = ++i;
            while (i < text.size() && isDigit(text[i]))
                ++i;
            if (i == start)
                return false;
        }
    }
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    // Only the form of an offset is checked: readDate drops the time and never moves the day for
    // it.
    const QStringView zone = text.mid(i);
    if (zone.isEmpty() || zone == u"Z")
        return true;
    if (zone[0] != u'+' && zone[0] != u'-')
        return false;
    const QStringView offset = zone.mid(1);
    return (offset.size() == 2 && isTwoDigits(offset, 0)) ||
           (offset.size() == 4 && isTwoDigits(offset, 0) && isTwoDigits(offset, 2)) ||
           (offset.size() == 5 && isTwoDigits(offset, 0) && offset[2] == u':' && isTwoDigits(offset, 3));
}

// yyyy-mm-dd, exactly.
std::optional<QDate> isoDate(QStringView text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    // toInt alone would also take a sign, such as "+3" for a month.
    for (qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isDigit(text[i]))
            return std::nullopt;
    const QDate date(text.left(4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// A heading as compared: letters and digits only, accents and marks dropped,
// letter case folded.
QString headingKey(QStringView heading)
{
    // The decomposed form parts a letter from its accent, and the accent is then dropped as
    // neither letter nor number: "CITTÀ" and "Città" both become "citta".
    const QString decomposed = heading.toString().normalized(QString::NormalizationForm_D);
    QString key;
    key.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.isLetterOrNumber())
            key += c.toCaseFolded();
    return key;
}

const QHash<QString, Field> &headingNames()
{
    static const QHash<QString, Field> names = [] {
        const std::pair<Field, QStringList> words[] = {
            {Field::Intestazione, {u"Intestazione"_s, u"Beneficiario"_s, u"Payee"_s, u"Beneficiary"_s}},
            {Field::Importo, {u"Importo"_s, u"Amount"_s, u"Importe"_s}},
            {Field::Data, {u"Data"_s, u"Date"_s, u"Fecha"_s}},
            {Field::Citta, {u"Città"_s, u"City"_s, u"Ciudad"_s}},
            {Field::Firma, {u"Firma"_s, u"Signature"_s}},
            {Field::Causa, {u"Causale"_s, u"Causa"_s, u"Cause"_s, u"Reason"_s, u"Concepto"_s}},
        };
        // The words go through the same headingKey as the headings looked up; a key stored as
        // written would never match.
        QHash<QString, Field> table;
        for (const auto &[field, list] : words)
            for (const QString &word : list)
                table.insert(headingKey(word), field);
        return table;
    }();
    return names;
}

} // namespace

namespace ImportReading {

FieldSplitter::FieldSplitter(QChar separator, bool quotes)
    : separator_(separator)
    , quotes_(quotes)
{}

// The values are views into the record. With too many fields none are left.
Split FieldSplitter::splitUnquoted(QStringView record)
{
    values_.clear();
    const std::optional<QList<QStringView>> fields = ImportFormat::splitLine(record, separator_);
    if (!fields)
        return Split::TooManyFields;
    for (QStringView field : *fields)
        values_.append(ImportFormat::fieldValue(field));
    return Split::Fields;
}

Split FieldSplitter::split(QStringView record)
{
    // Most lines of most files hold no quote: the plain cut is the same there.
    if (!quotes_ || !record.contains(u'"'))
        return splitUnquoted(record);
    values_.clear();
    unquoted_.clear();
    // A quoted value is never longer than the record: views into it stay put.
    unquoted_.reserve(record.size());
    const qsizetype n = record.size();
    qsizetype i = 0;
    // Each character is looked at once.
    for (;;) {
        qsizetype j = i;
        while (j < n && isBlank(record[j], separator_))
            ++j;
        qsizetype end = j;
        if (j < n && record[j] == u'"') {
            const qsizetype start = unquoted_.size();
            qsizetype k = j + 1;
            bool closed = false;
            while (k < n) {
                if (record[k] == u'"') {
                    // Two quotes in a row stand for one and do not close the field: "a ""b"""
                    // inside quotes gives a "b".
                    if (k + 1 < n && record[k + 1] == u'"') {
                        unquoted_ += u'"';
                        k += 2;
                        continue;
                    }
                    closed = true;
                    ++k;
                    break;
                }
                unquoted_ += record[k++];
            }
            // The values cut so far are incomplete; split clears them when it is called again.
            if (!closed)
                return Split::OpenQuote;
            end = k;
            while (end < n && record[end] != separator_)
                ++end;
            // Text after the closing quote is kept as part of the value, losing only its blanks at
            // the end: "a" b becomes a b.
            unquoted_ += chopBlanks(record.sliced(k, end - k));
            values_.append(QStringView(unquoted_).sliced(start, unquoted_.size() - start));
        } else {
            while (end < n && record[end] != separator_)
                ++end;
            values_.append(ImportFormat::fieldValue(record.sliced(i, end - i)));
        }
        // Checked before the limit, so exactly MaxFields values pass and only a further separator
        // is refused. A separator as the last character goes round once more and adds an empty
        // value: "a"; gives two.
        if (end == n)
            break;
        if (values_.size() == ImportFormat::MaxFields)
            return Split::TooManyFields;
        i = end + 1;
    }
    return Split::Fields;
}

std::optional<qint64> readAmount(QStringView text)
{
    QStringView t = text.trimmed();
    // Removes one mark from the chosen end, with the blanks beside it, and says whether it found
    // one.
    const auto dropCurrency = [](QStringView &v, bool atStart) {
        for (QStringView mark : {QStringView(u"€"), QStringView(u"EUR")}) {
            if (atStart ? v.startsWith(mark, Qt::CaseInsensitive) : v.endsWith(mark, Qt::CaseInsensitive)) {
                v = atStart ? v.sliced(mark.size()).trimmed() : v.chopped(mark.size()).trimmed();
                return true;
            }
        }
        return false;
    };
    // At most one currency mark, before or after.
    if (!dropCurrency(t, true))
        dropCurrency(t, false);
    // Looked at after the currency mark is gone, so "€ +5" is read as 5. A decimal separator may
    // follow the plus directly.
    if (t.startsWith(u'+')) {
        t = t.sliced(1);
        // "+-5" and "+ 5" are no amounts.
        if (t.isEmpty() || !(isDigit(t.front()) || t.front() == TextForms::decimalSeparator()))
            return std::nullopt;
    }
    return EntryTexts::parseAmount(t.toString());
}

// The whole text is tried as a date first, and only then is a time split off. "2024-03-05T10:30"
// gives 5 March 2024; the time must be well formed but is not kept.
std::optional<QDate> readDate(QStringView text, const TextForms::DateReader &dates)
{
    const QStringView t = text.trimmed();
    if (const std::optional<QDate> date = isoDate(t))
        return date;
    if (const std::optional<QDate> date = dates.read(t))
        return date;
    // A date and a time: after a "T" for ISO, after blanks for either form.
    if (t.size() > 10 && t[10] == u'T' && isTimeOfDay(t.sliced(11)))
        return isoDate(t.left(10));
    // The last blank, so that a day written with blanks of its own stays whole before the time.
    const qsizetype blank = t.lastIndexOf(u' ');
    if (blank < 0)
        return std::nullopt;
    if (!isTimeOfDay(t.sliced(blank + 1)))
        return std::nullopt;
    const QStringView day = t.left(blank).trimmed();
    if (const std::optional<QDate> date = isoDate(day))
        return date;
    return dates.read(day);
}

// The whole heading must match, apart from signs, blanks, accents and case: "Importo (€)" is
// found, "Data valuta" is not.
std::optional<Field> fieldNamed(QStringView heading)
{
    const auto found = headingNames().constFind(headingKey(heading));
    if (found == headingNames().cend())
        return std::nullopt;
    return *found;
}

ImportFormat::Positions headerPositions(const QList<QStringView> &headings)
{
    ImportFormat::Positions positions;
    // The first heading of a field wins. "N.", "Data", "Importo", "Date" give Data position 2 and
    // Importo 3; the fourth changes nothing, and fields without a heading stay at 0.
    for (qsizetype i = 0; i < headings.size(); ++i)
        if (const std::optional<Field> field = fieldNamed(headings[i]); field && positions[*field] == 0)
            positions[*field] = static_cast<int>(i + 1);
    return positions;
}

// One value that reads as an amount or a date is enough to make the row data, whatever the others
// say. Otherwise at least one heading must be known; a row of unknown words, or of empty values,
// is no header.
bool looksLikeHeader(const QList<QStringView> &values, const TextForms::DateReader &dates)
{
    bool named = false;
    for (QStringView v : values) {
        if (v.trimmed().isEmpty())
            continue;
        if (readAmount(v) || readDate(v, dates))
            return false;
        named = named || fieldNamed(v).has_value();
    }
    return named;
}

// A candidate counts only if it cuts every record that is not blank into the same number of
// fields. For the lines "a;b,c" and "d;e" a semicolon gives 2 and 2, a comma 2 and 1, so the comma
// drops out.
std::optional<QChar> proposedSeparator(const QStringList &lines, bool quotes)
{
    std::optional<QChar> best;
    // Starting from 1 leaves out a separator that never cuts anything. On equal counts the earlier
    // candidate stays.
    qsizetype bestCount = 1;
    for (char16_t candidate : Candidates) {
        FieldSplitter splitter(candidate, quotes);
        // Below zero until the first record sets the count the others must match.
        qsizetype count = -1;
        // At most lines.size() splits of each record.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (ImportFormat::isBlankLine(lines[i]))
                continue;
            QString record = lines[i];
            Split s = splitter.split(record);
            // A quoted field may go on over the next lines; one that does not
            // close within them is read as without quoting.
            qsizetype last = i;
            while (s == Split::OpenQuote && last + 1 < lines.size()) {
                record += u'\n' + lines[++last];
                s = splitter.split(record);
            }
            // Here i stays where it is, so the lines read ahead are taken again as records of
            // their own, as Records does. A field that closed moves i past the lines it used.
            if (s == Split::OpenQuote)
                s = splitter.splitUnquoted(lines[i]);
            else
                i = last;
            // Too many fields count as 0, which can never beat bestCount.
            const qsizetype here = s == Split::Fields ? splitter.values().size() : 0;
            if (count < 0)
                count = here;
            if (here != count) {
                count = 0;
                break;
            }
        }
        if (count > bestCount) {
            best = candidate;
            bestCount = count;
        }
    }
    return best;
}

QChar defaultSeparator()
{
    // Where a comma marks the decimals, separating by commas would cut an amount such as 12,50 in
    // two.
    return QLocale().decimalPoint() == u"," ? u';' : u',';
}

} // namespace ImportReading
