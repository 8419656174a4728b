#include "app/ui/InstallationCheck.h"

#include "app/ui/frmAssegni.h"
#include "shell/AppState.h"
#include "shell/HelpFiles.h"
#include "shell/Prompt.h"
#include "shell/ui/HelpWindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <cstdio>

namespace InstallationCheck {

namespace {

void say(const QString &what, const QString &value)
{
    std::fputs(qPrintable(what + QLatin1Char(' ') + value + QLatin1Char('\n')), stdout);
}

} // namespace

int run(frmAssegni &window)
{
    window.load();
    window.show();
    QCoreApplication::processEvents();
    say(QStringLiteral("main-window"), window.isVisible() ? window.windowTitle() : QStringLiteral("-"));

    const QString helpFile = HelpFiles::forCurrentLanguage();
    const QString page = HelpWindow::pageFor(helpFile);
    say(QStringLiteral("help"), page.isEmpty() ? QStringLiteral("-") : page);
    prompt().showHelp(helpFile, HelpFiles::Contents, 0);
    QCoreApplication::processEvents();
    bool helpShown = false;
    for (QWidget *top : QApplication::topLevelWidgets())
        helpShown = helpShown || (top->objectName() == QLatin1String("HelpWindow") && top->isVisible());
    say(QStringLiteral("help-shown"), helpShown ? QStringLiteral("yes") : QStringLiteral("no"));

    // The buttons every question of the program shows, in Qt's texts.
    QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No);
    say(QStringLiteral("buttons"), buttons.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')) +
                                       QLatin1Char(' ') +
                                       buttons.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')));
    // The two kinds of archive: a file, and a database on a server.
    const bool drivers = QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")) &&
                         QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"));
    say(QStringLiteral("archive-drivers"), drivers ? QStringLiteral("QSQLITE QPSQL") : QStringLiteral("-"));
    return window.isVisible() && !page.isEmpty() && helpShown && drivers ? 0 : 1;
}

} // namespace InstallationCheck
