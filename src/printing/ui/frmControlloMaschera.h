#pragma once

#include "printing/CheckRun.h"
#include "printing/MaskScan.h"

#include <QDialog>
#include <QPointF>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTreeWidget;

// "Controllo della maschera": a scan of the layout's alignment mask, printed
// on plain paper, checked field by field. The drawing shows every run of x
// over the scan of the layout's sheet where it belongs and where it landed,
// those more than half a millimetre off in red; the list gives each field's
// offset across and down. The scan comes from a file, or from a scanner
// attached here.
class frmControlloMaschera : public QDialog {
    Q_OBJECT
public:
    // `marginsMm`: where the printable area of the printer that printed the
    // mask begins on the paper (none for a PDF file printed at its size).
    frmControlloMaschera(const QString &layoutText, qint32 layoutKey, MaskChecks checks, const QPointF &marginsMm,
                         QWidget *parent = nullptr);

    // Checks the mask from what a scan gave and shows it; a scan that shows
    // no mask gives its message and leaves the last check shown.
    void checkScan(const ScanAlignment::ScanResult &scan);

    // The last check shown, if any.
    const std::optional<MaskScan::Check> &shownCheck() const { return shown_; }

private:
    void openScan();
    void scanFromScanner();
    void showCheck(const MaskScan::Check &check);

    qint32 layoutKey_;
    MaskChecks checks_;
    QPointF marginsMm_;
    std::optional<MaskScan::Check> shown_;
    double shownPerMm_ = 1; // the drawing's pixels a millimetre, as shown
    QLabel *lblModello;
    QPushButton *cmdScansione;
    QPushButton *cmdScanner;
    QLabel *lblScanner;
    QComboBox *cmbScanner;
    QScrollArea *scrFoglio;
    QLabel *imgFoglio;
    QTreeWidget *lstCampi;
    QLabel *lblEsito;
    QPushButton *cmdChiudi;
};
