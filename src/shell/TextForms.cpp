/*
 * Turns amounts and dates into text and back, following the system's regional form. Amounts are
 * integers counting ten-thousandths, so 123400 stands for 12.34, and their text comes from integer
 * division. The money texts are built without grouping first and then grouped through
 * AggiungiPunti(). Dates share one short format: shortDateFormat() makes it from the locale's,
 * fullDateText() writes with it, and DateReader takes its field order and separators from it to
 * read a typed date.
 */
#include "shell/TextForms.h"

#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/Prompt.h"

#include <QList>
#include <QLocale>
#include <QRegularExpression>
#include <QtNumeric>
#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

struct Separators {
    QChar decimal;
    QChar thousands;
};

// The pair follows the system's decimal separator when it is a point or a
// comma, else the language; with neither there is nothing sensible to group
// with, and the program cannot go on.
Separators separatorPair(const QString &undefinedMessage)
{
    const QString system = QLocale().decimalPoint();
    if (system == u".")
        return {u'.', u','};
    if (system == u",")
        return {u',', u'.'};
    switch (AppState::linguaCorrente) {
    case AppState::Italian:
    case AppState::Spanish: return {u',', u'.'};
    case AppState::English: return {u'.', u','};
    default: break;
    }
    showMessage(undefinedMessage, MsgTitle::None, MsgIcon::None);
    std::exit(EXIT_FAILURE);
}

// ASCII digits only: QChar::isDigit() also takes the digits of other scripts, and
// DateReader::read() gets a digit's value by subtracting '0'.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A date format cut into its day, month and year fields and the literal text
// between them (quotes resolved).
struct FormatPiece {
    QChar field; // 'd', 'M' or 'y'; null for literal text
    int count = 0;
    QString text;
};

// Cuts "d/M/yy" into d with count 1, "/", M with count 1, "/" and y with count 2. An opening quote
// without a closing one makes literal text of all that follows.
QList<FormatPiece> formatPieces(const QString &format)
{
    QList<FormatPiece> pieces;
    // Adds to the last piece when that is literal too, so quoted and plain text side by side
    // become one piece. The reference points into the list and holds only until the next append.
    auto literal = [&pieces]() -> QString & {
        if (pieces.isEmpty() || !pieces.last().field.isNull())
            pieces.append(FormatPiece{});
        return pieces.last().text;
    };
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'') {
            if (i + 1 < format.size() && format[i + 1] == u'\'') {
                literal() += c;
                ++i;
                continue;
            }
            QString &text = literal();
            // Within quotes d, M and y are plain text. The loop stops on the closing quote, which
            // the outer ++i then steps over.
            for (++i; i < format.size(); ++i) {
                if (format[i] == u'\'') {
                    if (i + 1 < format.size() && format[i + 1] == u'\'') {
                        text += format[++i];
                        continue;
                    }
                    break;
                }
                text += format[i];
            }
        } else if (c == u'd' || c == u'M' || c == u'y') {
            qsizetype end = i;
            while (end < format.size() && format[end] == c)
                ++end;
            pieces.append(FormatPiece{c, static_cast<int>(end - i), QString()});
            i = end - 1;
        } else {
            literal() += c;
        }
    }
    return pieces;
}

// The year of a two-digit year: the one in the hundred years from 80 years
// ago to 19 years ahead.
int fullYear(int twoDigits)
{
    const int first = Clock::today().year() - 80;
    const int firstTwo = ((first % 100) + 100) % 100;
    // With today in 2025, first is 1945 and firstTwo 45: 45 gives 1945 + 0, while 44 gives 1945 +
    // 99, which is 2044. Adding 100 keeps the remainder from going negative.
    return first + (twoDigits - firstTwo + 100) % 100;
}

} // namespace

// Removes the thousands mark wherever it stands, without checking the grouping; the decimal mark
// stays. With a decimal comma "1.234,50" gives "1234,50".
QString TogliPunti(const QString &text)
{
    const Separators pair = separatorPair(u"Error in TogliPunti - Undefined separating char"_s);
    QString out = text;
    out.remove(pair.thousands);
    return out;
}

