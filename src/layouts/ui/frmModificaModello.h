#pragma once

#include "layouts/ui/LayoutDescriptionDialog.h"

// Gives a layout a new description, then opens the layout editor on it.
class frmModificaModello : public LayoutDescriptionDialog {
    Q_OBJECT
public:
    explicit frmModificaModello(qint32 key, QWidget *parent = nullptr);

    qint32 key() const { return key_; }

    // The dialog's entry: reads the stored description of the layout into the
    // box and shows the dialog modally, returning when it has closed. When no
    // layout has the key or the archive cannot be read, says so and shows nothing.
    void OpenLayoutRename();

Q_SIGNALS:
    // The layout now has this description; sent before the editor opens.
    void layoutRenamed(const QString &description);

protected:
    void confirm() override;

private:
    qint32 key_;
};
