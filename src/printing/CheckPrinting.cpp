#include "printing/CheckPrinting.h"

#include "printing/NumberWords.h"
#include "shell/AppState.h"
#include "shell/PrintDevice.h"
#include "shell/Prompt.h"
#include "shell/TextForms.h"
#include "shell/Texts.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr double CheckPoints = 8;
constexpr double PageWidthTwips = Twips::fromMm(300);        // 30 cm
constexpr double SpaceBelowChecksTwips = Twips::fromMm(100); // 10 cm below the sheet's last check
static_assert(PageWidthTwips == 17010 && SpaceBelowChecksTwips == 5670);

// The words of the current language, and the separator before their decimal figures.
QString amountWords(double amount)
{
    return amountInWords(amount, AppState::linguaCorrente);
}

QString tailSeparator()
{
    switch (AppState::linguaCorrente) {
    case AppState::English: return u" AND "_s;
    case AppState::Spanish: return u" ,"_s;
    default: return {};
    }
}

void warnBelowPage(qint32 position, double pageTwips)
{
    showMessage(Texts::get(Text::AttenzioneAssegnoN) + QString::number(position) +
                    Texts::get(Text::OltreLunghezzaFoglio) + centimetresText(pageTwips) + u" cm"_s,
                MsgTitle::Main, MsgIcon::Exclamation);
}

// A cut that keeps whole characters: never between the two halves of a pair.
qsizetype wholeCharacters(const QString &text, qsizetype n)
{
    if (n > 0 && n < text.size() && text[n - 1].isHighSurrogate() && text[n].isLowSurrogate())
        return n - 1;
    return n;
}

// The cents of an Italian check's words: "/" and the decimals of the figures,
// at least two digits ("/5" would read as five cents); "/00" for a whole
// amount, so that nothing can be written after the words.
QString italianCents(qint64 tenThousandths)
{
    if (AppState::linguaCorrente != AppState::Italian)
        return {};
    return u'/' + TextForms::decimalDigits(tenThousandths).leftJustified(2, u'0');
}

bool isOptional(int field)
{
    return field >= static_cast<int>(LayoutField::Firma);
}

} // namespace

QString centimetresText(double twips)
{
    const qint64 hundredths = std::llround(twips / (Twips::PerMm * 10) * 100);
    const qint64 whole = hundredths / 100;
    QString decimals = u"%1"_s.arg(hundredths % 100, 2, 10, QChar(u'0'));
    while (decimals.endsWith(u'0')) // two digits at most
        decimals.chop(1);
    return (whole ? QString::number(whole) : QString()) + QLocale().decimalPoint() + decimals;
}

QString FitText(PrintDevice &device, const QString &text, double widthMm)
{
    device.setScaleMillimetres();
    device.setFontSize(CheckPoints);
    // A device that shapes the text once gives the cut from its advances.
    if (const std::optional<qsizetype> n = device.fittingLength(text, widthMm))
        return text.left(*n);
    const auto fits = [&](qsizetype n) { return device.textWidth(text.left(n)) <= widthMm; };
    if (fits(text.size()))
        return text;
    // The longest beginning that fits. Halving until one fits measures no more
    // characters than the text has, however long; the search between the
    // last two lengths then measures only texts about as wide as the field.
    qsizetype tooLong = text.size();
    qsizetype fitting = wholeCharacters(text, tooLong / 2);
    while (fitting > 0 && !fits(fitting)) {
        tooLong = fitting;
        fitting = wholeCharacters(text, fitting / 2);
    }
    for (;;) {
        qsizetype middle = fitting + (tooLong - fitting) / 2;
        if (wholeCharacters(text, middle) != middle) // inside a pair: the cut after it, or else before
            middle = middle + 1 < tooLong ? middle + 1 : middle - 1;
        if (middle <= fitting || middle >= tooLong)
            break;
        (fits(middle) ? fitting : tooLong) = middle;
    }
    return text.left(fitting);
}

QString WordsBeforeTail(double amount)
{
    if (amount > LargestAmountInWords)
        return {};
    const QString words = amountWords(amount);
    const QString separator = tailSeparator();
    if (separator.isEmpty())
        return words;
    return words.left(words.indexOf(separator)); // the whole text when there is no tail
}

