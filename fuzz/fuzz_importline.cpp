// One line of an import file, under regional settings, separator, encoding
// and field positions chosen by the input: a decoded line is the bytes read in
// that encoding, its fields joined by the separator give the line back, and a
// check made of it holds an amount that reads the same when written back in
// figures and a real calendar date named by the field's own digits.
#include "FuzzSupport.h"

#include "lists/EntryTexts.h"
#include "lists/ImportFormat.h"
#include "lists/ImportReading.h"
#include "shell/TextForms.h"
#include "shell/TextRules.h"

#include <QLocale>
#include <QStringEncoder>

using ImportFormat::Field;

namespace {

// The day, month and year a date text names, in the order of the short date
// form: digit runs, or a run of six or eight digits cut 2, 2 and the rest.
struct DateDigits {
    int day = -1;
    int month = -1;
    int year = -1;
};

std::optional<DateDigits> digitsOfDate(const QString &text)
{
    QStringList runs;
    QString run;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            run += c;
        } else if (!run.isEmpty()) {
            runs << run;
            run.clear();
        }
    }
    if (!run.isEmpty())
        runs << run;
    if (runs.size() == 1 && (runs[0].size() == 6 || runs[0].size() == 8))
        runs = {runs[0].left(2), runs[0].mid(2, 2), runs[0].mid(4)};
    if (runs.size() != 3)
        return std::nullopt;
    // Order of day, month and year in the regional form.
    const QString form = TextForms::shortDateFormat();
    const qsizetype d = form.indexOf(u'd'), m = form.indexOf(u'M'), y = form.indexOf(u'y');
    const auto rank = [&](qsizetype at) { return int(at > d) + int(at > m) + int(at > y); };
    DateDigits out;
    out.day = runs[rank(d)].toInt();
    out.month = runs[rank(m)].toInt();
    out.year = runs[rank(y)].toInt();
    return out;
}

void checkFieldValue(const QString &field)
{
    const QString value = ImportFormat::fieldValue(field).toString();
    // Quotes are taken off after the blanks, so a quoted text comes back as it was.
    FUZZ_REQUIRE(ImportFormat::fieldValue(u'"' + field + u'"') == field);
    FUZZ_REQUIRE(ImportFormat::fieldValue(QStringLiteral(" \t") + field + u' ') == value);
    FUZZ_REQUIRE(field.contains(value));
}

void checkAmount(const QString &text, qint64 value)
{
    FUZZ_REQUIRE(ImportReading::readAmount(text) == value);
    // A currency mark never changes the figures read.
    if (!text.contains(u'\u20ac') && !text.contains(QStringLiteral("eur"), Qt::CaseInsensitive))
        FUZZ_REQUIRE(ImportReading::readAmount(QStringLiteral("\u20ac ") + text) == value);
    const QString figures = TextForms::amountText(value);
    FUZZ_REQUIRE(EntryTexts::parseAmount(figures) == value);
    // Grouped, as the compilation grid shows it; below one the grouping keeps
    // the whole part alone, as it always has.
    if (value >= 10000 || value <= -10000)
        FUZZ_REQUIRE(EntryTexts::parseAmount(AggiungiPunti(figures)) == value);
}

