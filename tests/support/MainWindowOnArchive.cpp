/*
 * Builds a main window over a temporary archive and drives it through its named controls.
 * Whichever constructor is used, the archive passes through prepared before the window member is
 * constructed, so the settings are already in place. start then loads and shows the window. A
 * failed set-up step ends the whole process through qFatal.
 */
#include "support/MainWindowOnArchive.h"

#include "shell/AppState.h"
#include "shell/LanguageSetting.h"
#include "shell/ui/ElidedLabel.h"
#include "support/Controls.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Done before the window is built, so that it is built in the language in force.
TempArchive &prepared(TempArchive &archive, const MainWindowOnArchive::Options &options)
{
    if (options.linked)
        archive.writeIni(archive.path().toUtf8() + "\r\n");
    if (options.language) {
        if (!LanguageSetting::write(*options.language))
            qFatal("the language cannot be stored");
        AppState::linguaCorrente = *options.language;
    }
    return archive;
}

} // namespace

MainWindowOnArchive::MainWindowOnArchive()
    : MainWindowOnArchive(Options{})
{}

// Relies on the order of the members: own_ is constructed before archive refers into it, and main
// comes last, so it is also destroyed before the archive.
MainWindowOnArchive::MainWindowOnArchive(const Options &options)
    : own_(std::in_place, options.tables)
    , archive(prepared(*own_, options))
{}

MainWindowOnArchive::MainWindowOnArchive(TempArchive &existing)
    : MainWindowOnArchive(existing, Options{})
{}

// own_ stays empty here; archive only refers to the caller's object.
MainWindowOnArchive::MainWindowOnArchive(TempArchive &existing, const Options &options)
    : archive(prepared(existing, options))
{}

void MainWindowOnArchive::start()
{
    main.load();
    showActive();
}

void MainWindowOnArchive::showActive()
{
    main.show();
    if (!QTest::qWaitForWindowActive(&main))
        qFatal("the main window never became active");
}

std::unique_ptr<frmAssegni> MainWindowOnArchive::anotherWindow() const
{
    // The caller owns this window, which is loaded but not shown.
    auto window = std::make_unique<frmAssegni>();
    window->load();
    return window;
}

void MainWindowOnArchive::addLayouts(const QStringList &descriptions)
{
    // Keys are appended in the order of the descriptions, and a later call adds after the earlier
    // keys.
    for (const QString &d : descriptions) // a few layouts
        layoutKeys.append(archive.addLayout(TempArchive::sampleLayout(d)));
    if (!main.refillLayoutSelector())
        qFatal("the selector cannot be filled");
}

void MainWindowOnArchive::setListCode(const QString &code)
{
    auto *listCode = control<QLineEdit>(&main, "txtElencoAssegni");
    // The box needs the focus first, or there would be nothing to leave below; focus moves only in
    // an active window, so start() or showActive() comes before.
    listCode->setFocus();
    listCode->setText(code);
    control<QLineEdit>(&main, "txtPrimoFoglio")->setFocus(); // leaving the box looks the list up
}

QComboBox *layoutSelector(const frmAssegni &window)
{
    return control<QComboBox>(&window, "cmbModuloAssegno");
}

QStringList selectorItems(const frmAssegni &window)
{
    return itemTexts(layoutSelector(window));
}

void choose(frmAssegni &window, const char *entry)
{
    control<QAction>(&window, entry)->trigger();
}

QString archiveShown(const frmAssegni &window)
{
    return control<ElidedLabel>(&window, "lblArchivio")->text();
}
