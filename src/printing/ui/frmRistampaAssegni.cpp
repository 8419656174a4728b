/*
 * Builds a dialog of three number boxes and hands their raw text to whoever is connected to
 * reprintRequested; it neither checks the numbers nor prints. The print button emits the signal
 * without closing the dialog, so the boxes keep what was typed while the run is tried. The
 * receiver then calls runEnded(), which puts the focus back on a refused box or closes the dialog
 * as accepted.
 */
#include "printing/ui/frmRistampaAssegni.h"

#include "shell/Texts.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/FontSizes.h"
#include "shell/ui/Mnemonics.h"
#include "shell/ui/Named.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmRistampaAssegni::frmRistampaAssegni(const QString &firstSheetCount, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRistampaAssegni"));
    setWindowTitle(Texts::get(Text::RistampaAssegni));
    lblDalNumero = named(new QLabel(Texts::get(Text::DallAssegnoN), this), "lblDalNumero");
    txtDalNumero = named(new QLineEdit(this), "txtDalNumero");
    lblAlNumero = named(new QLabel(Texts::get(Text::AllAssegnoN), this), "lblAlNumero");
    txtAlNumero = named(new QLineEdit(this), "txtAlNumero");
    lblPrimoFoglio = named(new QLabel(Texts::get(Text::NumeroAssegniPrimoModulo), this), "lblPrimoFoglio");
    txtPrimoFoglio = named(new QLineEdit(firstSheetCount, this), "txtPrimoFoglio");
    // Five characters hold numbers up to 99999, and a longer firstSheetCount is cut to that length
    // here. No validator is set, so letters and blanks reach the signal as typed.
    for (QLineEdit *box : {txtDalNumero, txtAlNumero, txtPrimoFoglio}) {
        box->setMaxLength(5);
        box->setFixedWidth(FontSizes::digitBoxWidth(box, 5));
    }
    lblDalNumero->setBuddy(txtDalNumero);
    lblAlNumero->setBuddy(txtAlNumero);
    lblPrimoFoglio->setBuddy(txtPrimoFoglio);
    cmdStampa = named(new QPushButton(Texts::get(Text::PulsanteStampaAssegni), this), "cmdStampa");
    cmdAnnulla = named(new QPushButton(Texts::get(Text::Annulla), this), "cmdAnnulla");
    // Enter pressed in one of the boxes therefore asks for the reprint.
    cmdStampa->setDefault(true);

    auto *boxes = new QGridLayout;
    boxes->addWidget(lblDalNumero, 0, 0);
    boxes->addWidget(txtDalNumero, 0, 1);
    boxes->addWidget(lblAlNumero, 1, 0);
    boxes->addWidget(txtAlNumero, 1, 1);
    boxes->addWidget(lblPrimoFoglio, 2, 0);
    boxes->addWidget(txtPrimoFoglio, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdStampa);
    buttons->addWidget(cmdAnnulla);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(boxes);
    outer->addSpacing(8);
    outer->addLayout(buttons);

    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdStampa, &QPushButton::clicked, this,
            [this] { Q_EMIT reprintRequested(txtDalNumero->text(), txtAlNumero->text(), txtPrimoFoglio->text()); });
    setTabOrder(txtDalNumero, txtAlNumero);
    setTabOrder(txtAlNumero, txtPrimoFoglio);
    setTabOrder(txtPrimoFoglio, cmdStampa);
    setTabOrder(cmdStampa, cmdAnnulla);
    txtDalNumero->setFocus();
    Mnemonics::assign(this);
    CentreWindow(this);
}

void frmRistampaAssegni::runEnded(RunFocus focus)
{
    switch (focus) {
    case RunFocus::FromCheck: txtDalNumero->setFocus(); return;
    case RunFocus::ToCheck: txtAlNumero->setFocus(); return;
    case RunFocus::FirstSheetCount: txtPrimoFoglio->setFocus(); return;
    // A refusal over the list code or the layout has no box here to correct it in, so it closes
    // the dialog just as a run with nothing to refuse does.
    case RunFocus::None:
    case RunFocus::ListCode:
    case RunFocus::LayoutSelector: break;
    }
    accept();
}
