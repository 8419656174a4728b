/*
 * Turns the choices in the main window's boxes into check, preview, reprint, mask and alignment
 * jobs and hands them to the printing functions. Check runs start from the request that runRequest
 * gathers, and the focus a run gives back goes through focusAfterRun to the box it names. Windows
 * live on the stack and run through exec, so a handler waits until its window closes. Alignment
 * and mask control ask for a device first, because they need the printer's margins, and end
 * quietly when none is chosen.
 */
#include "app/ui/frmAssegni.h"

#include "printing/CheckRun.h"
#include "printing/PrinterAlignment.h"
#include "printing/ui/PrinterPrintDevice.h"
#include "printing/ui/frmAllineamentoStampante.h"
#include "printing/ui/frmAnteprimaAssegni.h"
#include "printing/ui/frmControlloMaschera.h"
#include "printing/ui/frmRegistroAssegni.h"
#include "printing/ui/frmRistampaAssegni.h"
#include "shell/PrintDevice.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <memory>

// The print commands of the main window.

using namespace Qt::StringLiterals;

namespace {

void focusAfterRun(RunFocus focus, QWidget *listCode, QWidget *layoutSelector, QWidget *firstSheetCount)
{
    switch (focus) {
    case RunFocus::ListCode: listCode->setFocus(); break;
    case RunFocus::LayoutSelector: layoutSelector->setFocus(); break;
    case RunFocus::FirstSheetCount: firstSheetCount->setFocus(); break;
    // The two check-number cases name no box among the three passed in; onRistampa hands the same
    // value on to its dialog.
    case RunFocus::FromCheck:
    case RunFocus::ToCheck:
    case RunFocus::None: break;
    }
}

} // namespace

CheckRunRequest frmAssegni::runRequest() const
{
    // The check range stays as the request's own defaults leave it; onRistampa fills it in
    // afterwards.
    CheckRunRequest request;
    request.listCode = txtElencoAssegni->text();
    request.layoutText = cmbModuloAssegno->currentText();
    request.layoutKey = selectedLayoutKey();
    request.firstSheetCount = txtPrimoFoglio->text();
    request.noHeaderOnFirstSheet = chkPretestata->isChecked();
    request.printDate = chkStampaData->isChecked();
    return request;
}

void frmAssegni::onStampa()
{
    focusAfterRun(printChecks(runRequest()).focus, txtElencoAssegni, cmbModuloAssegno, txtPrimoFoglio);
}

void frmAssegni::onAnteprima()
{
    // The choices are read once: what is printed from the preview is what it shows.
    const CheckRunRequest request = runRequest();
    const CheckPreview preview = previewChecks(request);
    if (preview.result.outcome != RunOutcome::Printed) {
        focusAfterRun(preview.result.focus, txtElencoAssegni, cmbModuloAssegno, txtPrimoFoglio);
        return;
    }
    frmAnteprimaAssegni window(preview.sheets, this);
    // The signal just sets this flag, so the run starts after exec has returned, and once even if
    // the signal came twice.
    bool print = false;
    connect(&window, &frmAnteprimaAssegni::printRequested, this, [&print] { print = true; });
    window.exec();
    if (print)
        focusAfterRun(printChecks(request).focus, txtElencoAssegni, cmbModuloAssegno, txtPrimoFoglio);
}

void frmAssegni::onRistampa()
{
    frmRistampaAssegni dialog(txtPrimoFoglio->text(), this);
    // Runs while exec below is still going, so the captured dialog is alive and several reprints
    // can follow one another. The request is built afresh each time, then the dialog's range and
    // first sheet count replace the main window's.
    connect(&dialog, &frmRistampaAssegni::reprintRequested, this,
            [this, &dialog](const QString &from, const QString &to, const QString &firstSheetCount) {
                CheckRunRequest request = runRequest();
                request.fromCheck = from;
                request.toCheck = to;
                request.firstSheetCount = firstSheetCount;
                const RunResult result = printChecks(request);
                focusAfterRun(result.focus, txtElencoAssegni, cmbModuloAssegno, txtPrimoFoglio);
                dialog.runEnded(result.focus);
            });
    dialog.exec();
}

void frmAssegni::onRegistro()
{
    frmRegistroAssegni window(this);
    window.exec();
}

void frmAssegni::onStampaMaschera()
{
    const MaskChecks checks = chkMascheraTutti->isChecked() ? MaskChecks::Sheet : MaskChecks::First;
    focusAfterRun(printMask(cmbModuloAssegno->currentText(), selectedLayoutKey(), checks).focus, txtElencoAssegni,
                  cmbModuloAssegno, txtPrimoFoglio);
}

void frmAssegni::onAllineamentoStampante()
{
    const std::unique_ptr<PrintDevice> device = prompt().choosePrinter();
    if (!device)
        return;
    // A PDF file is always where it should be: only paper is aligned.
    auto *printer = dynamic_cast<PrinterPrintDevice *>(device.get());
    if (!printer) {
        showMessage(Texts::get(Text::AllineamentoSoloStampanti), MsgTitle::Program, MsgIcon::Exclamation);
        return;
    }
    device->setDocumentName(u"Assegni - "_s + Texts::get(Text::AllineamentoStampante));
    bool printed = false;
    {
        // The braces end the busy pointer before a message or the dialog appears.
        BusyPointer busy;
        printed = PrinterAlignment::printCalibrationPage(*printer, printer->marginsMm(),
                                                         Texts::get(Text::AllineamentoStampante));
        device->finish();
        // Read after finish, so a failure while the job is being closed counts too; finish is
        // called even when the page did not print.
        printed = printed && !device->failed();
    }
    if (!printed) {
        showMessage(Texts::get(Text::ErroreAccessoDati), MsgTitle::None, MsgIcon::Exclamation);
        return;
    }
    frmAllineamentoStampante dialog(printer->printerName(), printer->marginsMm(), this);
    dialog.exec();
}

void frmAssegni::onControlloMaschera()
{
    // A name of blanks counts as none, and this is settled before a printer is asked for.
    if (cmbModuloAssegno->currentText().trimmed().isEmpty()) {
        showMessage(Texts::get(Text::IndicareModelloAssegno), MsgTitle::Program, MsgIcon::Exclamation);
        cmbModuloAssegno->setFocus();
        return;
    }
    // The printer the mask came out of: its printable area is where the
    // layout's positions begin on the paper (a PDF's at its corner).
    const std::unique_ptr<PrintDevice> device = prompt().choosePrinter();
    if (!device)
        return;
    const auto *printer = dynamic_cast<PrinterPrintDevice *>(device.get());
    // Without a printer the margins are (0, 0), so positions count from the paper's corner.
    const QPointF margins = printer ? printer->marginsMm() : QPointF();
    // Chosen by the same box as in onStampaMaschera: the box must stand as it did when the mask
    // was printed, or the two differ.
    const MaskChecks checks = chkMascheraTutti->isChecked() ? MaskChecks::Sheet : MaskChecks::First;
    frmControlloMaschera window(cmbModuloAssegno->currentText(), selectedLayoutKey(), checks, margins, this);
    window.exec();
}
