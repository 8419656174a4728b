/*
 * Makes both buttons as children of the dialog, and a stretch added ahead of them takes the spare
 * width and holds them right.
 */
#include "shell/ui/ConfirmRow.h"

#include "shell/Texts.h"
#include "shell/ui/Named.h"

#include <QPushButton>

ConfirmRow::ConfirmRow(QWidget *dialog)
    : conferma_(named(new QPushButton(dialog), "cmdConferma"))
    , annulla_(named(new QPushButton(dialog), "cmdAnnulla"))
{
    addStretch();
    addWidget(conferma_);
    addWidget(annulla_);
    localise();
}

void ConfirmRow::localise()
{
    conferma_->setText(Texts::get(4));
    annulla_->setText(Texts::get(5));
}
