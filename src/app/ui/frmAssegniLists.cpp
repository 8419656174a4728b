#include "app/ui/frmAssegni.h"

#include "lists/ListOperations.h"
#include "lists/ui/frmCompilaElenco.h"
#include "lists/ui/frmCopiaElenco.h"
#include "lists/ui/frmModificaElencoAssegni.h"
#include "lists/ui/frmNuovoElencoAssegni.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

#include <QLabel>
#include <QLineEdit>

// The list commands of the main window.

std::optional<qint32> frmAssegni::requireListKey()
{
    const std::optional<QString> code = requireListCode();
    if (!code)
        return std::nullopt;
    bool whole = false;
    const qint32 key = code->toInt(&whole);
    if (!whole) {
        showMessage(Texts::get(13), MsgTitle::Program, MsgIcon::Critical);
        txtElencoAssegni->setFocus();
        return std::nullopt;
    }
    return key;
}

void frmAssegni::onNuovoElenco()
{
    frmNuovoElencoAssegni dialog(frmNuovoElencoAssegni::Then::Compile, this);
    std::optional<qint32> made;
    connect(&dialog, &frmNuovoElencoAssegni::listCreated, this, [&made](qint32 code) { made = code; });
    dialog.exec();
    // The list just filled in is the one the user goes on with.
    if (made)
        showNewList(*made);
}

void frmAssegni::showNewList(qint32 code)
{
    txtElencoAssegni->setText(QString::number(code));
    lookUpList();
}

void frmAssegni::onCompilaElenco()
{
    if (const std::optional<qint32> key = requireListKey())
        OpenCompilation(*key, this);
}

void frmAssegni::onModificaElenco()
{
    const std::optional<qint32> key = requireListKey();
    if (!key)
        return;
    const std::optional<QString> renamed = OpenRenameList(*key, this);
    // The label shows the description the list has now, should the box still name it.
    if (renamed && txtElencoAssegni->text().trimmed().toInt() == *key && !lblDecodElenco->text().isEmpty())
        showListDescription(*renamed);
}

void frmAssegni::onCopiaElenco()
{
    if (const std::optional<qint32> key = requireListKey())
        OpenCopyList(*key, this);
}

void frmAssegni::onCancellaElenco()
{
    const std::optional<qint32> key = requireListKey();
    if (!key)
        return;
    if (showMessage(Texts::get(63), MsgTitle::Program, MsgIcon::None, MsgButtons::YesNoDefaultNo) != MsgAnswer::Yes)
        return;
    if (ListOperations::DeleteList(*key).outcome != ListOperations::Outcome::Done)
        return;
    showMessage(Texts::get(14), MsgTitle::Program, MsgIcon::None);
    clearListCode();
}
