#include "app/ui/frmAssegni.h"

#include "layouts/LayoutLookup.h"
#include "layouts/LayoutOperations.h"
#include "layouts/ui/LayoutDescriptionDialog.h"
#include "layouts/ui/frmModificaModello.h"
#include "layouts/ui/frmNuovoModello.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

#include <QComboBox>

// The layout commands of the main window.

namespace {

// The layout the selector names, trimmed; when it names none, says so and puts
// the focus in the selector.
std::optional<QString> requireLayoutText(QComboBox *selector)
{
    const QString description = selector->currentText().trimmed();
    if (description.isEmpty()) {
        showMessage(Texts::get(60), MsgTitle::Program, MsgIcon::Exclamation);
        selector->setFocus();
        return std::nullopt;
    }
    return description;
}

} // namespace

void frmAssegni::onNuovoModello()
{
    frmNuovoModello dialog(this);
    connect(&dialog, &LayoutDescriptionDialog::layoutStored, this, &frmAssegni::showStoredLayout);
    dialog.exec();
}

void frmAssegni::onModificaModello()
{
    const std::optional<QString> description = requireLayoutText(cmbModuloAssegno);
    if (!description)
        return;
    const std::optional<QList<qint32>> keys = FindLayoutKeys(*description);
    if (!keys)
        return;
    if (keys->isEmpty()) {
        showMessage(Texts::get(Text::ErroreLetturaTabella) + QStringLiteral("'TipiAssegni'."), MsgTitle::Program,
                    MsgIcon::Critical);
        return;
    }
    frmModificaModello dialog(keys->first(), this);
    connect(&dialog, &frmModificaModello::layoutRenamed, this, &frmAssegni::showRenamedLayout);
    connect(&dialog, &LayoutDescriptionDialog::layoutStored, this, &frmAssegni::showStoredLayout);
    dialog.OpenLayoutRename();
}

void frmAssegni::onCancellaModello()
{
    const std::optional<QString> description = requireLayoutText(cmbModuloAssegno);
    if (!description)
        return;
    if (showMessage(Texts::get(58), MsgTitle::Program, MsgIcon::None, MsgButtons::YesNoDefaultNo) != MsgAnswer::Yes)
        return;
    if (LayoutOperations::RemoveLayout(*description).outcome != LayoutOperations::Outcome::Done)
        return;
    showMessage(Texts::get(14), MsgTitle::Program, MsgIcon::None);
    refillLayoutSelectorNamingEmptyTable();
}

void frmAssegni::showStoredLayout(const QString &description, bool isNew)
{
    if (!isNew || refillLayoutSelector())
        setLayoutSelectorText(description);
}

void frmAssegni::showRenamedLayout(const QString &description)
{
    if (refillLayoutSelectorNamingEmptyTable() &&
        cmbModuloAssegno->findText(description, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0)
        setLayoutSelectorText(description);
}

bool frmAssegni::refillLayoutSelectorNamingEmptyTable()
{
    if (!refillLayoutSelector())
        return false;
    if (cmbModuloAssegno->count() == 0)
        showMessage(Texts::get(Text::ErroreLetturaTabella) + QStringLiteral(" 'TipiAssegni'"), MsgTitle::Program,
                    MsgIcon::Critical);
    return true;
}
