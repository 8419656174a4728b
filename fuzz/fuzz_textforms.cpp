// The amount and date text helpers, under regional settings chosen by the
// input: grouping never changes the digits, the exact amount text reads back
// as the same amount, and a typed date that is accepted is a real date.
#include "FuzzSupport.h"

#include "shell/TextForms.h"

#include <QLocale>

namespace {

QString digitsOf(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    FuzzInput in(data, size);
    static const QLocale::Language languages[] = {QLocale::Italian, QLocale::English, QLocale::Spanish,
                                                  QLocale::German,  QLocale::French,  QLocale::Bulgarian};
    QLocale::setDefault(QLocale(languages[in.byte() % 6]));

    // An amount of up to 15 digits and 4 decimals, as the archive stores it.
    const qint64 stored = (static_cast<qint64>(in.u32()) << 20 | in.u32() % (1 << 20)) % 1000000000000000000LL;
    const QString amount = TextForms::amountText(stored);
    const QString grouped = AggiungiPunti(amount);
    if (stored < 10000) {
        // An amount below one shows its whole part alone, as the grouping has always done.
        FUZZ_REQUIRE(grouped == QLatin1String("0"));
    } else {
        FUZZ_REQUIRE(digitsOf(grouped) == digitsOf(amount));
        FUZZ_REQUIRE(TogliPunti(grouped) == amount);
    }
    // Read back as the regional settings write it, the text is the stored amount.
    const QLocale here;
    const qsizetype point = amount.indexOf(here.decimalPoint());
    const QString wholeText = point < 0 ? amount : amount.left(point);
    const QString fraction = point < 0 ? QString() : amount.mid(point + here.decimalPoint().size());
    FUZZ_REQUIRE(fraction.size() <= 4);
    bool ok = false;
    const qint64 whole = wholeText.toLongLong(&ok);
    FUZZ_REQUIRE(ok);
    const qint64 tenThousandths = (fraction + QString(4 - fraction.size(), QLatin1Char('0'))).toLongLong(&ok);
    FUZZ_REQUIRE(ok);
    FUZZ_REQUIRE(whole * 10000 + tenThousandths == stored);

    // Whatever is typed as a date: a date read from it is a real date, and
    // reads back from its own printed form; a full-length date text is
    // accepted exactly when it reads as a date.
    const QString typed = QString::fromUtf8(in.rest()).left(64);
    bool onlyDigits = true;
    for (QChar c : typed)
        onlyDigits = onlyDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    FUZZ_REQUIRE(IsAllDigits(typed) == onlyDigits);
    const auto date = TextForms::parseDate(typed);
    if (date)
        FUZZ_REQUIRE(date->isValid() && TextForms::parseDate(TextForms::fullDateText(*date)) == date);
    if (typed.size() == 10)
        FUZZ_REQUIRE(IsDateText(typed) == date.has_value());
    return 0;
}