void checkDate(const QString &given, const QDate &date)
{
    FUZZ_REQUIRE(date.isValid());
    FUZZ_REQUIRE(TextForms::parseDate(TextForms::fullDateText(date)) == date);
    // A time after the date is dropped; an ISO date names year, month and day in that order.
    QString text = given;
    if (const qsizetype t = text.indexOf(u'T'); t == 10)
        text.truncate(t);
    else if (const qsizetype blank = text.lastIndexOf(u' '); blank > 0 && text.indexOf(u':', blank) > blank)
        text = text.left(blank).trimmed();
    if (text.size() == 10 && text[4] == u'-' && text[7] == u'-') {
        FUZZ_REQUIRE(text.left(4).toInt() == date.year() && text.mid(5, 2).toInt() == date.month()
                     && text.mid(8, 2).toInt() == date.day());
        return;
    }
    const std::optional<DateDigits> named = digitsOfDate(text);
    FUZZ_REQUIRE(named.has_value());
    FUZZ_REQUIRE(named->day == date.day() && named->month == date.month());
    FUZZ_REQUIRE(named->year % 100 == date.year() % 100);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    FuzzInput in(data, size);
    static const QLocale locales[] = {QLocale(QLocale::Italian, QLocale::Italy),
                                      QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::Spanish, QLocale::Spain),
                                      QLocale(QLocale::English, QLocale::UnitedKingdom),
                                      QLocale(QLocale::German, QLocale::Germany),
                                      QLocale(QLocale::French, QLocale::France)};
    QLocale::setDefault(locales[in.byte() % 6]);
    static const char16_t separators[] = {u',', u';', u'\t', u'|', u' ', u'"', u'.', u'a'};
    const QChar separator(separators[in.byte() % 8]);
    const auto encoding = in.byte() % 2 ? ImportFormat::Encoding::Windows1252 : ImportFormat::Encoding::Utf8;
    ImportFormat::Positions positions;
    for (int &p : positions.at)
        p = in.byte() % (ImportFormat::MaxFields + 3);
    const QByteArray bytes = in.rest();

    // The decoded text is the bytes in that encoding, and holds no control
    // character but tab.
    ImportFormat::LineDecoder decoder(encoding);
    const std::optional<QString> line = decoder.decode(bytes);
    if (!line)
        return 0;
    for (QChar c : *line)
        FUZZ_REQUIRE(c == u'\t' || (c.unicode() >= 0x20 && (c.unicode() < 0x7f || c.unicode() > 0x9f)));
    QStringEncoder encoder(encoding == ImportFormat::Encoding::Utf8 ? "UTF-8" : "windows-1252");
    const QByteArray back = encoder(*line);
    FUZZ_REQUIRE(!encoder.hasError());
    FUZZ_REQUIRE(back == bytes);

    const std::optional<QList<QStringView>> views = ImportFormat::splitLine(*line, separator);
    std::optional<QStringList> fields;
    if (views) {
        fields.emplace();
        for (QStringView v : *views)
            fields->append(v.toString());
    }
    FUZZ_REQUIRE(fields.has_value() == (line->count(separator) < ImportFormat::MaxFields));
    if (!fields)
        return 0;
    FUZZ_REQUIRE(fields->size() <= ImportFormat::MaxFields);
    FUZZ_REQUIRE(fields->join(separator) == *line);
    // At most twenty fields: a fixed cost per line.
    for (const QString &f : *fields) {
        FUZZ_REQUIRE(!f.contains(separator));
        checkFieldValue(f);
        // Astral characters stay whole: counted once each, as the archive counts them.
        FUZZ_REQUIRE(TextRules::characters(f) == f.toUcs4().size());
        FUZZ_REQUIRE(TextRules::characters(TextRules::cutToCharacters(f, 3)) == std::min<qsizetype>(3, f.toUcs4().size()));
    }

    const auto chosen = [&](Field f) -> std::optional<QString> {
        const int p = positions[f];
        if (p <= 0)
            return std::nullopt;
        return p <= fields->size() ? ImportFormat::fieldValue((*fields)[p - 1]).toString() : QString();
    };
    const std::optional<EntryRecord> entry = ImportFormat::entryOf(*fields, positions);
    bool refusable = false;
    for (int p : positions.at)
        refusable = refusable || p > ImportFormat::MaxFields;
    const std::optional<QString> amount = positions[Field::Importo] > ImportFormat::MaxFields
                                              ? std::nullopt
                                              : chosen(Field::Importo);
    const std::optional<QString> date =
        positions[Field::Data] > ImportFormat::MaxFields ? std::nullopt : chosen(Field::Data);
    if (amount) {
        const std::optional<qint64> read = ImportReading::readAmount(*amount);
        refusable = refusable || !read || !TextForms::isCheckAmount(*read);
    }
    refusable = refusable || (date && !ImportReading::readDate(*date, TextForms::DateReader()));
    // A payee or city chosen must be there; no text may hold a control character.
    for (const Field f : {Field::Intestazione, Field::Citta}) {
        const std::optional<QString> text = positions[f] > ImportFormat::MaxFields ? std::nullopt : chosen(f);
        refusable = refusable || (text && text->isEmpty());
    }
    for (const Field f : {Field::Intestazione, Field::Citta, Field::Firma, Field::Causa}) {
        const std::optional<QString> text = positions[f] > ImportFormat::MaxFields ? std::nullopt : chosen(f);
        refusable = refusable || (text && TextRules::hasControlCharacters(*text));
    }
    // Refused exactly when a position is out of reach, a chosen value does not
    // convert, the amount is no check's, a chosen payee or city is missing, or
    // a text holds a control character.
    FUZZ_REQUIRE(entry.has_value() != refusable);
    if (!entry)
        return 0;
    if (amount)
        checkAmount(*amount, entry->importo);
    else
        FUZZ_REQUIRE(entry->importo == 0);
    if (date)
        checkDate(date->trimmed(), entry->data);
    else
        FUZZ_REQUIRE(entry->data == ImportFormat::zeroDate());
    FUZZ_REQUIRE(entry->citta == chosen(Field::Citta).value_or(QString()));
    FUZZ_REQUIRE(entry->intestazione == chosen(Field::Intestazione).value_or(QString()));
    FUZZ_REQUIRE(entry->firma == chosen(Field::Firma));
    FUZZ_REQUIRE(entry->causa == chosen(Field::Causa));
    return 0;
}
