#pragma once

#include "printing/PrintLayout.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

class PrintDevice;

// The main window's choices that a printing run reads once, when it starts.
struct CheckRunRequest {
    QString listCode;                  // txtElencoAssegni as typed
    QString layoutText;                // cmbModuloAssegno's text
    qint32 layoutKey = 0;              // the selected layout key
    QString firstSheetCount;           // txtPrimoFoglio as typed
    bool noHeaderOnFirstSheet = false; // chkPretestata
    bool printDate = false;            // chkStampaData
    // A reprint: only checks N to M of the list, in the order of the run, as
    // typed; both empty for the whole list.
    QString fromCheck;
    QString toCheck;
    // Checks the register shows as printed are printed again without asking.
    bool printAgain = false;
    // The number of the first check in the tray, as typed; empty: asked for
    // on a numbered layout, proposing the layout's next number.
    QString firstCheckNumber;
};

enum class RunOutcome {
    Printed,   // every check (or the mask) went out
    Cancelled, // the user cancelled the printer dialog or a new-sheet question
    Stopped,   // a message of the program stopped it
};

// Where the focus goes after the run (a refused input).
enum class RunFocus { None, ListCode, LayoutSelector, FirstSheetCount, FromCheck, ToCheck };

struct RunResult {
    RunOutcome outcome = RunOutcome::Printed;
    RunFocus focus = RunFocus::None;
    // Checks that did not print whole: a field or the sheet beyond the page,
    // an amount without words, or an amount no check can carry (not printed).
    int checksNotWhole = 0;
};

// "Stampa assegni": every check of the list on sheets of the layout. Asks for
// the printer through prompt(); reads the archive at AppState::databasePath.
// Every check that goes out is recorded in the register, a sheet at a time
// once the print system took it (a PDF's once the file is in place); checks
// the register shows as printed are printed again only at the user's word.
RunResult printChecks(const CheckRunRequest &request);

// The same run with nothing asked of the register and nothing recorded in
// it: only for measuring what the register adds to a run (bench/).
RunResult printChecksUnrecorded(const CheckRunRequest &request);

struct CheckPreview {
    RunResult result;
    QList<QImage> sheets; // one picture per sheet, at PreviewPrintDevice::Dpi
};

// "Anteprima assegni": the sheets the same run would print, drawn onto
// pictures; no printer is asked for and no new sheet is asked to be put in.
CheckPreview previewChecks(const CheckRunRequest &request);

// Which places of the sheet the mask fills.
enum class MaskChecks {
    First, // the first check only
    Sheet, // every check of the sheet, so that an error in the check height shows
};

// "Stampa maschera": placeholder runs in every field of the first check, or of
// every check of one sheet.
RunResult printMask(const QString &layoutText, qint32 layoutKey, MaskChecks checks = MaskChecks::First);

// The layout of a mask from the archive, or empty after the mask's message.
std::optional<PrintLayout> loadMaskLayout(qint32 layoutKey);

// The mask's run of "x" for every field, measured on the device at 10 points
// to the field's width (printed at the check's 8).
CheckTexts maskRuns(PrintDevice &device, const PrintLayout &layout);

// The runs of x at the check number's two places of a numbered layout, after maskRuns.
NumberTexts maskNumberRuns(PrintDevice &device, const PrintLayout &layout);

// How many checks of the sheet the mask fills, from the first.
qint32 maskPlaces(const PrintLayout &layout, MaskChecks checks);