QString AggiungiPunti(const QString &amount)
{
    const Separators pair = separatorPair(u"Error in AggiungiPunti - Undefined separating char"_s);
    // Old marks go first, so text that is already grouped can be passed again without doubling
    // them.
    const QString bare = TogliPunti(amount);
    const qsizetype split = bare.indexOf(pair.decimal);
    QStringView whole = QStringView(bare).left(split < 0 ? bare.size() : split);
    const QStringView rest = split < 0 ? QStringView() : QStringView(bare).mid(split);
    // A sign stays in front of the grouped digits instead of counting as one of them.
    const QStringView sign = whole.startsWith(u'-') ? whole.left(1) : QStringView();
    whole = whole.mid(sign.size());
    // A whole part of just 0 comes back without its decimals, so groupedAmount() passes the whole
    // part alone and adds the decimals itself.
    if (whole == u"0")
        return sign.toString() + u'0';
    QString grouped;
    grouped.reserve(whole.size() + whole.size() / 3 + rest.size() + 1);
    grouped += sign;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A mark goes in where the digits still to come are a multiple of three: "1234567" gets
        // one before the 2 and one before the 5. Never before the first digit.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += pair.thousands;
        grouped += whole[i];
    }
    grouped += rest;
    return grouped;
}

// Takes a date typed with or without separators. The length is only a first sieve; the text must
// then parse as a day that exists.
bool IsDateText(const QString &text)
{
    if (text.size() != 6 && text.size() != 8 && text.size() != 10)
        return false;
    return TextForms::parseDate(TextForms::slashedDate(text)).has_value();
}

