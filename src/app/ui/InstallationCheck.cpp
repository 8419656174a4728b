/*
 * Puts the main window through its start-up, its help and the look-up of its installed resources
 * with nobody at the screen, and turns each finding into a line of text and at last an exit code.
 * run makes AnsweringPrompt the program-wide prompt for that time, so a question raised while the
 * window loads gets a fixed answer and is printed by the same Report as the checks. Loading comes
 * first because it settles AppState::linguaCorrente, on which the help, template and button checks
 * depend. The prompt found at the start is put back at the end, since the answering one lives only
 * as long as run.
 */
#include "app/ui/InstallationCheck.h"

#include "app/ui/frmAssegni.h"
#include "lists/ListReport.h"
#include "printing/RegisterReport.h"
#include "shell/AppState.h"
#include "shell/DataFiles.h"
#include "shell/HelpFiles.h"
#include "shell/LanguageSetting.h"
#include "shell/PrintDevice.h"
#include "shell/ProgramIdentity.h"
#include "shell/Prompt.h"
#include "shell/QtTranslations.h"
#include "shell/ui/HelpWindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QTextStream>
#include <QTimer>
#include <utility>

namespace InstallationCheck {

namespace {

// Writes the lines and remembers in failed_ whether one of them was a failure; nothing sets it
// back, so a later success cannot hide an earlier failure.
class Report {
public:
    explicit Report(QTextStream &out)
        : out_(out)
    {}

    void say(const QString &name, const QString &value) { line(name + QLatin1Char(' ') + value); }
    // The value is written whether or not the check passes, so callers hand in "-" when they found
    // nothing; the reason appears only on a failure.
    void check(bool passed, const QString &name, const QString &value, const QString &why)
    {
        if (passed)
            say(name, value);
        else
            fail(name, value, why);
    }
    void fail(const QString &name, const QString &value, const QString &why)
    {
        failed_ = true;
        line(QStringLiteral("FAIL ") + name + QLatin1Char(' ') + value + QStringLiteral(": ") + why);
    }
    bool failed() const { return failed_; }

private:
    void line(const QString &text)
    {
        out_ << text << '\n';
        // Flushed line by line, so what was found so far is already out if a later step hangs or
        // ends the process.
        out_.flush();
    }

    QTextStream &out_;
    bool failed_ = false;
};

// Answers every message as nobody being there would (OK, Cancel, No), after
// writing it on its line; asks for no file, printer or password. Help and the
// busy pointer are the windows' own.
class AnsweringPrompt : public Prompt {
public:
    AnsweringPrompt(Prompt &gui, Report &report)
        : gui_(gui)
        , report_(report)
    {}

    MsgAnswer message(const QString &text, const QString &title, MsgIcon, MsgButtons buttons) override
    {
        QString said = title.isEmpty() ? text : title + QStringLiteral(": ") + text;
        // Line breaks become blanks to keep one message on one line: title "A" with text "b", line
        // break, "c" gives "message A: b c". It goes through say, so a message alone does not
        // change the exit code.
        report_.say(QStringLiteral("message"), said.replace(QLatin1Char('\n'), QLatin1Char(' ')));
        switch (buttons) {
        case MsgButtons::Ok: return MsgAnswer::Ok;
        case MsgButtons::OkCancel: return MsgAnswer::Cancel;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoDefaultNo: return MsgAnswer::No;
        }
        return MsgAnswer::Cancel;
    }
    std::optional<QString> openFile(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileRequest &) override { return std::nullopt; }
    std::unique_ptr<PrintDevice> choosePrinter() override { return nullptr; }
    std::unique_ptr<PrintDevice> printerInForce() override { return nullptr; }
    void setupPrinter() override {}
    void showHelp(const QString &helpFile, int command, int context) override
    {
        // Passed on so that the help window really opens; the "help-shown" check in run looks for
        // it among the top-level windows.
        gui_.showHelp(helpFile, command, context);
    }
    void setBusy(bool busy) override { gui_.setBusy(busy); }
    std::optional<QString> askPassword(const QString &) override { return std::nullopt; }

private:
    Prompt &gui_;
    Report &report_;
};

// Whatever is neither English nor Spanish is reported as Italian.
QString languageCode(qint16 base)
{
    switch (base) {
    case AppState::English: return QStringLiteral("en");
    case AppState::Spanish: return QStringLiteral("es");
    default: return QStringLiteral("it");
    }
}

// The desktop entry beside the data folder, and the window class it names.
void checkDesktopEntry(Report &report)
{
    const QString entry = QStringLiteral("%1.desktop").arg(QLatin1StringView(ProgramIdentity::DesktopEntry));
    const QString data = DataFiles::folder();
    // The entry is sought in the folder next to the data folder: /usr/share/assegni leads to
    // /usr/share/applications. With no data folder the path stays empty and the check fails,
    // instead of searching from the root.
    const QString path = data.isEmpty() ? QString() : data + QStringLiteral("/../applications/") + entry;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        report.fail(QStringLiteral("desktop-entry"), QStringLiteral("-"), entry + QStringLiteral(" is not installed"));
        return;
    }
    // A desktop entry has the groups and keys of an INI file, so QSettings can read it. A missing
    // StartupWMClass comes back as an empty string and is then compared like any other value.
    QSettings desktop(path, QSettings::IniFormat);
    const QString windowClass = desktop.value(QStringLiteral("Desktop Entry/StartupWMClass")).toString();
    report.check(windowClass == QCoreApplication::applicationName(), QStringLiteral("desktop-entry"),
                 QDir::cleanPath(path),
                 QStringLiteral("its StartupWMClass \"%1\" is not the windows' class \"%2\"")
                     .arg(windowClass, QCoreApplication::applicationName()));
}

} // namespace

