/*
 * Spells an amount in words in Italian, English or Spanish. The amount is first checked for range
 * and its integer part cut into groups of three digits; each group is then split into hundreds,
 * tens and units and spelled by the rules of the language. Italian runs all its words together and
 * picks its scale words itself, while English and Spanish share one routine driven by a table of
 * scale texts. These two then add figures taken from the original amount, since the groups no
 * longer hold its decimals.
 */
#include "printing/NumberWords.h"

#include "shell/AppState.h"

#include "shell/Prompt.h"

#include <QLocale>
#include <array>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The integer part cut into groups of three digits from the right. `count` is
// how many groups the digits make (1 to 4); groups above it are absent, which
// matters to English and Spanish, where every group present adds one blank.
struct Groups {
    // Starts at 1 so that an amount below one still has its units group.
    int count = 1;
    std::array<int, 4> value{}; // units, thousands, millions, billions
};

struct Digits {
    int h = 0, t = 0, u = 0;
    bool isZero() const { return h == 0 && t == 0 && u == 0; }
    bool isOne() const { return h == 0 && t == 0 && u == 1; }
};

// Expects a group from 0 to 999, as the remainder by 1000 gives: 347 becomes 3, 4 and 7.
Digits digitsOf(int group)
{
    return {group / 100, group / 10 % 10, group % 10};
}

// Empty optional when the amount is out of range: negative or not a number
// gives no words at all, above the largest amount the overflow message.
std::optional<Groups> groupsOf(double amount, const QString &overflowText)
{
    // NaN needs its own test, because every comparison with it is false and it would reach the
    // integer cast below.
    if (std::isnan(amount) || amount < 0)
        return std::nullopt;
    // The whole amount is compared, not its integer part, so 2147483647.5 already overflows; so
    // does infinity.
    if (amount > LargestAmountInWords) {
        showMessage(overflowText, MsgTitle::None, MsgIcon::Exclamation);
        return std::nullopt;
    }
    auto whole = static_cast<qint64>(std::trunc(amount));
    Groups g;
    // For 1000250 the values become 250, 0, 1, 0. The count goes to 2, then 3, as digits are left
    // after each of the first two steps; the zero thousands still count as present.
    for (int i = 0; i < 4; ++i) {
        g.value[i] = static_cast<int>(whole % 1000);
        whole /= 1000;
        if (whole > 0)
            g.count = i + 2;
    }
    return g;
}

