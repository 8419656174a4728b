/*
 * Prepares the process a fuzz target runs in: a GUI application without a screen, a prompt that
 * answers by itself, and Italian regional settings.
 */
#include "FuzzSupport.h"

#include "shell/PrintDevice.h"
#include "shell/Prompt.h"

#include <QGuiApplication>
#include <QLocale>
#include <memory>

namespace {

// Nobody answers: every message is acknowledged, every dialog cancelled.
class SilentPrompt : public Prompt {
public:
    MsgAnswer message(const QString &, const QString &, MsgIcon, MsgButtons buttons) override
    {
        return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
    std::optional<QString> openFile(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileRequest &) override { return std::nullopt; }
    std::unique_ptr<PrintDevice> choosePrinter() override { return nullptr; }
    void setupPrinter() override {}
    void showHelp(const QString &, int, int) override {}
    void setBusy(bool) override {}
};

} // namespace

void fuzzSetUp()
{
    // Targets call this for every input; after the first call it returns at once, so a locale set
    // by a target is not put back.
    static bool done = false;
    if (done)
        return;
    done = true;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    static SilentPrompt silent;
    setPrompt(&silent);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzSetUp();
    return 0;
}
