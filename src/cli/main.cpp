// assegni-cli: the archive, the amount in words, the check run and the mask
// for scripts and machines without a display. Same texts as the windows,
// printing to PDF, never asking; exit 0 done, 1 stopped by a message, 2 bad usage.

#include "archive/ArchiveConnection.h"
#include "archive/Schema.h"
#include "cli/CliPrompt.h"
#include "layouts/LayoutStore.h"
#include "printing/CheckRun.h"
#include "printing/NumberWords.h"
#include "shell/AppState.h"
#include "shell/LanguageSetting.h"
#include "shell/Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

enum ExitCode { Done = 0, Stopped = 1, BadUsage = 2 };

QString usageText()
{
    return Texts::get(960) + uR"(
  assegni-cli create ARCHIVE
  assegni-cli words it|en|es AMOUNT
  assegni-cli print --archive A --layout DESCRIPTION --list CODE --pdf OUT [--first-sheet N] [--no-header] [--date] [--lang it|en|es]
  assegni-cli mask --archive A --layout DESCRIPTION --pdf OUT [--lang it|en|es])"_s;
}

int usage()
{
    CliPrompt::writeError(usageText());
    return BadUsage;
}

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

// "--name value" options and "--flag" flags, each at most once; empty
// optional on anything else or when a required option is missing.
using Options = QHash<QString, QString>;

std::optional<Options> parseOptions(const QStringList &args, const QStringList &required, const QStringList &optional,
                                    const QStringList &flags)
{
    Options out;
    // One pass over the arguments; the lists of names hold a handful each.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (!args[i].startsWith(u"--"))
            return std::nullopt;
        const QString name = args[i].mid(2);
        if (out.contains(name))
            return std::nullopt;
        if (flags.contains(name)) {
            out.insert(name, QString());
        } else if ((required.contains(name) || optional.contains(name)) && i + 1 < args.size()) {
            out.insert(name, args[++i]);
        } else {
            return std::nullopt;
        }
    }
    for (const QString &name : required)
        if (!out.contains(name))
            return std::nullopt;
    if (out.contains(u"lang"_s) && !languageNamed(out.value(u"lang"_s)))
        return std::nullopt;
    return out;
}

int create(const QString &path)
{
    if (QFileInfo::exists(path)) {
        // The create command's own question; nobody is there to say Yes.
        showMessage(Texts::get(800) + u' ' + path + u'\n' + Texts::get(801), 39, MsgIcon::Exclamation,
                    MsgButtons::YesNo);
        return Stopped;
    }
    bool made = false;
    {
        ArchiveConnection archive(path, ArchiveConnection::Mode::Create);
        if (!archive.isOpen()) {
            showMessage(Texts::get(900) + u" <"_s + path + u'>', 31, MsgIcon::Critical);
            return Stopped;
        }
        made = CreateLayoutTable(archive) && CreateListTable(archive) && CreateEntryTable(archive);
    }
    if (!made) {
        // The file is ours and half made: nothing of the user's is lost with it.
        QFile::remove(path);
        showMessage(Texts::get(844) + u" <"_s + path + u'>', 31, MsgIcon::Critical);
        return Stopped;
    }
    return Done;
}

int words(const QString &language, const QString &amountText, const CliPrompt &cli)
{
    static const QRegularExpression plainNumber(u"^-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"_s);
    const std::optional<qint16> base = languageNamed(language);
    if (!base || !plainNumber.match(amountText).hasMatch())
        return usage();
    const double amount = QLocale::c().toDouble(amountText);
    const QString text = *base == AppState::Italian   ? NumeroInLettere(amount)
                         : *base == AppState::English ? NumeroInLettereEN(amount)
                                                      : NumeroInLettereES(amount);
    if (cli.shownCount() > 0)
        return Stopped;
    std::fputs((text + u'\n').toUtf8().constData(), stdout);
    return Done;
}

// The archive as the main window opens it: a file the engine can read,
// holding the three tables.
bool useArchive(const QString &path)
{
    AppState::databasePath = path;
    QStringList tables;
    {
        ArchiveConnection archive(path);
        if (!archive.isOpen() || !archive.tableNames(tables)) {
            showMessage(Texts::get(820) + u" <"_s + path + u"> "_s + Texts::get(821), 31, MsgIcon::Exclamation);
            return false;
        }
    }
    if (!Schema::firstMissingTable(tables).isEmpty()) {
        showMessage(Texts::get(51), 39, MsgIcon::Exclamation);
        return false;
    }
    return true;
}

