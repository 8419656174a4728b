#include "app/ui/frmAssegni.h"

#include "printing/CheckRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

// The print commands of the main window.

namespace {

void focusAfterRun(RunFocus focus, QWidget *listCode, QWidget *layoutSelector, QWidget *firstSheetCount)
{
    switch (focus) {
    case RunFocus::ListCode: listCode->setFocus(); break;
    case RunFocus::LayoutSelector: layoutSelector->setFocus(); break;
    case RunFocus::FirstSheetCount: firstSheetCount->setFocus(); break;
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
    focusAfterRun(PrintChecks(request).focus, txtElencoAssegni, cmbModuloAssegno, txtPrimoFoglio);
}

void frmAssegni::onStampaMaschera()
{
    focusAfterRun(PrintMask(cmbModuloAssegno->currentText(), selectedLayoutKey()).focus, txtElencoAssegni,
                  cmbModuloAssegno, txtPrimoFoglio);
}
