#include "layouts/ui/frmNuovoModello.h"

#include "layouts/LayoutLookup.h"
#include "layouts/ui/frmImpostazioneModuli.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

frmNuovoModello::frmNuovoModello(QWidget *parent)
    : LayoutDescriptionDialog(QStringLiteral("frmNuovoModello"), QStringLiteral("lblDescrizione"), Texts::get(211),
                              Texts::get(212), parent)
{}

void frmNuovoModello::confirm()
{
    const std::optional<QString> description = typedDescription();
    if (!description)
        return;
    const std::optional<QList<qint32>> keys = FindLayoutKeys(*description);
    if (!keys)
        return;
    if (!keys->isEmpty()) {
        showMessage(Texts::get(213), 39, MsgIcon::Exclamation);
        focusDescription();
        return;
    }
    OpenLayoutEditor(0, *description, *this);
    accept();
}
