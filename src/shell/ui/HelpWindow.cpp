/*
 * Shows a local HTML manual in a text browser that fills the window. A help file name becomes a
 * page name, is looked up among the data files, and is opened at an anchor; the same window serves
 * every later request.
 */
#include "shell/ui/HelpWindow.h"

#include "shell/DataFiles.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/FontSizes.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    browser_->setObjectName(QStringLiteral("browser"));
    browser_->setOpenExternalLinks(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    // An explicit size also makes CentreWindow keep it rather than shrink the window to its
    // contents.
    resize(FontSizes::textWidth(browser_, 80), FontSizes::textHeight(browser_, 30));
    // Escape closes the help, as it closes a dialog.
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

QString HelpWindow::pageName(const QString &helpFile)
{
    // Folder and last extension are dropped and the rest lowercased: "X/Marvo_IT.hlp" gives
    // "help/marvo_it.html".
    return QStringLiteral("help/%1.html").arg(QFileInfo(helpFile).completeBaseName().toLower());
}

QString HelpWindow::pageFor(const QString &helpFile)
{
    return DataFiles::find(pageName(helpFile));
}

bool HelpWindow::showPage(const QString &helpFile, int command, int context)
{
    const QString page = pageFor(helpFile);
    if (page.isEmpty())
        return false;
    QUrl url = QUrl::fromLocalFile(page);
    // Command 1 with context 12 goes to the anchor "context-12"; every other command goes to
    // "contents".
    url.setFragment(command == 1 ? QStringLiteral("context-%1").arg(context) : QStringLiteral("contents"));
    browser_->setSource(url);
    // The title comes from the page, so it is read after setSource() has loaded it.
    setWindowTitle(browser_->documentTitle());
    browser_->setAccessibleName(windowTitle());
    // Opened in the middle of the screen; while open, it stays where the user put it.
    if (!isVisible())
        CentreWindow(this);
    show();
    raise();
    activateWindow();
    return true;
}
