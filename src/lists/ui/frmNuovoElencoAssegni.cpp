/*
 * Creates a check list from a typed description. Once the list is written, confirm() emits its
 * code, opens the compilation window if Then::Compile was asked for, and closes. NewListForImport
 * uses HandBack and takes the code from the signal, so its optional stays empty if no list was
 * made.
 */
#include "lists/ui/frmNuovoElencoAssegni.h"

#include "lists/ListOperations.h"
#include "lists/ui/DescriptionBox.h"
#include "lists/ui/frmCompilaElenco.h"
#include "shell/Texts.h"

#include <QLabel>
#include <QVBoxLayout>

frmNuovoElencoAssegni::frmNuovoElencoAssegni(Then then, QWidget *parent)
    : ListDescriptionDialog("frmNuovoElencoAssegni", "txtDescri", parent)
    , then_(then)
{
    lblTitolo = headingLabel(Texts::get(Text::CreazioneNuovoElenco), "lblTitolo");
    lblDescri = new QLabel(Texts::get(Text::InserireDescrizione), this);
    lblDescri->setObjectName(QStringLiteral("lblDescri"));
    lblDescri->setBuddy(box_);
    heading()->addWidget(lblTitolo);
    heading()->addSpacing(6);
    heading()->addWidget(lblDescri);
    setWindowTitle(Texts::get(Text::CreazioneNuovoElenco));
    finish();
}

void frmNuovoElencoAssegni::confirm()
{
    const ListOperations::Result made = ListOperations::createList(box_->text());
    if (made.outcome == ListOperations::Outcome::EmptyDescription)
        box_->setFocus();
    // Any failure leaves the dialog open with the text still in the box, so the user can confirm
    // again or cancel.
    if (made.outcome != ListOperations::Outcome::Done)
        return;
    // Emitted before the compilation window opens, so listeners know the code while that is still
    // up.
    Q_EMIT listCreated(made.code);
    if (then_ == Then::Compile)
        OpenCompilation(made.code, this);
    accept();
}

std::optional<qint32> NewListForImport(QWidget *parent)
{
    frmNuovoElencoAssegni dialog(frmNuovoElencoAssegni::Then::HandBack, parent);
    std::optional<qint32> code;
    QObject::connect(&dialog, &frmNuovoElencoAssegni::listCreated, &dialog, [&code](qint32 made) { code = made; });
    dialog.exec();
    return code;
}
