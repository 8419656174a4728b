// The amount in words in the three languages: the words read back name the
// amount, and the figures after the English and Spanish separator are its
// cents.
#include "FuzzSupport.h"

#include "printing/NumberWords.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

namespace {

// A reader of the words: how much each word is worth, and which words scale
// what came before them.
struct Word {
    qint64 value;
    enum Kind { Small, Hundred, Scale } kind;
};

// Adds up words already cut apart. Small words add to the current group,
// "hundred" multiplies it (or stands for one hundred), a scale word closes
// the group with its multiplier (a group of nothing counting as one).
std::optional<qint64> addUp(const QList<Word> &words)
{
    qint64 total = 0, group = 0;
    for (const Word &w : words) {
        switch (w.kind) {
        case Word::Small: group += w.value; break;
        case Word::Hundred: group = (group == 0 ? 1 : group) * 100; break;
        case Word::Scale:
            total += (group == 0 ? 1 : group) * w.value;
            group = 0;
            break;
        }
    }
    return total + group;
}

// Italian words stand joined; cuts them every possible way (the vocabulary
// has prefixes of one another: "cent" and "cento", "tre" and "tredici") and
// gives every value a cutting adds up to. Cost: the words of one amount, a
// few dozen letters, with little backtracking.
void italianValues(const QString &text, qsizetype from, QList<Word> &sofar, QList<qint64> &out)
{
    static const QList<std::pair<QString, Word>> vocabulary = [] {
        QList<std::pair<QString, Word>> v;
        const char *units[] = {"uno",     "due",      "tre",         "quattro",  "cinque",     "sei",    "sette",
                               "otto",    "nove",     "dieci",       "undici",   "dodici",     "tredici", "quattordici",
                               "quindici", "sedici", "diciassette", "diciotto", "diciannove"};
        for (int i = 0; i < 19; ++i)
            v.append({QString::fromLatin1(units[i]), {i + 1, Word::Small}});
        v.append({QStringLiteral("un"), {1, Word::Small}});
        const char *tens[] = {"vent", "trent", "quarant", "cinquant", "sessant", "settant", "ottant", "novant"};
        for (int i = 0; i < 8; ++i) {
            const QString stem = QString::fromLatin1(tens[i]);
            v.append({stem, {(i + 2) * 10, Word::Small}});
            v.append({stem + (i == 0 ? QLatin1Char('i') : QLatin1Char('a')), {(i + 2) * 10, Word::Small}});
        }
        v.append({QStringLiteral("cento"), {100, Word::Hundred}});
        v.append({QStringLiteral("cent"), {100, Word::Hundred}});
        v.append({QStringLiteral("mille"), {1000, Word::Scale}});
        v.append({QStringLiteral("mila"), {1000, Word::Scale}});
        v.append({QStringLiteral("milione"), {1000000, Word::Scale}});
        v.append({QStringLiteral("milioni"), {1000000, Word::Scale}});
        v.append({QStringLiteral("miliardo"), {1000000000, Word::Scale}});
        v.append({QStringLiteral("miliardi"), {1000000000, Word::Scale}});
        return v;
    }();
    if (from == text.size()) {
        if (const auto value = addUp(sofar))
            out.append(*value);
        return;
    }
    for (const auto &[spelling, word] : vocabulary) {
        if (QStringView(text).mid(from).startsWith(spelling)) {
            sofar.append(word);
            italianValues(text, from + spelling.size(), sofar, out);
            sofar.removeLast();
        }
    }
}

// English and Spanish words stand apart; the words after the separator are
// the figures of the cents.
std::optional<qint64> blankSeparatedValue(const QStringList &words, const QHash<QString, Word> &vocabulary)
{
    QList<Word> cut;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString w = words[i].toLower();
        // "mil millones": one thousand millions, a single scale
        if (w == u"mil" && i + 1 < words.size() && words[i + 1].toLower() == u"millones") {
            cut.append({1000000000, Word::Scale});
            ++i;
            continue;
        }
        const auto found = vocabulary.constFind(w);
        if (found == vocabulary.constEnd())
            return std::nullopt;
        cut.append(*found);
    }
    return addUp(cut);
}

