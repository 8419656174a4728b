/*
 * Prepares the report of a list and sends it to a preview window or a printer. Both forms of
 * RunListReport start from ListReport::prepare and give false when it yields nothing; the form
 * with a destination finds the printer in force and hands over to the other one.
 */
#include "lists/ui/ListReportRun.h"

#include "lists/ListReport.h"
#include "shell/PrintDevice.h"
#include "shell/Prompt.h"
#include "shell/ui/CentreWindow.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

namespace {

// An open modal window comes first as parent, so that the preview opens over it and not behind it.
QWidget *dialogParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

bool previewListReport(const ListReport &report, const QString &title)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(title);
    QPrintPreviewDialog dialog(&printer, dialogParent());
    dialog.setObjectName(QStringLiteral("ListReportPreview"));
    dialog.setWindowTitle(title);
    // Big enough to read a page; the preview redraws on every change of its page set-up.
    if (const QScreen *screen = dialog.screen())
        dialog.resize(screen->availableGeometry().size() * 0.8);
    CentreWindow(&dialog);
    bool printed = true;
    // Runs at each redraw of the preview. print stands before the && so that pages are drawn even
    // after an earlier failure, while a failure stays recorded: false, then true, still gives
    // false.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        ListReport::useReportPaper(*target);
        printed = report.print(*target) && printed;
    });
    dialog.exec();
    return printed;
}

bool RunListReport(qint32 list, const QString &title, ReportDestination destination)
{
    if (destination == ReportDestination::Window) {
        const std::optional<ListReport> report = ListReport::prepare(list);
        return report && previewListReport(*report, title);
    }
    // The device is owned here and outlives the printing call below.
    const std::unique_ptr<PrintDevice> printer = prompt().printerInForce();
    if (!printer) {
        ListReport::showPrintFailure();
        return false;
    }
    return RunListReport(list, title, *printer);
}

bool RunListReport(qint32 list, const QString &title, PrintDevice &printer)
{
    const std::optional<ListReport> report = ListReport::prepare(list);
    if (!report)
        return false;
    // The print queue lists the job under the window's title.
    printer.setDocumentName(title);
    return report->printOn(printer);
}
