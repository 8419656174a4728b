#include "app/ui/frmAssegni.h"

#include "lists/ListOperations.h"
#include "lists/ui/frmCompilaElenco.h"
#include "lists/ui/frmCopiaElenco.h"
#include "lists/ui/frmModificaElencoAssegni.h"
#include "lists/ui/frmNuovoElencoAssegni.h"
#include "shell/Digits.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

#include <QLabel>
#include <QLineEdit>
#include <limits>

// The list commands of the main window.

std::optional<qint32> frmAssegni::requireListKey()
{
    const std::optional<QString> code = requireListCode();
    if (!code)
        return std::nullopt;
    const std::optional<qint64> key = readWholeNumber(*code, 0, std::numeric_limits<qint32>::max());
    if (!key) {
        showMessage(Texts::get(Text::CodiceInesistente), MsgTitle::Program, MsgIcon::Critical);
        txtElencoAssegni->setFocus();
        return std::nullopt;
    }
    return static_cast<qint32>(*key);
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
    if (renamed && readWholeNumber(txtElencoAssegni->text().trimmed(), 0, *key) == *key &&
        !lblDecodElenco->text().isEmpty())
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
    if (showMessage(Texts::get(Text::ConfermaEliminaElenco), MsgTitle::Program, MsgIcon::None,
                    MsgButtons::YesNoDefaultNo) != MsgAnswer::Yes)
        return;
    // A code that names no list leaves nothing to delete: that is done as well.
    const ListOperations::Outcome deleted = ListOperations::deleteList(*key).outcome;
    if (deleted != ListOperations::Outcome::Done && deleted != ListOperations::Outcome::NotFound)
        return;
    showMessage(Texts::get(Text::CancellazioneEseguita), MsgTitle::Program, MsgIcon::None);
    clearListCode();
}
