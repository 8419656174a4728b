#include "support/MainWindowOnArchive.h"

#include "support/Controls.h"

#include <QLineEdit>
#include <QTest>

void MainWindowOnArchive::showActive()
{
    main.show();
    if (!QTest::qWaitForWindowActive(&main))
        qFatal("the main window never became active");
}

void MainWindowOnArchive::addLayouts(const QStringList &descriptions)
{
    for (const QString &d : descriptions) // a few layouts
        layoutKeys.append(archive.addLayout(TempArchive::sampleLayout(d)));
    if (!main.refillLayoutSelector())
        qFatal("the selector cannot be filled");
}

void MainWindowOnArchive::setListCode(const QString &code)
{
    auto *listCode = control<QLineEdit>(&main, "txtElencoAssegni");
    listCode->setFocus();
    listCode->setText(code);
    control<QLineEdit>(&main, "txtPrimoFoglio")->setFocus(); // leaving the box looks the list up
}
