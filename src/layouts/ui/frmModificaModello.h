#pragma once

#include "layouts/ui/LayoutDescriptionDialog.h"

// Gives a layout a new description, then opens the layout editor on it.
class frmModificaModello : public LayoutDescriptionDialog {
    Q_OBJECT
public:
    frmModificaModello(qint32 key, frmAssegni *mainWindow, QWidget *parent = nullptr);

    qint32 key() const { return key_; }

protected:
    void confirm() override;

private:
    qint32 key_;
};

// Reads the description of the layout `key` into the rename dialog and shows it
// modally; when no layout has that key, says so and shows nothing.
void OpenLayoutRename(qint32 key, frmAssegni *mainWindow, QWidget *parent = nullptr);

// Fills the main window's layout selector again, its text empty; names the
// table when no layout is left. False when the descriptions could not be read.
bool refillLayoutSelectorNamingEmptyTable(frmAssegni &mainWindow);
