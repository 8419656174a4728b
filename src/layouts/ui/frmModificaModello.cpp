#include "layouts/ui/frmModificaModello.h"

#include "app/ui/frmAssegni.h"
#include "archive/ArchiveConnection.h"
#include "layouts/LayoutStore.h"
#include "layouts/ui/frmImpostazioneModuli.h"
#include "shell/AppState.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

#include <QComboBox>
#include <QLineEdit>

frmModificaModello::frmModificaModello(qint32 key, frmAssegni *mainWindow, QWidget *parent)
    : LayoutDescriptionDialog(QStringLiteral("frmModificaModello"), QStringLiteral("lblDescri"), Texts::get(206),
                              Texts::get(207), mainWindow, parent)
    , key_(key)
{}

void frmModificaModello::confirm()
{
    const std::optional<QString> description = typedDescription();
    if (!description)
        return;
    {
        ArchiveConnection archive(AppState::databasePath);
        const StoreResult<QList<qint32>> keys = LayoutStore::findByDescription(archive, *description);
        if (!keys.isDone()) {
            showMessage(Texts::get(835), 31, MsgIcon::Critical);
            return;
        }
        // The layout's own row does not count: it may keep its description.
        // At most one row shares a description.
        for (qint32 k : keys.value()) {
            if (k != key_) {
                showMessage(Texts::get(208), 39, MsgIcon::Exclamation);
                return;
            }
        }
        if (!LayoutStore::rename(archive, key_, *description).isDone()) {
            showMessage(Texts::get(154), 39, MsgIcon::Critical);
            return;
        }
    }
    if (mainWindow_ && refillLayoutSelectorNamingEmptyTable(*mainWindow_) &&
        mainWindow_->cmbModuloAssegno->findText(*description, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0)
        mainWindow_->setLayoutSelectorText(*description);
    OpenLayoutEditor(key_, *description, mainWindow_, this);
    accept();
}

void OpenLayoutRename(qint32 key, frmAssegni *mainWindow, QWidget *parent)
{
    frmModificaModello dialog(key, mainWindow, parent);
    StoreResult<LayoutRecord> layout = StoreResult<LayoutRecord>::notFound();
    {
        ArchiveConnection archive(AppState::databasePath);
        layout = LayoutStore::load(archive, key);
    }
    if (layout.isFailed() && layout.failure() != StoreFailure::BadValue) {
        showMessage(Texts::get(835), 31, MsgIcon::Critical);
        return;
    }
    if (!layout.isDone()) {
        // A number joined into a message gets a leading blank unless negative: two blanks follow the sign.
        showMessage(Texts::get(15) + QStringLiteral(" 'TipiAssegni'.") + Texts::get(23) + QStringLiteral(" = ") +
                        (key >= 0 ? QStringLiteral(" ") : QString()) + QString::number(key),
                    39, MsgIcon::Critical);
        return;
    }
    dialog.txtDescri->setText(layout.value().descrizione);
    dialog.exec();
}

bool refillLayoutSelectorNamingEmptyTable(frmAssegni &mainWindow)
{
    if (!mainWindow.refillLayoutSelector())
        return false;
    if (mainWindow.cmbModuloAssegno->count() == 0)
        showMessage(Texts::get(15) + QStringLiteral(" 'TipiAssegni'"), 39, MsgIcon::Critical);
    return true;
}
