/*
 * Gives the commands their common steps: strict reading of options, choice of language, opening of
 * the archive and the printer, and output as lines of text. parseOptions() comes first, since
 * applyLanguage() relies on the language name it has checked. Results go to standard output
 * through writeOutput(), while the usage text goes to standard error, so redirected results stay
 * apart from it.
 */
#include "cli/CliCommon.h"

#include "archive/ArchiveSetup.h"
#include "layouts/LayoutLookup.h"
#include "lists/EntryTexts.h"
#include "printing/ui/PrinterPrintDevice.h"
#include "shell/AppState.h"
#include "shell/Digits.h"
#include "shell/TextRules.h"
#include "shell/Texts.h"

#include <QCommandLineParser>
#include <QPrinter>
#include <QSet>
#include <cstdio>
#include <limits>

using namespace Qt::StringLiterals;

namespace Cli {

QString usageText()
{
    QString text = Texts::get(Text::Uso);
    for (const Command &command : commands())
        text += u'\n' + command.usageLines();
    return text;
}

int usage()
{
    CliPrompt::writeError(usageText());
    return BadUsage;
}

// Case counts: "IT" is refused.
std::optional<qint16> languageNamed(const QString &name)
{
    if (name == u"it")
        return AppState::Italian;
    if (name == u"en")
        return AppState::English;
    if (name == u"es")
        return AppState::Spanish;
    return std::nullopt;
}

std::optional<Options> parseOptions(const QStringList &args, const QStringList &required, const QStringList &optional,
                                    const QStringList &flags)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    QSet<QString> takesValue;
    for (const QStringList *names : {&required, &optional})
        for (const QString &name : *names) {
            // The third argument, a name for the value, is what makes the parser expect a value
            // after the option.
            parser.addOption(QCommandLineOption(name, QString(), name));
            takesValue.insert(name);
        }
    for (const QString &name : flags)
        parser.addOption(QCommandLineOption(name));
    // The parser wants the program's name first.
    if (!parser.parse(QStringList{u"assegni-cli"_s} + args))
        return std::nullopt;

    // Only the "--name value" form is taken, each option once: the arguments
    // must be exactly the options found, written that way. This refuses
    // "--name=value", short options, "--" and words that belong to no option.
    // Each option takes one or two arguments.
    Options out;
    // The command line as it would read in the one accepted form, rebuilt in the order the options
    // were found. For "--lang=it" it holds "--lang" and "it", which differs from the single
    // argument given, so the comparison below refuses it.
    QStringList written;
    for (const QString &name : parser.optionNames()) {
        // The parser lists a repeated option once for each time it was given, so a second one is
        // caught here.
        if (out.contains(name))
            return std::nullopt;
        written.append(u"--"_s + name);
        const QString value = takesValue.contains(name) ? parser.value(name) : QString();
        if (takesValue.contains(name))
            written.append(value);
        // A flag is stored with a null text: test for it with contains(), not by its value.
        out.insert(name, value);
    }
    if (written != args)
        return std::nullopt;
    for (const QString &name : required)
        if (!out.contains(name))
            return std::nullopt;
    if (out.contains(u"lang"_s) && !languageNamed(out.value(u"lang"_s)))
        return std::nullopt;
    return out;
}

void applyLanguage(const Options &options)
{
    // The optional is read without a test, so the options must come from parseOptions(), which
    // refuses unknown languages.
    if (options.contains(u"lang"_s))
        AppState::linguaCorrente = *languageNamed(options.value(u"lang"_s));
}

void writeOutput(const QString &text)
{
    std::fputs((text + u'\n').toUtf8().constData(), stdout);
}

std::optional<qint32> listCode(const QString &text)
{
    // The upper limit keeps the cast below from losing digits: 2147483648 is refused, not wrapped
    // to a negative code.
    const std::optional<qint64> code = readWholeNumber(text.trimmed(), 0, std::numeric_limits<qint32>::max());
    if (!code) {
        showMessage(Texts::get(Text::CodiceInesistente), MsgTitle::Program, MsgIcon::Critical);
        return std::nullopt;
    }
    return static_cast<qint32>(*code);
}

QString recordField(QString text)
{
    // One blank replaces one character, so the length stays the same: a tab between two words
    // becomes a space.
    for (QChar &c : text) // each character once
        if (TextRules::hasControlCharacters(QStringView(&c, 1)))
            c = u' ';
    return text;
}

QString checkLine(const EntryRecord &e)
{
    const EntryTexts::Cells cells = EntryTexts::of(e);
    // Seven fields, six tabs. The free texts go through recordField(), since a tab within one
    // would shift the fields after it.
    return QStringList{QString::number(e.ordinale),     cells.data,    recordField(cells.citta),
                       recordField(cells.intestazione), cells.importo, recordField(cells.causa),
                       recordField(cells.firma)}
        .join(u'\t');
}

bool useArchive(const QString &path)
{
    return ArchiveSetup::openArchiveInUse(path) == ArchiveSetup::InUse::Usable;
}

// The key of the layout with this description, as the layout selector finds
// it; 0 for an empty description, which the run itself refuses.
std::optional<qint32> layoutKey(const QString &description)
{
    if (description.trimmed().isEmpty())
        return 0;
    return findLayoutKey(description);
}

// Shows a message when the queue or the paper is not found, then hands back whatever pointer
// printerOnQueue() gave.
std::unique_ptr<QPrinter> queuePrinter(const QString &queue, const QString &paper)
{
    QueuePrinter found = printerOnQueue(queue, paper);
    switch (found.problem) {
    case QueuePrinter::Problem::None: break;
    case QueuePrinter::Problem::NoSuchQueue:
        showMessage(Texts::get(Text::StampanteInesistente) + u' ' + queue, MsgTitle::Program, MsgIcon::Exclamation);
        break;
    case QueuePrinter::Problem::NoSuchPaper:
        showMessage(Texts::get(Text::FormatoCartaNonOfferto) + u' ' + paper, MsgTitle::Program, MsgIcon::Exclamation);
        break;
    }
    // A member of a local variable is not moved by a plain return, and a unique_ptr cannot be
    // copied, hence the explicit move.
    return std::move(found.printer);
}

} // namespace Cli