// The figures after the English and Spanish separator: the first three digits
// after the point of the shortest invariant form, "00" when there are none.
QString decimalFigures(double amount)
{
    const QString text = QString::number(amount, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(u'.');
    // The figures are cut, not rounded: 12.3456 gives "345".
    const QString kept = point < 0 ? QString() : text.mid(point + 1, 3);
    // No figures at all also pass this test, with zero equal to zero. 0.0004 is kept as "000" and
    // so gives "00" too.
    if (kept.count(u'0') == kept.size())
        return u"00"_s;
    // A single figure counts tenths, so 12.5 gives "50"; "05" and "345" stay as they are.
    return kept.size() == 1 ? kept + u'0' : kept;
}

// Italian --------------------------------------------------------------------

const std::array<const char16_t *, 20> ItalianUnits = {
    u"",       u"uno",         u"due",      u"tre",       u"quattro", u"cinque",  u"sei",         u"sette",
    u"otto",   u"nove",        u"dieci",    u"undici",    u"dodici",  u"tredici", u"quattordici", u"quindici",
    u"sedici", u"diciassette", u"diciotto", u"diciannove"};
const std::array<const char16_t *, 10> ItalianTens = {u"",         u"dieci",   u"vent",    u"trent",  u"quarant",
                                                      u"cinquant", u"sessant", u"settant", u"ottant", u"novant"};

// Spells 0 to 999 without blanks; a zero group gives the empty text, so callers add scale words
// only after testing for it.
QString italianGroup(Digits d)
{
    QString s;
    if (d.h != 0) {
        if (d.h > 1)
            s += QString::fromUtf16(ItalianUnits[d.h]);
        // The final vowel drops before "ottanta" only: 180 is "centottanta", but 108 is
        // "centootto".
        s += d.t == 8 ? u"cent"_s : u"cento"_s;
    }
    // Eleven to nineteen are single words at 10 + units in the table; ten itself comes from the
    // tens below.
    if (d.t == 1 && d.u != 0)
        return s + QString::fromUtf16(ItalianUnits[10 + d.u]);
    if (d.t != 0) {
        s += QString::fromUtf16(ItalianTens[d.t]);
        if (d.t == 1)
            return s;
        // ventuno, trentotto: the tens lose their vowel before uno and otto
        if (d.u != 1 && d.u != 8)
            s += d.t == 2 ? u'i' : u'a';
    }
    return s + QString::fromUtf16(ItalianUnits[d.u]);
}

// English --------------------------------------------------------------------

const std::array<const char16_t *, 20> EnglishUnits = {u"",        u"One",     u"Two",       u"Three",    u"Four",
                                                       u"Five",    u"Six",     u"Seven",     u"Eight",    u"Nine",
                                                       u"Ten",     u"Eleven",  u"Twelve",    u"Thirteen", u"Fourteen",
                                                       u"Fifteen", u"Sixteen", u"Seventeen", u"Eighteen", u"Nineteen"};
const std::array<const char16_t *, 10> EnglishTens = {u"",      u"",      u"Twenty",  u"Thirty", u"Forty",
                                                      u"Fifty", u"Sixty", u"Seventy", u"Eighty", u"Ninety"};

// Without hundreds the text begins with a blank, which adds to the one the joining routine puts
// before each group: 25 comes out as two blanks and "Twenty Five", 100 with one blank.
QString englishGroup(Digits d)
{
    QString s;
    if (d.h != 0)
        s = QString::fromUtf16(EnglishUnits[d.h]) + u" Hundred"_s;
    if (d.t == 1)
        return s + u' ' + QString::fromUtf16(EnglishUnits[10 + d.u]);
    if (d.t >= 2)
        s += u' ' + QString::fromUtf16(EnglishTens[d.t]);
    if (d.u != 0)
        s += u' ' + QString::fromUtf16(EnglishUnits[d.u]);
    return s;
}

// Spanish --------------------------------------------------------------------

const std::array<const char16_t *, 30> SpanishUnits = {
    u"",           u"uno",        u"dos",        u"tres",         u"cuatro",      u"cinco",      u"seis",
    u"siete",      u"ocho",       u"nueve",      u"diez",         u"once",        u"doce",       u"trece",
    u"catorce",    u"quince",     u"dieciséis",  u"diecisiete",   u"dieciocho",   u"diecinueve", u"veinte",
    u"veintiuno",  u"veintidós",  u"veintitrés", u"veinticuatro", u"veinticinco", u"veintiséis", u"veintisiete",
    u"veintiocho", u"veintinueve"};
const std::array<const char16_t *, 10> SpanishTens = {u"",          u"diez",    u"veinte",  u"treinta", u"cuarenta",
                                                      u"cincuenta", u"sesenta", u"setenta", u"ochenta", u"noventa"};

void join(QString &s, const char16_t *word)
{
    if (!s.isEmpty())
        s += u' ';
    s += QString::fromUtf16(word);
}

// Unlike the English one, this never begins with a blank, as join() adds one only after existing
// text.
QString spanishGroup(Digits d)
{
    QString s;
    if (d.h == 1)
        s = d.t != 0 || d.u != 0 ? u"ciento"_s : u"cien"_s;
    else if (d.h == 5)
        s = u"quinientos"_s;
    else if (d.h == 7)
        s = u"setecientos"_s;
    else if (d.h == 9)
        s = u"novecientos"_s;
    else if (d.h != 0)
        s = QString::fromUtf16(SpanishUnits[d.h]) + u"cientos"_s;
    // Eleven to nineteen and twenty-one to twenty-nine are single words, found by their own value:
    // 26 reads entry 26.
    if ((d.t == 1 || d.t == 2) && d.u != 0) {
        join(s, SpanishUnits[10 * d.t + d.u]);
        return s;
    }
    // From thirty on the units follow after "y", as in "treinta y uno"; the units word is added by
    // the last step.
    if (d.t >= 3 && d.u != 0) {
        join(s, SpanishTens[d.t]);
        s += u" y"_s;
    }
    if (d.t != 0 && d.u == 0)
        join(s, SpanishTens[d.t]);
    if (d.u != 0)
        join(s, SpanishUnits[d.u]);
    return s;
}

// English and Spanish: one blank, then each group's scale text, highest first.
// A null "one" form means the group of value one reads as any other.
struct Scales {
    QString (*group)(Digits);
    QString billionOne, billions, millionOne, millions, thousandOne, thousands;
};

// With Spanish scales 1000000 gives a blank, "Un millón" and two more blanks, one for each zero
// group.
QString blankJoinedWords(const Groups &g, const Scales &sc)
{
    QString s;
    for (int i = g.count - 1; i >= 0; --i) {
        const Digits d = digitsOf(g.value[i]);
        s += u' ';
        if (i == 0) {
            s += sc.group(d);
        } else if (d.isZero() && i < 3) {
            // a zero group leaves only its blank
        } else if (const QString &one = i == 3   ? sc.billionOne
                                        : i == 2 ? sc.millionOne
                                                 : sc.thousandOne;
                   d.isOne() && !one.isNull()) {
            s += one;
        } else {
            s += sc.group(d) + (i == 3 ? sc.billions : i == 2 ? sc.millions : sc.thousands);
        }
    }
    return s;
}

} // namespace