namespace TextForms {

QString slashedDate(const QString &text)
{
    if (text.size() == 6)
        return text.left(2) + u'/' + text.mid(2, 2) + u'/' + text.mid(4, 2);
    // Positions 2 and 5 hold the separators of a date like "31/12/24", which is left alone; digits
    // in both mean "31122024", which becomes "31/12/2024".
    if (text.size() == 8 && IsAllDigits(text.mid(2, 1)) && IsAllDigits(text.mid(5, 1)))
        return text.left(2) + u'/' + text.mid(2, 2) + u'/' + text.mid(4, 4);
    return text;
}

QChar decimalSeparator()
{
    return separatorPair(u"Error in TogliPunti - Undefined separating char"_s).decimal;
}

QString shortDateFormat()
{
    // Worked out once for each regional form: a run asks for it at every check.
    thread_local QString lastSource;
    // One cache per thread, so no lock is needed. An empty lastFormat means that nothing has been
    // worked out yet.
    thread_local QString lastFormat;
    const QString source = QLocale().dateFormat(QLocale::ShortFormat);
    if (!lastFormat.isEmpty() && source == lastSource)
        return lastFormat;
    // Day and month get two digits and the year four, whatever the locale asks for: "d/M/yy"
    // becomes "dd'/'MM'/'yyyy".
    QString format;
    for (const FormatPiece &piece : formatPieces(source)) {
        // A short form that names the month or the day in words (the C locale's
        // "d MMM yyyy") cannot give the two-digit day and month of a check.
        if (!piece.field.isNull() && piece.field != u'y' && piece.count > 2) {
            format = u"dd/MM/yyyy"_s;
            break;
        }
        if (piece.field.isNull()) {
            QString quoted = piece.text;
            // Literal text is quoted again, with its own quote marks doubled, so that letters in
            // it are not taken for date fields.
            format += u'\'' + quoted.replace(u'\'', u"''"_s) + u'\'';
        } else if (piece.field == u'y') {
            format += u"yyyy"_s;
        } else {
            // Three or four letters name the day or month in words: left as they are.
            format += QString(piece.count <= 2 ? 2 : piece.count, piece.field);
        }
    }
    lastSource = source;
    lastFormat = format;
    return format;
}

QString fullDateText(const QDate &date)
{
    return date.isValid() ? QLocale().toString(date, shortDateFormat()) : QString();
}

// In the form dd/MM/yyyy, 31/12/2024 gives "31/12"; an invalid date gives empty text.
QString dayMonthText(const QDate &date)
{
    return fullDateText(date).left(5);
}

// The year comes with a blank in front, " 2024", which twoDigitYearText() leaves behind by taking
// the last two characters.
QString yearText(const QDate &date)
{
    return date.isValid() ? u' ' + QString::number(date.year()) : QString();
}

QString twoDigitYearText(const QDate &date)
{
    return yearText(date).right(2);
}

QString amountText(qint64 tenThousandths)
{
    // Whole and fraction from integer arithmetic: no binary rounding on the way.
    const bool negative = tenThousandths < 0;
    // Negated as unsigned, because the smallest qint64 has no positive counterpart in its own
    // type.
    const quint64 magnitude =
        negative ? 0 - static_cast<quint64>(tenThousandths) : static_cast<quint64>(tenThousandths);
    QString text = QString::number(magnitude / 10000);
    if (const QString digits = decimalDigits(tenThousandths); !digits.isEmpty())
        text += QLocale().decimalPoint() + digits;
    return negative ? u'-' + text : text;
}

QString decimalDigits(qint64 tenThousandths)
{
    const qint64 fraction = tenThousandths % 10000;
    if (fraction == 0)
        return {};
    // Padded to four places before the zeros at the end go, or the place value would be lost: 500
    // becomes "0500" and then "05". The remainder has the amount's sign, which is dropped here.
    QString digits = QString::number(fraction < 0 ? -fraction : fraction).rightJustified(4, u'0');
    while (digits.endsWith(u'0'))
        digits.chop(1);
    return digits;
}

// At least two decimals and at most four, ungrouped: with a decimal comma 12345000 gives "1234,50"
// and 12345 gives "1,2345".
QString bareMoneyText(qint64 tenThousandths)
{
    const bool negative = tenThousandths < 0;
    const quint64 magnitude =
        negative ? 0 - static_cast<quint64>(tenThousandths) : static_cast<quint64>(tenThousandths);
    QString decimals = QString::number(magnitude % 10000).rightJustified(4, u'0');
    while (decimals.size() > 2 && decimals.endsWith(u'0'))
        decimals.chop(1);
    const QString text = QString::number(magnitude / 10000) + decimalSeparator() + decimals;
    return negative ? u'-' + text : text;
}

QString moneySumText(AmountSum tenThousandths)
{
    const bool negative = tenThousandths < 0;
    __extension__ typedef unsigned __int128 Magnitude;
    Magnitude magnitude = negative ? Magnitude(0) - Magnitude(tenThousandths) : Magnitude(tenThousandths);
    const int fraction = int(magnitude % 10000);
    magnitude /= 10000;
    QString whole;
    // The digits are taken from the right and put in front one by one, as QString::number() has no
    // 128-bit form. The body runs once even for zero, which gives "0".
    do {
        whole.prepend(QChar(u'0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude > 0);
    QString decimals = QString::number(fraction).rightJustified(4, u'0');
    // Cents always; the further digits only where the amount has them.
    while (decimals.size() > 2 && decimals.endsWith(u'0'))
        decimals.chop(1);
    const QString text = AggiungiPunti(whole) + QLocale().decimalPoint() + decimals;
    return negative ? u'-' + text : text;
}

// Only the whole digits go through AggiungiPunti(): "-1234,50" is split into "-", "1234" and
// ",50", and comes back as "-1.234,50".
QString groupedAmount(const QString &bare)
{
    const qsizetype split = bare.indexOf(decimalSeparator());
    const QString whole = split < 0 ? bare : bare.left(split);
    const bool signed_ = whole.startsWith(u'-');
    const QString grouped = AggiungiPunti(whole.mid(signed_ ? 1 : 0));
    return (signed_ ? u"-"_s : QString()) + grouped + (split < 0 ? QString() : bare.mid(split));
}

QString moneyText(qint64 tenThousandths)
{
    return groupedAmount(bareMoneyText(tenThousandths));
}

// A check is for more than zero and for whole cents, a cent being 100 units: 123400 passes, 123450
// does not.
bool isCheckAmount(qint64 tenThousandths)
{
    return tenThousandths > 0 && tenThousandths % 100 == 0;
}

// Both parts must hold nothing but ASCII digits, which is not checked here; an empty part counts
// as zero. "12" and "5" give 12 * 10000 + 5000 = 125000. More than four decimals are refused, not
// rounded.
std::optional<qint64> tenThousandthsOf(QStringView whole, QStringView decimals, bool negative)
{
    if (decimals.size() > 4)
        return std::nullopt;
    qint64 value = 0;
    // Each digit once; an overflow leaves the money range.
    for (const QChar c : whole)
        if (qMulOverflow(value, qint64(10), &value) || qAddOverflow(value, qint64(c.unicode() - u'0'), &value))
            return std::nullopt;
    // Its digits padded to four with zeros.
    qint64 fraction = 0;
    for (qsizetype i = 0; i < 4; ++i)
        fraction = fraction * 10 + (i < decimals.size() ? decimals[i].unicode() - u'0' : 0);
    if (qMulOverflow(value, qint64(10000), &value) || qAddOverflow(value, fraction, &value))
        return std::nullopt;
    // The sign comes last: value lies between 0 and the largest qint64, so negating it cannot
    // overflow.
    return negative ? -value : value;
}

// Reads a decimal point whatever the locale. The pattern lets either part be missing, so ".5"
// gives 5000 and "12." gives 120000; the length test refuses "-" and ".", where both are.
std::optional<qint64> parseInvariantAmount(const QString &text)
{
    static const QRegularExpression form(u"^(-?)([0-9]*)(?:\\.([0-9]{0,4}))?$"_s);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return std::nullopt;
    return tenThousandthsOf(m.capturedView(2), m.capturedView(3), m.capturedLength(1) > 0);
}

// Keeps separators_ one longer than order_: the text before the first field, between the fields
// and after the last. For dd/MM/yyyy that is "", "/", "/" and "".
DateReader::DateReader()
{
    separators_.append(QString());
    for (const FormatPiece &piece : formatPieces(shortDateFormat())) {
        if (piece.field.isNull()) {
            separators_.last() += piece.text;
        } else {
            order_.append(piece.field);
            separators_.append(QString());
        }
    }
    for (QString &separator : separators_)
        separator = separator.trimmed();
}

std::optional<QDate> parseDate(const QString &text)
{
    return DateReader().read(text);
}

std::optional<QDate> DateReader::read(QStringView text) const
{
    const QList<QChar> &order = order_;
    const QStringList &separators = separators_;
    // With three fields there are exactly four separators, which the comparison below relies on.
    if (order.size() != 3)
        return std::nullopt;

    // The text as runs of digits and the runs of other characters around
    // them, as views into it, nothing copied (an import reads one date a
    // line).
    QStringView numbers[3];
    QStringView between[4];
    int numberCount = 0;
    // The run before the first number counts from the start, so text beginning with a digit leaves
    // between[0] empty.
    int betweenCount = 1;
    qsizetype runStart = 0;
    bool inNumber = false;
    const auto endRun = [&](qsizetype end) {
        const QStringView run = text.sliced(runStart, end - runStart);
        if (inNumber)
            numbers[numberCount - 1] = run;
        else
            between[betweenCount - 1] = run;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool digit = isDigit(text[i]);
        if (digit == inNumber)
            continue;
        if (i > 0)
            endRun(i);
        if (digit) {
            // A fourth number is refused before it could be stored past the end of the array.
            if (numberCount == 3)
                return std::nullopt;
            ++numberCount;
        } else {
            ++betweenCount;
        }
        inNumber = digit;
        runStart = i;
    }
    // The last run has no change of kind after it to close it.
    endRun(text.size());
    if (numberCount != 3)
        return std::nullopt;
    for (int i = 0; i < 4; ++i) {
        const QStringView typed = between[i].trimmed();
        const bool inside = i > 0 && i < 3;
        // Between fields the program's own "/" (a rebuilt ddmmyy) and the usual marks count too.
        const bool usual = inside && (typed == u"/" || typed == u"-" || typed == u".");
        if (typed != separators[i] && !usual)
            return std::nullopt;
    }

    // The callers check the length first, so at most four digits arrive and the int cannot
    // overflow.
    const auto value = [](QStringView digits) {
        int n = 0;
        for (const QChar c : digits)
            n = n * 10 + (c.unicode() - u'0');
        return n;
    };
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QStringView n = numbers[i];
        if (order[i] == u'y') {
            if (n.size() != 2 && n.size() != 4)
                return std::nullopt;
            year = n.size() == 2 ? fullYear(value(n)) : value(n);
        } else {
            if (n.size() > 2)
                return std::nullopt;
            (order[i] == u'd' ? day : month) = value(n);
        }
    }
    const QDate date(year, month, day);
    // Catches days that do not exist, such as 31 February.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace TextForms
