/*
 * Confirming either leaves the dialog open for another description or hands the typed one to the
 * layout editor.
 */
#include "layouts/ui/frmNuovoModello.h"

#include "layouts/ui/frmImpostazioneModuli.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

frmNuovoModello::frmNuovoModello(QWidget *parent)
    : LayoutDescriptionDialog(QStringLiteral("frmNuovoModello"), QStringLiteral("lblDescrizione"),
                              Texts::get(Text::NuovoModello), Texts::get(Text::IndicareDescrizione), parent)
{}

void frmNuovoModello::confirm()
{
    const std::optional<TypedDescription> typed = typedDescription();
    if (!typed)
        return;
    // One key found with the description is enough to refuse it; accept() is not reached, so the
    // dialog stays open.
    if (!typed->keys.isEmpty()) {
        showMessage(Texts::get(Text::StessaDescrizioneModuliNuovo), MsgTitle::Program, MsgIcon::Exclamation);
        focusDescription();
        return;
    }
    OpenLayoutEditor(0, typed->description, *this);
    accept();
}
