#pragma once

#include "printing/ScanAlignment.h"

#include <QDialog>
#include <QPoint>
#include <QPointF>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Allineamento stampante": after the calibration page, where its cross fell
// on the paper of this printer, in tenths of a millimetre; the correction in
// force is shown. Confirming keeps it in the user's settings. "Misura da
// scansione" measures it from a scan of the page instead and proposes it in
// the boxes, for the user to confirm; "Misura dallo scanner" takes the scan
// from a scanner attached here.
class frmAllineamentoStampante : public QDialog {
    Q_OBJECT
public:
    // `marginsMm`: where the printer's printable area begins on the paper, as
    // the calibration page was printed (else at the paper's corner).
    frmAllineamentoStampante(const QString &printerName, const QPointF &marginsMm, QWidget *parent = nullptr);
    explicit frmAllineamentoStampante(const QString &printerName, QWidget *parent = nullptr)
        : frmAllineamentoStampante(printerName, QPointF(), parent)
    {}

Q_SIGNALS:
    // The measure was kept for the printer.
    void alignmentStored(const QString &printerName, const QPoint &tenths);

private:
    void confirm();
    void measureScan();
    void measureFromScanner();
    // Measures what `scan` gives and proposes the correction.
    void showMeasure(const std::function<ScanAlignment::ScanResult()> &scan);

    QString printerName_;
    QPointF marginsMm_;
    QLabel *lblStampante;
    QLabel *lblInUso;
    QLabel *lblOrizzontale;
    QLineEdit *txtOrizzontale;
    QLabel *lblVerticale;
    QLineEdit *txtVerticale;
    QPushButton *cmdMisura;
    QPushButton *cmdScanner;
    QLabel *lblScanner;
    QComboBox *cmbScanner;
    QLabel *lblMisura;
    QPushButton *cmdConferma;
    QPushButton *cmdAnnulla;
};

// What the printer set-up shows of a printer's alignment: Text::CorrezioneInUso and the
// correction in millimetres, across and down.
QString alignmentInForceText(const QString &printerName);
