// assegni-cli words: an amount in words.

#include "cli/CliCommon.h"

#include "printing/NumberWords.h"
#include "shell/TextForms.h"

#include <QRegularExpression>
#include <limits>

using namespace Qt::StringLiterals;

namespace Cli {

QString wordsUsage()
{
    return u"  assegni-cli words it|en|es AMOUNT"_s;
}

int runWords(const QStringList &args, CliPrompt &cli)
{
    if (args.size() != 2)
        return usage();
    const QString &language = args[0];
    const QString &amountText = args[1];
    // At most four decimals, as an amount of a check has.
    static const QRegularExpression plainNumber(u"^-?([0-9]+(\\.[0-9]{0,4})?|\\.[0-9]{1,4})$"_s);
    const std::optional<qint16> base = languageNamed(language);
    if (!base || !plainNumber.match(amountText).hasMatch())
        return usage();
    // Read exactly, then taken as a check's amount is: beyond what an amount
    // can hold it is above every amount that has words.
    const std::optional<qint64> tenThousandths = TextForms::parseInvariantAmount(amountText);
    const double amount = tenThousandths ? double(*tenThousandths) / 10000.0 : std::numeric_limits<double>::infinity();
    const QString text = amountInWords(amount, *base);
    if (cli.shownCount() > 0)
        return Stopped;
    writeOutput(text);
    return Done;
}

} // namespace Cli