QString FitAmountInWords(PrintDevice &device, qint64 tenThousandths, double widthMm)
{
    device.setScaleMillimetres();
    device.setFontSize(CheckPoints);
    const double amount = double(tenThousandths) / 10000.0;
    QString words = amountWords(amount);
    // Outside the amounts that have words the words stay empty, whatever the
    // width: no shortened form may print figures of another amount.
    if (amount < 0 || amount > LargestAmountInWords)
        return words;
    // On an Italian check the words prevail over the figures: they carry the
    // cents as the figures show them.
    const QString cents = italianCents(tenThousandths);
    if (!cents.isEmpty())
        words = (words.isEmpty() ? u"zero"_s : words) + cents;
    if (device.textWidth(words) <= widthMm)
        return words;
    const QString separator = tailSeparator();
    const qsizetype tailAt = separator.isEmpty() ? -1 : words.indexOf(separator);
    const QString tail = cents.isEmpty() ? (tailAt < 0 ? QString() : words.mid(tailAt)) : cents;
    const auto whole = static_cast<qint32>(tenThousandths / 10000); // within 32 bits here
    // Three shorter forms at most.
    for (const qint32 d : {100, 1000, 10000}) {
        const qint32 rest = whole % d;
        QString head = WordsBeforeTail(whole / d * d);
        if (whole == 0 && !cents.isEmpty())
            head = u"zero"_s;
        words = head + (rest ? QString::number(rest) : QString()) + tail;
        if (device.textWidth(words) <= widthMm)
            break;
    }
    return words;
}

QString PlaceholderRun(PrintDevice &device, double widthMm)
{
    device.setScaleMillimetres();
    // Nothing of a run can show beyond the width of the sheet.
    const double width = std::min(widthMm, PageWidthTwips / Twips::PerMm);
    const auto run = [](qsizetype n) { return QString(n, u'x'); };
    // Start from the count one letter's width suggests and step to the exact
    // one: a few measurements instead of one per letter.
    const double one = device.textWidth(run(1));
    qsizetype n = one > 0 && width > 0 ? static_cast<qsizetype>(width / one) : 0;
    while (n > 0 && device.textWidth(run(n)) > width)
        --n;
    while (device.textWidth(run(n + 1)) <= width)
        ++n;
    return run(n);
}

bool PrintCheck(PrintDevice &device, const PrintLayout &layout, const SheetPlace &place, const CheckTexts &texts,
                const NumberTexts &numbers)
{
    const qint64 position = place.position;
    bool whole = true;
    if (position == 1) {
        // The page holds the sheet's checks and its header strip, header flag or not.
        const double sheetMm = double(layout.checksPerSheet) * layout.checkHeight + layout.headerHeight;
        const double asked = Twips::fromMm(sheetMm) + SpaceBelowChecksTwips;
        // A page the device cannot make is made at the height it can (one of no
        // height as tall as the space below a sheet's checks), and said so.
        const bool outOfReach = asked <= 0 || asked > device.longestPageTwips();
        device.setPageHeightTwips(asked <= 0 ? SpaceBelowChecksTwips : std::min(asked, device.longestPageTwips()));
        device.setPageWidthTwips(PageWidthTwips);
        device.setFontSize(CheckPoints);
        device.setScaleMillimetres();
        if (outOfReach) {
            warnBelowPage(place.position, device.pageHeightTwips());
            whole = false;
        }
    }
    // The first output of a sheet opens its page.
    device.printText(u"        "_s);
    const qint64 header = place.headerFlag ? layout.headerHeight : 0;
    device.setFontSize(CheckPoints);
    // False after the warning when the field falls below the page.
    const auto printField = [&](const FieldPosition &field, const QString &text) {
        device.setCurrentX(field.x);
        const qint64 y = field.y + (position - 1) * layout.checkHeight + header;
        const double pageTwips = device.pageHeightTwips();
        if (Twips::fromMm(double(y)) > pageTwips) {
            warnBelowPage(place.position, pageTwips);
            return false;
        }
        device.setCurrentY(double(y));
        device.printText(text);
        return true;
    };
    // Eleven fields and the two places of the number: a fixed cost per check.
    for (int i = 0; i < LayoutFieldCount; ++i) {
        const FieldPosition &field = layout.fields[i];
        if (isOptional(i) && field.x == 0 && field.y == 0)
            continue;
        if (!printField(field, texts[i]))
            return false;
    }
    for (int i = 0; i < NumberFieldCount; ++i) {
        const FieldPosition &field = layout.numberFields[i];
        if (numbers[i].isEmpty() || (field.x == 0 && field.y == 0))
            continue;
        if (!printField(field, numbers[i]))
            return false;
    }
    return whole;
}
