#include "printing/CheckPrinting.h"

#include "printing/NumberWords.h"
#include "shell/AppState.h"
#include "shell/PrintDevice.h"
#include "shell/Prompt.h"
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
    return AmountInWords(amount, AppState::linguaCorrente);
}

QString tailSeparator()
{
    switch (AppState::linguaCorrente) {
    case AppState::English: return u" AND "_s;
    case AppState::Spanish: return u" ,"_s;
    default: return {};
    }
}

void warnBelowPage(qint32 position, double pageTwips, BusyPointer *busy)
{
    if (busy)
        busy->release();
    showMessage(Texts::get(219) + QString::number(position) + Texts::get(220) + centimetresText(pageTwips) + u" cm"_s,
                31, MsgIcon::Exclamation);
    if (busy)
        busy->hold();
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
    QString fitted = text;
    // One measurement per dropped character: the texts are archive columns of
    // at most 50 characters, so a check costs a bounded number of them.
    while (!fitted.isEmpty() && device.textWidth(fitted) > widthMm)
        fitted.chop(fitted.size() > 1 && fitted.back().isLowSurrogate() ? 2 : 1);
    return fitted;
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

QString FitAmountInWords(PrintDevice &device, double amount, double widthMm)
{
    device.setScaleMillimetres();
    device.setFontSize(CheckPoints);
    QString words = amountWords(amount);
    if (device.textWidth(words) <= widthMm)
        return words;
    const QString separator = tailSeparator();
    const qsizetype tailAt = separator.isEmpty() ? -1 : words.indexOf(separator);
    const QString tail = tailAt < 0 ? QString() : words.mid(tailAt);
    const auto whole = static_cast<qint32>(std::clamp(std::floor(amount), double(std::numeric_limits<qint32>::min()),
                                                      double(std::numeric_limits<qint32>::max())));
    // Three shorter forms at most.
    for (const qint32 d : {100, 1000, 10000}) {
        const qint32 rest = whole % d;
        words = WordsBeforeTail(whole / d * d) + (rest ? QString::number(rest) : QString()) + tail;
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

void PrintCheck(PrintDevice &device, const PrintLayout &layout, const CheckTexts &texts, BusyPointer *busy)
{
    const qint64 position = layout.position;
    if (position == 1) {
        // The page holds the sheet's checks and its header strip, header flag or not.
        const double sheetMm = double(layout.checksPerSheet) * layout.checkHeight + layout.headerHeight;
        device.setPageHeightTwips(Twips::fromMm(sheetMm) + SpaceBelowChecksTwips);
        device.setPageWidthTwips(PageWidthTwips);
        device.setFontSize(CheckPoints);
        device.setScaleMillimetres();
    }
    // The first output of a sheet opens its page.
    device.printText(u"        "_s);
    const qint64 header = layout.headerFlag ? layout.headerHeight : 0;
    device.setFontSize(CheckPoints);
    // Eleven fields: a fixed cost per check.
    for (int i = 0; i < LayoutFieldCount; ++i) {
        const FieldPosition &field = layout.fields[i];
        if (isOptional(i) && field.x == 0 && field.y == 0)
            continue;
        device.setCurrentX(field.x);
        const qint64 y = field.y + (position - 1) * layout.checkHeight + header;
        const double pageTwips = device.pageHeightTwips();
        if (Twips::fromMm(double(y)) > pageTwips) {
            warnBelowPage(layout.position, pageTwips, busy);
            return;
        }
        device.setCurrentY(double(y));
        device.printText(texts[i]);
    }
}
