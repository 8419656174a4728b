#pragma once

#include "app/ui/frmAssegni.h"
#include "shell/AppState.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"

#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

class QComboBox;

// The main window over a temporary archive (its own, or one the test holds),
// its messages on a scripted prompt announced by the test: where a test of
// the main window's commands starts. The window is built, not started, so
// that a test first puts in the archive what start-up is to find and
// announces what it is to say, then calls start() (or main.load()).
struct MainWindowOnArchive {
    struct Options {
        // Assegni.ini names the archive; without it start-up finds none.
        bool linked = true;
        // The tables of the archive made for the window (not of one given).
        QStringList tables{QStringLiteral("TipiAssegni"), QStringLiteral("Elenchi"), QStringLiteral("DettaglioElenco")};
        // Stored as the user's language and in force; none: the settings and
        // the language as the test left them (the language dialog's cases).
        std::optional<qint16> language = AppState::Italian;
    };

    MainWindowOnArchive();
    explicit MainWindowOnArchive(const Options &options);
    // Over an archive the test already holds, which outlives the window.
    explicit MainWindowOnArchive(TempArchive &existing);
    MainWindowOnArchive(TempArchive &existing, const Options &options);

    // Start-up as the program runs it, then shown and active, as a user finds it.
    void start();
    // Shown and active, as a user finds it.
    void showActive();
    // A second main window on the same archive and prompt, started as the
    // next session, or another desk, starts.
    std::unique_ptr<frmAssegni> anotherWindow() const;
    // Layouts of these descriptions added in order (their keys appended to
    // layoutKeys) and the layout selector filled with them.
    void addLayouts(const QStringList &descriptions);
    // The list code typed into its box and the box left, as a user looks a list up.
    void setListCode(const QString &code);

private:
    std::optional<TempArchive> own_;

public:
    TempArchive &archive;
    ScriptedPrompt prompt;
    frmAssegni main;
    QList<qint32> layoutKeys;
};

// The layout selector of a main window, and the descriptions it offers in order.
QComboBox *layoutSelector(const frmAssegni &window);
QStringList selectorItems(const frmAssegni &window);
// Chooses an entry of the main window's menus.
void choose(frmAssegni &window, const char *entry);
// The archive in use as the status bar names it.
QString archiveShown(const frmAssegni &window);