// The key of the layout with this description, as the layout selector finds
// it; 0 for an empty description, which the run itself refuses.
std::optional<qint32> layoutKey(const QString &description)
{
    if (description.trimmed().isEmpty())
        return 0;
    QList<qint32> keys;
    ArchiveConnection archive(AppState::databasePath);
    if (!LayoutStore::findByDescription(archive, description.trimmed(), keys)) {
        showMessage(Texts::get(835), 31, MsgIcon::Critical);
        return std::nullopt;
    }
    if (keys.isEmpty()) {
        showMessage(Texts::get(57), 39, MsgIcon::Exclamation);
        return std::nullopt;
    }
    return keys.first();
}

enum class Job { Checks, Mask };

int print(Job job, const QStringList &args, CliPrompt &cli)
{
    const QStringList required = job == Job::Checks ? QStringList{u"archive"_s, u"layout"_s, u"list"_s, u"pdf"_s}
                                                    : QStringList{u"archive"_s, u"layout"_s, u"pdf"_s};
    const QStringList optional = job == Job::Checks ? QStringList{u"first-sheet"_s, u"lang"_s} : QStringList{u"lang"_s};
    const QStringList flags = job == Job::Checks ? QStringList{u"no-header"_s, u"date"_s} : QStringList{};
    const std::optional<Options> options = parseOptions(args, required, optional, flags);
    if (!options)
        return usage();
    // The PDF is written over whatever file it names: never over the archive it reads.
    const QFileInfo pdfFile(options->value(u"pdf"_s));
    if (pdfFile.exists() && pdfFile.canonicalFilePath() == QFileInfo(options->value(u"archive"_s)).canonicalFilePath())
        return usage();
    if (options->contains(u"lang"_s))
        AppState::linguaCorrente = *languageNamed(options->value(u"lang"_s));

    if (!useArchive(options->value(u"archive"_s)))
        return Stopped;
    const QString layout = options->value(u"layout"_s);
    const std::optional<qint32> key = layoutKey(layout);
    if (!key)
        return Stopped;
    cli.setPdfPath(options->value(u"pdf"_s));

    RunResult result;
    if (job == Job::Mask) {
        result = PrintMask(layout, *key);
    } else {
        CheckRunRequest request;
        request.listCode = options->value(u"list"_s);
        request.layoutText = layout;
        request.layoutKey = *key;
        request.firstSheetCount = options->value(u"first-sheet"_s);
        request.noHeaderOnFirstSheet = options->contains(u"no-header"_s);
        request.printDate = options->contains(u"date"_s);
        result = PrintChecks(request);
    }
    return result.outcome == RunOutcome::Printed ? Done : Stopped;
}

// Standard error carries the program's own messages, which scripts read;
// Qt's diagnostics about the session (no runtime folder, no display) are no
// concern of a batch job.
void keepOnlySeriousDiagnostics(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fputs(qPrintable(qFormatLogMessage(type, context, text) + u'\n'), stderr);
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(keepOnlySeriousDiagnostics);
    // Nothing is ever shown: fonts and PDF output need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(u"Assegni"_s);
    QGuiApplication::setApplicationName(u"Assegni"_s);

    CliPrompt cli;
    setPrompt(&cli);
    AppState::linguaCorrente = LanguageSetting::read().value_or(AppState::Italian);
    AppState::startDirectory = QDir::currentPath();

    const QStringList args = QGuiApplication::arguments().mid(1);
    const QString command = args.value(0);
    if ((command == u"--help" || command == u"-h") && args.size() == 1) {
        std::fputs(qPrintable(usageText() + u'\n'), stdout);
        return Done;
    }
    if (command == u"create" && args.size() == 2)
        return create(args[1]);
    if (command == u"words" && args.size() == 3)
        return words(args[1], args[2], cli);
    if (command == u"print")
        return print(Job::Checks, args.mid(1), cli);
    if (command == u"mask")
        return print(Job::Mask, args.mid(1), cli);
    return usage();
}
