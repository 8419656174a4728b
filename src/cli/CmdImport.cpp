// assegni-cli import: a delimited text file into a check list, with the
// import window's checks and its run.

#include "cli/CliCommon.h"

#include "cli/CliPrompt.h"
#include "lists/ImportRun.h"
#include "shell/AppState.h"
#include "shell/Texts.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Cli {

QString importUsage()
{
    return u"  assegni-cli import --archive A --list CODE --file F [--separator comma|tab|pipe|CHAR] [--amount N] "
           u"[--date N] [--city N] [--payee N] [--signature N] [--cause N] [--header] [--no-quotes] [--again] [--dry-run] [--lang it|en|es]"_s;
}

namespace {

// The options of the six fields, in the order of ImportFormat::Field.
const QStringList FieldOptions{u"amount"_s, u"date"_s, u"city"_s, u"payee"_s, u"signature"_s, u"cause"_s};

// The whole file read as the import would read it, one line of output for
// each record, every failing line named; nothing is written. The checks the
// import would write are those before its first failing line. Done when
// every line would be imported.
int tryImport(const ImportRun::Request &request, bool mayGo)
{
    int written = 0;
    bool failed = false;
    const ImportRun::PreviewSummary summary = ImportRun::preview(request, 0, [&](const ImportRun::PreviewLine &line) {
        failed = failed || line.kind == ImportRun::PreviewLine::Kind::Fault;
        if (!failed && line.kind == ImportRun::PreviewLine::Kind::Check)
            ++written;
        QString text;
        switch (line.kind) {
        case ImportRun::PreviewLine::Kind::Check: text = ImportRun::checkText(*line.entry, request.positions); break;
        case ImportRun::PreviewLine::Kind::Header: text = u'(' + Texts::get(Text::NomiColonne) + u')'; break;
        case ImportRun::PreviewLine::Kind::Fault: text = ImportRun::faultText(line.fault) + u'.'; break;
        }
        writeOutput(Texts::get(Text::Riga) + u' ' + QString::number(line.line) + u": "_s + recordField(text));
    });
    writeOutput(Texts::get(Text::ProvaSenzaScrivere) + u' ' + QString::number(written));
    if (summary.faults > 0)
        writeOutput(Texts::get(Text::RigheFermerebberoImportazione) + u' ' + QString::number(summary.faults));
    return summary.faults == 0 && mayGo ? Done : Stopped;
}

} // namespace

int runImport(const QStringList &args, CliPrompt &)
{
    const std::optional<Options> options =
        parseOptions(args, {u"archive"_s, u"list"_s, u"file"_s}, FieldOptions + QStringList{u"separator"_s, u"lang"_s},
                     {u"header"_s, u"no-quotes"_s, u"again"_s, u"dry-run"_s});
    if (!options)
        return usage();
    std::optional<QChar> separator;
    bool other = false;
    QString otherCharacter;
    if (options->contains(u"separator"_s)) {
        const QString name = options->value(u"separator"_s);
        if (name == u"comma")
            separator = u',';
        else if (name == u"tab")
            separator = u'\t';
        else if (name == u"pipe")
            separator = u'|';
        else if (name.size() == 1) {
            other = true;
            otherCharacter = name;
            separator = name[0];
        } else
            return usage();
    }
    if (options->contains(u"lang"_s))
        AppState::linguaCorrente = *languageNamed(options->value(u"lang"_s));
    if (!useArchive(options->value(u"archive"_s)))
        return Stopped;

    // The checks the window makes as each box is left, then those of Conferma.
    const QString path = options->value(u"file"_s);
    if (!path.trimmed().isEmpty() && !QFileInfo::exists(path.trimmed())) {
        showMessage(Texts::get(Text::FileInesistente), MsgTitle::Program, MsgIcon::Critical);
        return Stopped;
    }
    const QString list = options->value(u"list"_s);
    if (!list.trimmed().isEmpty() && !ImportRun::showListCheck(ImportRun::checkList(list), true))
        return Stopped;
    ImportRun::Typed typed;
    typed.path = path;
    typed.list = list;
    typed.otherSeparator = other;
    typed.otherCharacter = otherCharacter;
    const bool quotes = !options->contains(u"no-quotes"_s);
    const bool header = options->contains(u"header"_s);
    // Without --separator the file's first lines say it, and comma when they do not;
    // with --header the columns not given are found by their headings.
    ImportRun::Proposal proposal;
    if (!separator || header) {
        const QStringList lines =
            ImportRun::firstLines(path.trimmed(), ImportRun::ProposalLines).value_or(QStringList());
        proposal = ImportRun::propose(lines, separator, quotes);
        if (!separator)
            separator = proposal.separator.value_or(u',');
    }
    for (int i = 0; i < ImportFormat::FieldCount; ++i) {
        if (!options->contains(FieldOptions[i])) {
            if (header && proposal.positions.at[i] > 0)
                typed.positions[i] = QString::number(proposal.positions.at[i]);
            continue;
        }
        typed.positions[i] = options->value(FieldOptions[i]);
        if (const std::optional<Text> refusal = ImportFormat::positionRefusal(*typed.positions[i])) {
            showMessage(Texts::get(*refusal), MsgTitle::Program,
                        ImportRun::positionIcon(static_cast<ImportFormat::Field>(i)));
            return Stopped;
        }
    }
    if (const std::optional<ImportRun::Refusal> refusal = ImportRun::validate(typed)) {
        ImportRun::showRefusal(*refusal);
        return Stopped;
    }

    ImportRun::Request request;
    request.path = path.trimmed();
    request.list = list.trimmed().toInt();
    request.separator = *separator;
    request.quotes = quotes;
    request.header = header;
    for (int i = 0; i < ImportFormat::FieldCount; ++i)
        request.positions.at[i] = typed.positions[i] ? typed.positions[i]->trimmed().toInt() : 0;
    // The same bytes into the same list again only when told so; a trial says so too.
    const bool dryRun = options->contains(u"dry-run"_s);
    ImportRun::Again again = ImportRun::Again::Go;
    if (!options->contains(u"again"_s)) {
        again = ImportRun::mayImport(request.path, request.list);
        if (again == ImportRun::Again::Failed)
            return Stopped;
        if (again == ImportRun::Again::Declined)
            CliPrompt::writeError(Texts::get(Text::NullaImportatoAgain));
        if (again == ImportRun::Again::Declined && !dryRun)
            return Stopped;
    }
    if (dryRun)
        return tryImport(request, again == ImportRun::Again::Go);
    const ImportRun::Result result = ImportRun::run(request);
    if (result.outcome != ImportRun::Outcome::Completed) {
        ImportRun::showFailure(result);
        return Stopped;
    }
    writeOutput(Texts::get(Text::ImportazioneCompletata));
    return Done;
}

} // namespace Cli