int run(frmAssegni &window, Prompt &gui, QTextStream &out)
{
    Report report(out);
    AnsweringPrompt answering(gui, report);
    // From here on prompt() gives the answering prompt, also to the code that load() runs.
    Prompt *previous = setPrompt(&answering);

    // A modal window opened all the same would wait for a user: it is named
    // and closed.
    QTimer modalGuard;
    // A dialog's exec() runs an event loop of its own in which this timer still fires, so closing
    // the window lets the blocked call return. Each tick deals with one window; another one
    // beneath it is met at a later tick.
    QObject::connect(&modalGuard, &QTimer::timeout, [&report] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            report.fail(QStringLiteral("modal-window"), modal->objectName(), QStringLiteral("it waits for a user"));
            modal->close();
        }
    });
    modalGuard.start(50);

    // Lets the line tell an account that has chosen nothing from one that chose Italian: both
    // write "it", the first with the remark added.
    const bool chosen = LanguageSetting::read().has_value();
    window.load(frmAssegni::LanguageChoice::KeepStored);
    report.say(QStringLiteral("language"),
               languageCode(AppState::linguaCorrente) + (chosen ? QString() : QStringLiteral(" (none chosen yet)")));
    window.show();
    QCoreApplication::processEvents();
    report.check(window.isVisible(), QStringLiteral("main-window"),
                 window.isVisible() ? window.windowTitle() : QStringLiteral("-"), QStringLiteral("it did not open"));
    report.check(!window.windowIcon().isNull(), QStringLiteral("window-icon"),
                 window.windowIcon().isNull() ? QStringLiteral("-") : QLatin1StringView(ProgramIdentity::IconName),
                 QStringLiteral("the program's icon is not installed"));
    checkDesktopEntry(report);
    report.say(QStringLiteral("archive"),
               AppState::databasePath.isEmpty() ? QStringLiteral("-") : AppState::databasePath);

    const QString helpFile = HelpFiles::forCurrentLanguage();
    const QString page = HelpWindow::pageFor(helpFile);
    report.check(!page.isEmpty(), QStringLiteral("help"), page.isEmpty() ? QStringLiteral("-") : page,
                 QStringLiteral("the help pages of this language are not installed (share/assegni/help)"));
    // prompt() is the answering prompt here, which hands the call to gui.
    prompt().showHelp(helpFile, HelpFiles::Contents, 0);
    QCoreApplication::processEvents();
    bool helpShown = false;
    // The window is recognised by its object name, and must be visible: one that exists but is
    // hidden does not count.
    for (QWidget *top : QApplication::topLevelWidgets())
        helpShown = helpShown || (top->objectName() == QLatin1String("HelpWindow") && top->isVisible());
    report.check(helpShown, QStringLiteral("help-shown"), helpShown ? QStringLiteral("yes") : QStringLiteral("no"),
                 QStringLiteral("the help window did not open"));

    // The templates of the list report and of the check register, in the language in use.
    const std::pair<QString, QString> templates[] = {
        {QStringLiteral("report-template"), ListReport::templateFileName(AppState::linguaCorrente)},
        {QStringLiteral("register-template"), RegisterReport::templateFileName(AppState::linguaCorrente)},
    };
    for (const auto &[name, file] : templates) {
        const QString path = DataFiles::find(QStringLiteral("reports/") + file);
        report.check(!path.isEmpty(), name, path.isEmpty() ? QStringLiteral("-") : path,
                     file + QStringLiteral(" is not installed"));
    }

    // The buttons every question of the program shows, in Qt's texts.
    const bool qtTexts = QtTranslations::follow(AppState::linguaCorrente);
    // Made after follow(), so that its buttons take their texts in that language. The result of
    // follow() decides the check; the texts are only shown, without their mnemonic marks ("&Yes"
    // and "&No" become "Yes No").
    QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No);
    report.check(qtTexts, QStringLiteral("buttons"),
                 buttons.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')) + QLatin1Char(' ') +
                     buttons.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Qt's own texts in this language are not installed (qt6-translations-l10n)"));

    // The two kinds of archive: a file, and a database on a server.
    QStringList missing;
    // Both drivers are needed for a pass. With only the server one absent the line begins "FAIL
    // archive-drivers QPSQL".
    for (const QString &driver : {QStringLiteral("QSQLITE"), QStringLiteral("QPSQL")})
        if (!QSqlDatabase::isDriverAvailable(driver))
            missing << driver;
    report.check(missing.isEmpty(), QStringLiteral("archive-drivers"),
                 missing.isEmpty() ? QStringLiteral("QSQLITE QPSQL") : missing.join(QLatin1Char(' ')),
                 QStringLiteral("Qt's driver of this kind of archive is missing (libqt6sql6-sqlite, libqt6sql6-psql)"));

    // A modal window opened late is still caught.
    QCoreApplication::processEvents();
    modalGuard.stop();
    // Must come before the return: answering and report are locals, and a prompt left pointing at
    // them would dangle.
    setPrompt(previous);
    return report.failed() ? 1 : 0;
}

} // namespace InstallationCheck
