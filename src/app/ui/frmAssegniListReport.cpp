// The main window's list report command.

#include "app/ui/frmAssegni.h"

#include "lists/ListReport.h"
#include "lists/ui/StmElencoAssegni.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

#include <QLineEdit>

void frmAssegni::onStampaElenco()
{
    const std::optional<QString> code = requireListCode();
    if (!code)
        return;
    // A code that is not a whole number names no list: said so here, not
    // turned into some other number.
    const std::optional<qint32> list = ListReport::listCode(*code);
    if (!list) {
        showMessage(Texts::get(13), MsgTitle::Program, MsgIcon::Critical);
        txtElencoAssegni->setFocus();
        return;
    }
    OpenListReport(*list, this);
}
