#include "layouts/ui/frmModificaModello.h"

#include "archive/ArchiveConnection.h"
#include "layouts/LayoutLookup.h"
#include "layouts/LayoutStore.h"
#include "layouts/ui/frmImpostazioneModuli.h"
#include "shell/AppState.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

frmModificaModello::frmModificaModello(qint32 key, QWidget *parent)
    : LayoutDescriptionDialog(QStringLiteral("frmModificaModello"), QStringLiteral("lblDescri"), Texts::get(206),
                              Texts::get(207), parent)
    , key_(key)
{}

void frmModificaModello::confirm()
{
    const std::optional<TypedDescription> typed = typedDescription();
    if (!typed)
        return;
    const QString &description = typed->description;
    // The layout's own row does not count: it may keep its description.
    // At most one row shares a description.
    for (qint32 k : typed->keys) {
        if (k != key_) {
            showMessage(Texts::get(208), MsgTitle::Program, MsgIcon::Exclamation);
            return;
        }
    }
    {
        ArchiveConnection archive(AppState::databasePath);
        if (!LayoutStore::rename(archive, key_, description).isDone()) {
            showMessage(Texts::get(154), MsgTitle::Program, MsgIcon::Critical);
            return;
        }
    }
    Q_EMIT layoutRenamed(description);
    OpenLayoutEditor(key_, description, *this);
    accept();
}

void frmModificaModello::OpenLayoutRename()
{
    const StoreResult<LayoutRecord> layout = LoadLayout(key_);
    if (layout.isFailed())
        return;
    if (!layout.isDone()) {
        // A number joined into a message gets a leading blank unless negative: two blanks follow the sign.
        showMessage(Texts::get(15) + QStringLiteral(" 'TipiAssegni'.") + Texts::get(23) + QStringLiteral(" = ") +
                        (key_ >= 0 ? QStringLiteral(" ") : QString()) + QString::number(key_),
                    MsgTitle::Program, MsgIcon::Critical);
        return;
    }
    setDescription(layout.value().descrizione);
    exec();
}
