#include "app/ui/frmAssegni.h"

#include "printing/CheckRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

// The print commands of the main window.

namespace {

void focusAfterRun(frmAssegni &window, RunFocus focus)
{
    switch (focus) {
    case RunFocus::ListCode: window.txtElencoAssegni->setFocus(); break;
    case RunFocus::LayoutSelector: window.cmbModuloAssegno->setFocus(); break;
    case RunFocus::FirstSheetCount: window.txtPrimoFoglio->setFocus(); break;
    case RunFocus::None: break;
    }
}

} // namespace

void frmAssegni::onStampa()
{
    CheckRunRequest request;
    request.listCode = txtElencoAssegni->text();
    request.layoutText = cmbModuloAssegno->currentText();
    request.layoutKey = selectedLayoutKey();
    request.firstSheetCount = txtPrimoFoglio->text();
    request.noHeaderOnFirstSheet = chkPretestata->isChecked();
    request.printDate = chkStampaData->isChecked();
    focusAfterRun(*this, PrintChecks(request).focus);
}

void frmAssegni::onStampaMaschera()
{
    focusAfterRun(*this, PrintMask(cmbModuloAssegno->currentText(), selectedLayoutKey()).focus);
}
