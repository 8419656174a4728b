#include "app/ui/GuiPrompt.h"
#include "app/ui/InstallationCheck.h"
#include "app/ui/frmAssegni.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Assegni"));
    QApplication::setApplicationName(QStringLiteral("Assegni"));

    GuiPrompt guiPrompt;
    setPrompt(&guiPrompt);

    frmAssegni window;
    guiPrompt.setParentWindow(&window);
    if (QApplication::arguments().contains(QStringLiteral("--check-installation")))
        return InstallationCheck::run(window);
    window.load();
    window.show();
    return app.exec();
}
