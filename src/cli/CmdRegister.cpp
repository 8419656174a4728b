// assegni-cli register: the rows of the register of printed checks, their
// report to PDF, and voiding one, for scripts and the office's bookkeeping.

#include "cli/CliCommon.h"

#include "archive/ArchiveConnection.h"
#include "printing/CheckRegister.h"
#include "printing/PdfPrintDevice.h"
#include "printing/RegisterReport.h"
#include "printing/RegisterText.h"
#include "shell/AppState.h"
#include "shell/Prompt.h"
#include "shell/TextForms.h"
#include "shell/Texts.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace Cli {

// The options named here have to match the lists runRegister hands to parseOptions, which decide
// what is really accepted.
QString registerUsage()
{
    return u"  assegni-cli register show --archive A [--list CODE] [--from-date D] [--to-date D] [--number N] [--csv] "
           "[--lang it|en|es]\n"
           "  assegni-cli register report --archive A [--list CODE] [--from-date D] [--to-date D] [--number N] "
           "--pdf OUT [--lang it|en|es]\n"
           "  assegni-cli register void --archive A --id ID --reason TEXT [--lang it|en|es]"_s;
}

namespace {

// Used by filterOf for a date or a check number that does not parse.
void formatError()
{
    showMessage(Texts::get(Text::FormatoErrato), MsgTitle::Program, MsgIcon::Exclamation);
}

// The message for an archive that could not be read by show or changed by voidOne.
void dataError()
{
    showMessage(Texts::get(Text::ErroreAccessoDati), MsgTitle::None, MsgIcon::Exclamation);
}

// The rows the options take; an empty optional after the message.
std::optional<RegisterFilter> filterOf(const Options &options)
{
    RegisterFilter filter;
    // A code that gives no list stops the command with no message added here, unlike the dates and
    // the number below.
    if (options.contains(u"list"_s)) {
        filter.list = listCode(options.value(u"list"_s));
        if (!filter.list)
            return std::nullopt;
    }
    // Each pair joins an option's name to a pointer into filter, so one loop fills both bounds. A
    // bound not given keeps the filter's default.
    for (const auto &[name, date] :
         {std::pair{u"from-date"_s, &filter.fromDate}, std::pair{u"to-date"_s, &filter.toDate}}) {
        if (!options.contains(name))
            continue;
        *date = TextForms::parseDate(options.value(name));
        // A date given but not understood stops the command; dropping the bound would quietly show
        // more rows than were asked for.
        if (!*date) {
            formatError();
            return std::nullopt;
        }
    }
    if (options.contains(u"number"_s)) {
        filter.number = CheckRegister::numberFromText(options.value(u"number"_s));
        if (!filter.number) {
            formatError();
            return std::nullopt;
        }
    }
    return filter;
}

int show(const Options &options)
{
    const std::optional<RegisterFilter> filter = filterOf(options);
    if (!filter)
        return Stopped;
    const bool csv = options.contains(u"csv"_s);
    // In CSV the record goes to standard output as UTF-8 exactly as csvRecord built it; otherwise
    // the fields are joined by tabs and passed to writeOutput.
    const auto write = [csv](const QStringList &fields) {
        if (csv)
            std::fputs(RegisterText::csvRecord(fields).toUtf8().constData(), stdout);
        else
            writeOutput(fields.join(u'\t'));
    };
    ArchiveConnection archive(AppState::databasePath);
    // The header goes out before any row is read, so a filter matching nothing still gives a
    // header. After a failed read the output may hold a header and some rows, and only the message
    // and the exit code tell it is incomplete.
    write(RegisterText::header());
    if (!CheckRegister::forEachRow(archive, *filter, [&](const RegisterRow &r) {
             write(RegisterText::fields(r));
         }).isDone()) {
        dataError();
        return Stopped;
    }
    return Done;
}

// The rows as the register window prints them, from the same report.
int report(const Options &options)
{
    const std::optional<RegisterFilter> filter = filterOf(options);
    if (!filter)
        return Stopped;
    const std::optional<ListReport> report = RegisterReport::prepare(*filter);
    if (!report)
        return Stopped;
    // The file appears whole or not at all.
    PdfPrintDevice pdf(options.value(u"pdf"_s));
    return report->printOn(pdf) ? Done : Stopped;
}

int voidOne(const Options &options)
{
    // The id goes through the same parser as a list code, so it follows the same rules.
    const std::optional<qint32> id = listCode(options.value(u"id"_s));
    if (!id)
        return Stopped;
    // Trimmed before it is measured: a reason of spaces counts as empty, and one of exactly
    // ReasonLength characters is accepted.
    const QString reason = options.value(u"reason"_s).trimmed();
    if (reason.isEmpty() || reason.size() > CheckRegister::ReasonLength) {
        showMessage(Texts::get(Text::IndicareMotivoAnnullamento), MsgTitle::Program, MsgIcon::Exclamation);
        return Stopped;
    }
    ArchiveConnection archive(AppState::databasePath);
    // The result has to be taken in this order: no such row, then a failure, and only then
    // value(), where false means the row was left unvoided.
    const StoreResult<bool> voided = CheckRegister::voidRow(archive, *id, reason);
    if (voided.isNotFound()) {
        showMessage(Texts::get(Text::RigaRegistroInesistente).arg(*id), MsgTitle::Program, MsgIcon::Exclamation);
        return Stopped;
    }
    if (!voided.isDone()) {
        dataError();
        return Stopped;
    }
    if (!voided.value()) {
        showMessage(Texts::get(Text::RigaNonStampataNonAnnullata).arg(*id), MsgTitle::Program, MsgIcon::Exclamation);
        return Stopped;
    }
    return Done;
}

} // namespace

int runRegister(const QStringList &args, CliPrompt &)
{
    // With no arguments value(0) gives an empty string, which matches no action and so ends in the
    // usage text.
    const QString action = args.value(0);
    const QStringList filterOptions{u"list"_s, u"from-date"_s, u"to-date"_s, u"number"_s, u"lang"_s};
    std::optional<Options> options;
    if (action == u"show")
        options = parseOptions(args.mid(1), {u"archive"_s}, filterOptions, {u"csv"_s});
    else if (action == u"report")
        options = parseOptions(args.mid(1), {u"archive"_s, u"pdf"_s}, filterOptions, {});
    else if (action == u"void")
        options = parseOptions(args.mid(1), {u"archive"_s, u"id"_s, u"reason"_s}, {u"lang"_s}, {});
    // Empty both for an unknown action and for options that parseOptions refused.
    if (!options)
        return usage();
    // The language comes first, so that a message from useArchive is already in the one asked for.
    applyLanguage(*options);
    if (!useArchive(options->value(u"archive"_s)))
        return Stopped;
    if (action == u"show")
        return show(*options);
    // Only the three known actions get past the options check, so what is left here is void.
    return action == u"report" ? report(*options) : voidOne(*options);
}

} // namespace Cli
