#pragma once

#include "layouts/ui/LayoutDescriptionDialog.h"

// Asks for the description of a new layout, then opens the layout editor on an
// empty layout of that description. Nothing is written here.
class frmNuovoModello : public LayoutDescriptionDialog {
    Q_OBJECT
public:
    explicit frmNuovoModello(QWidget *parent = nullptr);

protected:
    void confirm() override;
};
