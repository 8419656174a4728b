#pragma once

#include "app/ui/frmAssegni.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"

#include <QList>
#include <QStringList>

// The main window over a temporary archive of its own, its messages on a
// scripted prompt announced by the test: where a test of the main window's
// commands starts.
struct MainWindowOnArchive {
    // Shown and active, as a user finds it.
    void showActive();
    // Layouts of these descriptions added in order (their keys appended to
    // layoutKeys) and the layout selector filled with them.
    void addLayouts(const QStringList &descriptions);
    // The list code typed into its box and the box left, as a user looks a list up.
    void setListCode(const QString &code);

    TempArchive archive;
    ScriptedPrompt prompt;
    frmAssegni main;
    QList<qint32> layoutKeys;
};
