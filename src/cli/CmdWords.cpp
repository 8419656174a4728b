// assegni-cli words: an amount in words.

#include "cli/CliCommon.h"

#include "printing/NumberWords.h"

#include <QLocale>
#include <QRegularExpression>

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
    static const QRegularExpression plainNumber(u"^-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"_s);
    const std::optional<qint16> base = languageNamed(language);
    if (!base || !plainNumber.match(amountText).hasMatch())
        return usage();
    const double amount = QLocale::c().toDouble(amountText);
    const QString text = AmountInWords(amount, *base);
    if (cli.shownCount() > 0)
        return Stopped;
    writeOutput(text);
    return Done;
}

} // namespace Cli
