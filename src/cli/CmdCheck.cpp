// assegni-cli check: one check added to a list or deleted from it, for
// scripts; read and refused as the compilation window does.

#include "cli/CliCommon.h"

#include "lists/EntryTexts.h"
#include "lists/ListOperations.h"
#include "shell/Digits.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

using namespace Qt::StringLiterals;

namespace Cli {

QString checkUsage()
{
    return u"  assegni-cli check add --archive A --list CODE --amount AMOUNT --payee P [--date D] [--city C] "
           "[--signature S] [--cause C] [--lang it|en|es]\n"
           "  assegni-cli check delete --archive A --list CODE --number N [--lang it|en|es]"_s;
}

namespace {

// As Conferma of the window adds it; the city and date the window proposes
// (the last check's, today's date for a list without checks) stand where
// they are not given.
int add(qint32 code, const Options &options)
{
    // The whole list is read, as the window opens it: linear in its checks.
    const std::optional<ListOperations::Contents> list = ListOperations::readList(code);
    if (!list)
        return Stopped;
    const EntryTexts::Cells last =
        list->entries.isEmpty() ? EntryTexts::Cells{} : EntryTexts::of(list->entries.constLast());
    EntryTexts::Cells typed;
    typed.citta = options.contains(u"city"_s) ? options.value(u"city"_s) : last.citta;
    typed.data = options.contains(u"date"_s) ? options.value(u"date"_s) : EntryTexts::proposedDate(last.data);
    typed.intestazione = options.value(u"payee"_s);
    typed.importo = options.value(u"amount"_s);
    typed.causa = options.value(u"cause"_s);
    typed.firma = options.value(u"signature"_s);
    const EntryTexts::Reading reading = EntryTexts::read(typed);
    if (reading.refusal) {
        showMessage(Texts::get(*reading.refusal), MsgTitle::Program, MsgIcon::Exclamation);
        return Stopped;
    }
    EntryRecord entry = reading.entry;
    entry.elenco = code;
    const std::optional<EntryRecord> stored = ListOperations::addEntry(entry);
    if (!stored)
        return Stopped;
    writeOutput(QString::number(stored->ordinale));
    return Done;
}

// The check that has the order number now; it is written out as list show
// writes it, so that a script knows which check went. A row that cannot be
// read goes too when its key and order number can: its number alone is written.
int remove(qint32 code, const QString &numberText)
{
    const std::optional<ListOperations::Contents> list = ListOperations::readList(code);
    if (!list)
        return Stopped;
    const std::optional<qint64> number = readWholeNumber(numberText.trimmed(), 1, ListOperations::MaxEntries);
    const auto numbered = [&number](const EntryRecord &e) { return number && e.ordinale == *number; };
    // Order numbers run 1..n: the check is found at its place, unless rows
    // that cannot be read stand before it. Linear in the list at most.
    const qsizetype at = number.value_or(0) - 1;
    const EntryRecord *check =
        at >= 0 && at < list->entries.size() && numbered(list->entries[at]) ? &list->entries[at] : nullptr;
    if (!check && number)
        for (const EntryRecord &e : list->entries)
            if (numbered(e)) {
                check = &e;
                break;
            }
    if (check) {
        if (!ListOperations::deleteEntry(code, check->indice))
            return Stopped;
        writeOutput(checkLine(*check));
        return Done;
    }
    for (const UnreadableEntry &row : list->unreadable)
        if (row.canRead(u"Indice"_s) && row.canRead(u"Ordinale"_s) && numbered(row.readable)) {
            if (!ListOperations::deleteEntry(code, row.readable.indice))
                return Stopped;
            writeOutput(QString::number(row.readable.ordinale));
            return Done;
        }
    showMessage(Texts::get(Text::ErroreLetturaTabella) + u" 'DettaglioElenco' Ordinale = "_s + numberText.trimmed(),
                MsgTitle::Program, MsgIcon::Critical);
    return Stopped;
}

} // namespace

int runCheck(const QStringList &args, CliPrompt &)
{
    const QString action = args.value(0);
    std::optional<Options> options;
    if (action == u"add")
        options = parseOptions(args.mid(1), {u"archive"_s, u"list"_s, u"amount"_s, u"payee"_s},
                               {u"date"_s, u"city"_s, u"signature"_s, u"cause"_s, u"lang"_s}, {});
    else if (action == u"delete")
        options = parseOptions(args.mid(1), {u"archive"_s, u"list"_s, u"number"_s}, {u"lang"_s}, {});
    if (!options)
        return usage();
    applyLanguage(*options);
    if (!useArchive(options->value(u"archive"_s)))
        return Stopped;
    const std::optional<qint32> code = listCode(options->value(u"list"_s));
    if (!code)
        return Stopped;
    return action == u"add" ? add(*code, *options) : remove(*code, options->value(u"number"_s));
}

} // namespace Cli
