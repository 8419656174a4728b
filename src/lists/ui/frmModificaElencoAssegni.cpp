/*
 * Renames a check list, then opens its compilation window. OpenRenameList fetches the present
 * description, runs the dialog and learns the new text from listRenamed, not from the result of
 * exec(). Confirming renames through ListOperations and emits that signal before the compilation
 * window opens.
 */
#include "lists/ui/frmModificaElencoAssegni.h"

#include "lists/ListOperations.h"
#include "lists/ui/DescriptionBox.h"
#include "lists/ui/frmCompilaElenco.h"
#include "shell/Texts.h"

#include <QLabel>
#include <QVBoxLayout>

frmModificaElencoAssegni::frmModificaElencoAssegni(qint32 code, const QString &description, QWidget *parent)
    : ListDescriptionDialog("frmModificaElencoAssegni", "txtElenco", parent)
    , code_(code)
{
    lblElenco = new QLabel(Texts::get(Text::DescrizioneElenco), this);
    lblElenco->setObjectName(QStringLiteral("lblElenco"));
    lblElenco->setBuddy(box_);
    heading()->addWidget(lblElenco);
    setWindowTitle(Texts::get(Text::ModificaElencoAssegni));
    box_->setText(description);
    finish();
}

void frmModificaElencoAssegni::confirm()
{
    const QString typed = box_->text();
    const ListOperations::Result renamed = ListOperations::renameList(code_, typed);
    // An empty or used description keeps the dialog open for another text, and a failure keeps it
    // open as it stands. A vanished list closes it as a cancel would, so the caller gets an empty
    // optional.
    switch (renamed.outcome) {
    case ListOperations::Outcome::Done: break;
    case ListOperations::Outcome::EmptyDescription:
    case ListOperations::Outcome::DescriptionUsed: box_->setFocus(); return;
    case ListOperations::Outcome::NotFound: reject(); return; // gone since the dialog opened
    case ListOperations::Outcome::Failed: return;
    }
    // Listeners get the text without outer blanks: "  Rent " arrives as "Rent".
    Q_EMIT listRenamed(code_, typed.trimmed());
    OpenCompilation(code_, this);
    accept();
}

std::optional<QString> OpenRenameList(qint32 code, QWidget *parent)
{
    const std::optional<QString> description = ListOperations::descriptionToRename(code);
    if (!description)
        return std::nullopt;
    frmModificaElencoAssegni dialog(code, *description, parent);
    std::optional<QString> renamed;
    QObject::connect(&dialog, &frmModificaElencoAssegni::listRenamed, &dialog,
                     [&renamed](qint32, const QString &text) { renamed = text; });
    dialog.exec();
    return renamed;
}
