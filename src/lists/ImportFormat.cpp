#include "lists/ImportFormat.h"

#include "archive/EntryLengths.h"
#include "lists/EntryTexts.h"
#include "lists/ImportReading.h"
#include "shell/Digits.h"
#include "shell/TextForms.h"
#include "shell/TextRules.h"

#include <QStringDecoder>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ImportFormat {

bool Positions::anyChosen() const
{
    return std::any_of(at.cbegin(), at.cend(), [](int p) { return p > 0; });
}

std::optional<Text> positionRefusal(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Digits as typed: a blank inside is no digit.
    const std::optional<qint64> value = readWholeNumber(typed, 0, MaxPosition);
    if (!value)
        return Text::InserireNumero;
    if (*value < 1)
        return Text::PosizioneMinoreUno;
    return std::nullopt;
}

std::optional<QList<QStringView>> splitLine(QStringView line, QChar separator)
{
    if (line.count(separator) >= MaxFields)
        return std::nullopt;
    return line.split(separator);
}

QStringView fieldValue(QStringView field)
{
    QStringView v = field.trimmed();
    if (v.startsWith(u'"'))
        v = v.mid(1);
    if (v.endsWith(u'"'))
        v.chop(1);
    return v;
}

bool isBlankLine(const QString &line)
{
    return std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.isSpace(); });
}

QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

std::optional<EntryRecord> entryOf(const QStringList &fields, const Positions &positions)
{
    QList<QStringView> values;
    values.reserve(fields.size());
    for (const QString &field : fields)
        values.append(fieldValue(field));
    return entryOf(values, positions, TextForms::DateReader());
}

std::optional<EntryRecord> entryOf(const QList<QStringView> &fields, const Positions &positions,
                                   const TextForms::DateReader &dates)
{
    return readEntry(fields, positions, dates).entry;
}

LineReading readEntry(const QList<QStringView> &fields, const Positions &positions, const TextForms::DateReader &dates)
{
    const auto refused = [](LineFault fault) { return LineReading{std::nullopt, fault}; };
    const auto chosen = [&](Field f) -> std::optional<QStringView> {
        const int p = positions[f];
        if (p <= 0)
            return std::nullopt;
        return p <= fields.size() ? fields[p - 1] : QStringView();
    };
    for (int p : positions.at)
        if (p > MaxFields)
            return refused(LineFault::TooManyFields);
    EntryRecord e;
    e.importo = 0;
    e.data = zeroDate();
    if (const auto amount = chosen(Field::Importo)) {
        // A check's amount only: above zero, in cents.
        const std::optional<qint64> value = ImportReading::readAmount(*amount);
        if (!value)
            return refused(LineFault::Amount);
        if (!TextForms::isCheckAmount(*value))
            return refused(LineFault::NotACheckAmount);
        e.importo = *value;
    }
    if (const auto date = chosen(Field::Data)) {
        const std::optional<QDate> value = ImportReading::readDate(*date, dates);
        if (!value)
            return refused(LineFault::Date);
        e.data = *value;
    }
    const auto text = [&](Field f) -> std::optional<QString> {
        const std::optional<QStringView> v = chosen(f);
        return v ? std::optional<QString>(v->toString()) : std::nullopt;
    };
    e.citta = text(Field::Citta).value_or(QString());
    e.intestazione = text(Field::Intestazione).value_or(QString());
    e.firma = text(Field::Firma);
    e.causa = text(Field::Causa);
    // A check the compilation window would refuse is refused here too: a
    // payee or city chosen must be there (a line too short has none).
    if ((positions[Field::Intestazione] > 0 && e.intestazione.isEmpty()) ||
        (positions[Field::Citta] > 0 && e.citta.isEmpty()))
        return refused(LineFault::MissingText);
    // A tab inside a field (when another character separates them) is no check's text.
    for (const QString *t : {&e.citta, &e.intestazione})
        if (TextRules::hasControlCharacters(*t))
            return refused(LineFault::ControlCharacter);
    for (const std::optional<QString> *t : {&e.firma, &e.causa})
        if (*t && TextRules::hasControlCharacters(**t))
            return refused(LineFault::ControlCharacter);
    // Counted as the archive's columns count them, so that the line is named
    // here rather than refused by the archive without saying which text.
    const std::pair<const QString *, qsizetype> limits[] = {{&e.citta, EntryLengths::Citta},
                                                            {&e.intestazione, EntryLengths::Intestazione},
                                                            {e.firma ? &*e.firma : nullptr, EntryLengths::Firma},
                                                            {e.causa ? &*e.causa : nullptr, EntryLengths::Causa}};
    for (const auto &[t, limit] : limits)
        if (t && TextRules::characters(*t) > limit)
            return refused(LineFault::TextTooLong);
    return {e, LineFault::None};
}

LineDecoder::LineDecoder(Encoding encoding)
    : decoder_(encoding == Encoding::Utf8 ? "UTF-8" : "windows-1252")
{}

std::optional<QString> LineDecoder::decode(QByteArrayView bytes)
{
    // Plain ASCII reads the same in both encodings: no decoder needed.
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
        return QString::fromLatin1(bytes);
    if (!decoder_.isValid())
        return std::nullopt;
    // Each line on its own. A sequence cut short at the line's end is held
    // back by the decoder without an error: a line feed after it must come
    // out alone, or the line is not in this encoding (a Windows-1252 "à"
    // ending a line is a UTF-8 lead byte, never to be dropped).
    decoder_.resetState();
    QString text = decoder_(bytes);
    const QString end = decoder_(QByteArrayView("\n", 1));
    if (decoder_.hasError() || end != u"\n")
        return std::nullopt;
    return text;
}

} // namespace ImportFormat
