/*
 * Starts the program in one of four ways: printing help or the version, refusing unknown arguments
 * with the usage text, checking the installation, or opening the main window. The text answers
 * come first and need no window system; the other ways share one QApplication, one prompt and one
 * main window. The value returned is the process's exit code.
 */
#include "app/ui/GuiPrompt.h"
#include "app/ui/InstallationCheck.h"
#include "app/ui/frmAssegni.h"
#include "shell/AppState.h"
#include "shell/LanguageSetting.h"
#include "shell/ProgramIdentity.h"
#include "shell/Texts.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <optional>
#include <string_view>

namespace {

QString usageText()
{
    const QList<std::pair<QString, Text>> lines{
        {QStringLiteral("assegni"), Text::UsoFinestraPrincipale},
        {QStringLiteral("assegni --check-installation"), Text::UsoControllaInstallazione},
        {QStringLiteral("assegni --version"), Text::UsoVersione},
        {QStringLiteral("assegni --help"), Text::UsoAiuto}};
    // The longest synopsis sets the column: it has 28 characters, so with two blanks before and
    // two after, every description starts after 32.
    qsizetype widest = 0;
    for (const auto &[synopsis, text] : lines)
        widest = qMax(widest, synopsis.size());
    QString usage = Texts::get(Text::Uso) + QLatin1Char('\n');
    for (const auto &[synopsis, text] : lines)
        usage += QStringLiteral("  ") + synopsis.leftJustified(widest + 2) + Texts::get(text) + QLatin1Char('\n');
    return usage;
}

void settleLanguage()
{
    // Italian stands in when no language setting can be read. Texts are fetched after this, so it
    // must run before usageText().
    AppState::linguaCorrente = LanguageSetting::read().value_or(AppState::Italian);
}

// --help and --version are answered before anything touches the window
// system, so that they work on a terminal without a display too.
std::optional<int> answerWithoutWindows(int argc, char *argv[])
{
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        help = help || arg == "--help" || arg == "-h";
        version = version || arg == "--version";
    }
    // Returning here, before an application object exists, leaves main() free to create its
    // QApplication; Qt allows only one at a time.
    if (!help && !version)
        return std::nullopt;
    QCoreApplication app(argc, argv);
    ProgramIdentity::apply();
    settleLanguage();
    // Help wins when both options are given.
    const QString text =
        help ? usageText() : QStringLiteral("assegni ") + ProgramIdentity::version() + QLatin1Char('\n');
    std::fputs(text.toUtf8().constData(), stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> answered = answerWithoutWindows(argc, argv))
        return *answered;

    QApplication app(argc, argv);
    ProgramIdentity::apply();
    ProgramIdentity::joinDesktop();

    // Qt has taken its own options (-platform, -style...) out by now.
    const QStringList args = QApplication::arguments().mid(1);
    // The option counts only when it stands alone; with anything beside it the usage goes to
    // stderr and the exit code is 2.
    const bool check = args == QStringList{QStringLiteral("--check-installation")};
    if (!args.isEmpty() && !check) {
        settleLanguage();
        std::fputs(usageText().toUtf8().constData(), stderr);
        return 2;
    }

    GuiPrompt guiPrompt;
    setPrompt(&guiPrompt);

    // Declared after guiPrompt, so the window is destroyed first and the prompt outlives it.
    frmAssegni window;
    guiPrompt.setParentWindow(&window);
    if (check) {
        QTextStream out(stdout);
        return InstallationCheck::run(window, guiPrompt, out);
    }
    window.load();
    window.show();
    return app.exec();
}
