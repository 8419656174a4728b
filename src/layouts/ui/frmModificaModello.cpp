#include "layouts/ui/frmModificaModello.h"

#include "layouts/LayoutLookup.h"
#include "layouts/LayoutOperations.h"
#include "layouts/ui/frmImpostazioneModuli.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

frmModificaModello::frmModificaModello(qint32 key, QWidget *parent)
    : LayoutDescriptionDialog(QStringLiteral("frmModificaModello"), QStringLiteral("lblDescri"),
                              Texts::get(Text::ModificaModello), Texts::get(Text::DescrizioneModello), parent)
    , key_(key)
{}

void frmModificaModello::confirm()
{
    const std::optional<TypedDescription> typed = typedDescription();
    if (!typed)
        return;
    const QString &description = typed->description;
    // Checked again where it is written: another workstation may take the
    // description meanwhile.
    if (LayoutOperations::renameLayout(key_, description).outcome != LayoutOperations::Outcome::Done)
        return;
    Q_EMIT layoutRenamed(description);
    OpenLayoutEditor(key_, description, *this);
    accept();
}

void frmModificaModello::OpenLayoutRename()
{
    const StoreResult<LayoutRecord> layout = loadLayout(key_);
    if (layout.isFailed())
        return;
    if (!layout.isDone()) {
        // Two blanks follow the equals sign for a number not negative: its own and the number's.
        showMessage(Texts::get(Text::ErroreLetturaTabella) + QStringLiteral(" 'TipiAssegni'.") +
                        Texts::get(Text::Codice) + QStringLiteral(" = ") + Texts::joinedNumber(key_),
                    MsgTitle::Program, MsgIcon::Critical);
        return;
    }
    setDescription(layout.value().descrizione);
    exec();
}
