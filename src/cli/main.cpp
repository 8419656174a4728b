// assegni-cli: the archive, the amount in words, the check run and the mask
// for scripts and machines without a display. Same texts as the windows,
// printing to PDF or a printer queue, never asking; exit 0 done, 1 stopped by a message, 2 bad usage.

#include "cli/CliCommands.h"
#include "cli/CliCommon.h"
#include "shell/AppState.h"
#include "shell/LanguageSetting.h"
#include "shell/ProgramIdentity.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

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
    ProgramIdentity::apply();

    CliPrompt cli;
    setPrompt(&cli);
    AppState::linguaCorrente = LanguageSetting::read().value_or(AppState::Italian);
    AppState::startDirectory = QDir::currentPath();

    const QStringList args = QGuiApplication::arguments().mid(1);
    const QString command = args.value(0);
    if ((command == u"--help" || command == u"-h") && args.size() == 1) {
        Cli::writeOutput(Cli::usageText());
        return Cli::Done;
    }
    if (command == u"--version" && args.size() == 1) {
        Cli::writeOutput(u"assegni-cli "_s + ProgramIdentity::version());
        return Cli::Done;
    }
    for (const Cli::Command &each : Cli::commands())
        if (command == QLatin1StringView(each.name))
            return each.run(args.mid(1), cli);
    return Cli::usage();
}