const QHash<QString, Word> &englishVocabulary()
{
    static const QHash<QString, Word> v = [] {
        QHash<QString, Word> h;
        const char *units[] = {"one",     "two",     "three",   "four",      "five",     "six",     "seven",
                               "eight",   "nine",    "ten",     "eleven",    "twelve",   "thirteen", "fourteen",
                               "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
        for (int i = 0; i < 19; ++i)
            h.insert(QString::fromLatin1(units[i]), {i + 1, Word::Small});
        const char *tens[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
        for (int i = 0; i < 8; ++i)
            h.insert(QString::fromLatin1(tens[i]), {(i + 2) * 10, Word::Small});
        h.insert(QStringLiteral("hundred"), {100, Word::Hundred});
        h.insert(QStringLiteral("thousand"), {1000, Word::Scale});
        h.insert(QStringLiteral("million"), {1000000, Word::Scale});
        h.insert(QStringLiteral("millions"), {1000000, Word::Scale});
        h.insert(QStringLiteral("billion"), {1000000000, Word::Scale});
        h.insert(QStringLiteral("billions"), {1000000000, Word::Scale});
        return h;
    }();
    return v;
}

const QHash<QString, Word> &spanishVocabulary()
{
    static const QHash<QString, Word> v = [] {
        QHash<QString, Word> h;
        const char16_t *units[] = {u"uno",        u"dos",        u"tres",        u"cuatro",      u"cinco",
                                   u"seis",       u"siete",      u"ocho",        u"nueve",       u"diez",
                                   u"once",       u"doce",       u"trece",       u"catorce",     u"quince",
                                   u"dieciséis",  u"diecisiete", u"dieciocho",   u"diecinueve",  u"veinte",
                                   u"veintiuno",  u"veintidós",  u"veintitrés",  u"veinticuatro", u"veinticinco",
                                   u"veintiséis", u"veintisiete", u"veintiocho", u"veintinueve"};
        for (int i = 0; i < 29; ++i)
            h.insert(QString::fromUtf16(units[i]), {i + 1, Word::Small});
        h.insert(QStringLiteral("un"), {1, Word::Small});
        h.insert(QStringLiteral("y"), {0, Word::Small});
        const char *tens[] = {"treinta", "cuarenta", "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
        for (int i = 0; i < 7; ++i)
            h.insert(QString::fromLatin1(tens[i]), {(i + 3) * 10, Word::Small});
        const char *hundreds[] = {"cien",        "doscientos", "trescientos", "cuatrocientos", "quinientos",
                                  "seiscientos", "setecientos", "ochocientos", "novecientos"};
        for (int i = 0; i < 9; ++i)
            h.insert(QString::fromLatin1(hundreds[i]), {(i + 1) * 100, Word::Small});
        h.insert(QStringLiteral("ciento"), {100, Word::Small});
        h.insert(QStringLiteral("mil"), {1000, Word::Scale});
        h.insert(QString::fromUtf16(u"millón"), {1000000, Word::Scale});
        h.insert(QStringLiteral("millones"), {1000000, Word::Scale});
        return h;
    }();
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    FuzzInput in(data, size);
    const qint64 whole = in.u32() % 2147483648u;
    const int cents = in.byte() % 100;
    // As the check run makes it from the stored ten-thousandths.
    const double amount = static_cast<double>(whole * 10000 + cents * 100) / 10000.0;
    const QString figures = QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
    if (amount > LargestAmountInWords) {
        // Beyond the largest amount there are no words (after the overflow message).
        FUZZ_REQUIRE(NumeroInLettere(amount).isEmpty() && NumeroInLettereEN(amount).isEmpty() &&
                     NumeroInLettereES(amount).isEmpty());
        return 0;
    }

    // Italian: the words of the whole part only, joined, without blanks.
    const QString italian = NumeroInLettere(amount).toLower();
    FUZZ_REQUIRE(!italian.contains(QLatin1Char(' ')));
    if (whole == 0) {
        FUZZ_REQUIRE(italian.isEmpty());
    } else {
        QList<Word> sofar;
        QList<qint64> values;
        italianValues(italian, 0, sofar, values);
        FUZZ_REQUIRE(values.contains(whole));
    }

    const QString english = NumeroInLettereEN(amount);
    const qsizetype and_ = english.lastIndexOf(QStringLiteral(" AND "));
    FUZZ_REQUIRE(and_ >= 0);
    FUZZ_REQUIRE(english.mid(and_ + 5) == figures);
    const auto englishValue =
        blankSeparatedValue(english.left(and_).split(QLatin1Char(' '), Qt::SkipEmptyParts), englishVocabulary());
    FUZZ_REQUIRE(englishValue && *englishValue == whole);

    const QString spanish = NumeroInLettereES(amount);
    const qsizetype comma = spanish.lastIndexOf(QStringLiteral(" ,"));
    FUZZ_REQUIRE(comma >= 0);
    FUZZ_REQUIRE(spanish.mid(comma + 2) == figures);
    const auto spanishValue =
        blankSeparatedValue(spanish.left(comma).split(QLatin1Char(' '), Qt::SkipEmptyParts), spanishVocabulary());
    FUZZ_REQUIRE(spanishValue && *spanishValue == whole);
    return 0;
}
