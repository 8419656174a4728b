#pragma once

#include <QString>
#include <QtGlobal>

class ListReport;
class PrintDevice;

// Where RunListReport sends the report (the report engine's own numbers).
enum class ReportDestination {
    Window = 0,  // Qt's print preview, titled with the given text; the user may print from it
    Printer = 1, // the printer in force, without a dialog
};

// The report of list `list` from the archive in use, in the language in force,
// laid out by that language's report template. `title` names the preview
// window. The busy pointer shows while the report is prepared. When the
// template is missing, cannot be read or understood, or the report cannot be
// printed, it shows Text::ErroreStampaReportMancante (title MsgTitle::Main, stop icon) and gives false. A list
// with no checks (or no list of that code) is a report that says so, not a
// failure.
bool RunListReport(qint32 list, const QString &title, ReportDestination destination);

// The same on the printer a print dialog has just chosen (what
// prompt().choosePrinter() gave): the list compilation window's Stampa.
bool RunListReport(qint32 list, const QString &title, PrintDevice &printer);

// A report already prepared, in Qt's print preview titled `title` (the user
// may print from it); false after Text::ErroreStampaReportMancante when a page could not be drawn.
bool previewListReport(const ListReport &report, const QString &title);