QString NumeroInLettere(double amount)
{
    const auto g = groupsOf(amount, u"Overflow in NumeroInLettere"_s);
    if (!g)
        return {};
    QString s;
    // Four groups are counted only when the billions are not zero, so no zero test is needed here.
    if (g->count == 4)
        s += g->value[3] == 1 ? u"Unmiliardo"_s : italianGroup(digitsOf(g->value[3])) + u"miliardi"_s;
    const Digits millions = digitsOf(g->value[2]);
    if (!millions.isZero())
        s += millions.isOne() ? u"unmilione"_s : italianGroup(millions) + u"milioni"_s;
    const Digits thousands = digitsOf(g->value[1]);
    if (!thousands.isZero())
        s += thousands.isOne() ? u"mille"_s : italianGroup(thousands) + u"mila"_s;
    // Below one every group is zero and the result is the empty text.
    return s + italianGroup(digitsOf(g->value[0]));
}

QString NumeroInLettereEN(double amount)
{
    // Values follow the field order of Scales. The null fifth text makes 1000 read "One Thousand",
    // through the group routine.
    static const Scales scales{englishGroup,   u"One Billion"_s, u" Billions"_s, u"One million"_s,
                               u" Millions"_s, QString(),        u" Thousand"_s};
    const auto g = groupsOf(amount, u"Overflow - number too big"_s);
    if (!g)
        return {};
    return blankJoinedWords(*g, scales) + u" AND "_s + decimalFigures(amount);
}

QString NumeroInLettereES(double amount)
{
    static const Scales scales{spanishGroup,   u"Mil millones"_s, u" mil millones"_s, u"Un millón"_s,
                               u" millones"_s, u"mil"_s,          u" mil"_s};
    const auto g = groupsOf(amount, u"Overflow in NUmeroInLettere"_s);
    if (!g)
        return {};
    return blankJoinedWords(*g, scales) + u" ,"_s + decimalFigures(amount);
}

// An empty result does not tell its cause: an unknown base, an amount out of range or, in Italian,
// one below 1.
QString amountInWords(double amount, qint16 language)
{
    switch (language) {
    case AppState::Italian: return NumeroInLettere(amount);
    case AppState::English: return NumeroInLettereEN(amount);
    case AppState::Spanish: return NumeroInLettereES(amount);
    default: return {};
    }
}
