/*
 * Asks for a description, copies a list under it and hands the code of the copy to the caller. The
 * constructor adds its own title, instructions and label to the heading of the base dialog, whose
 * box takes the description. confirm runs the copy, and its outcome decides whether the dialog
 * closes; the new code travels by listCopied, which OpenCopyList catches while exec is still
 * running.
 */
#include "lists/ui/frmCopiaElenco.h"

#include "lists/ListOperations.h"
#include "lists/ui/DescriptionBox.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

frmCopiaElenco::frmCopiaElenco(qint32 source, QWidget *parent)
    : ListDescriptionDialog("frmCopiaElenco", "txtDescri", parent)
    , source_(source)
{
    lblTitolo = headingLabel(Texts::get(Text::DuplicazioneElenco), "lblTitolo");
    Frame1_ = new QGroupBox(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    lblIstruzioni = new QLabel(Texts::get(Text::EsegueCopiaElenco), Frame1_);
    lblIstruzioni->setObjectName(QStringLiteral("lblIstruzioni"));
    lblIstruzioni->setWordWrap(true);
    (new QVBoxLayout(Frame1_))->addWidget(lblIstruzioni);
    lblDescri = new QLabel(Texts::get(Text::InserireDescrizioneDestinazione), this);
    lblDescri->setObjectName(QStringLiteral("lblDescri"));
    lblDescri->setBuddy(box_);
    heading()->addWidget(lblTitolo);
    heading()->addWidget(Frame1_);
    heading()->addSpacing(6);
    heading()->addWidget(lblDescri);
    setWindowTitle(Texts::get(Text::DuplicazioneElenco));
    finish();
}

void frmCopiaElenco::confirm()
{
    const ListOperations::Result copied = ListOperations::copyList(source_, box_->text());
    // Only Done goes on past the switch. A refused description or a failed copy leaves the dialog
    // open with the text as typed, while a source that is not found closes it as rejected.
    switch (copied.outcome) {
    case ListOperations::Outcome::Done: break;
    case ListOperations::Outcome::EmptyDescription:
    case ListOperations::Outcome::DescriptionUsed: box_->setFocus(); return;
    case ListOperations::Outcome::NotFound: reject(); return;
    case ListOperations::Outcome::Failed: return;
    }
    Q_EMIT listCopied(source_, copied.code);
    showMessage(Texts::get(Text::DuplicazioneEseguita), MsgTitle::Program, MsgIcon::None);
    accept();
}

std::optional<qint32> OpenCopyList(qint32 source, QWidget *parent)
{
    frmCopiaElenco dialog(source, parent);
    // Filled only by the signal, so a dialog closed without a copy gives an empty result.
    std::optional<qint32> copy;
    QObject::connect(&dialog, &frmCopiaElenco::listCopied, &dialog, [&copy](qint32, qint32 made) { copy = made; });
    dialog.exec();
    return copy;
}
