#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointF>

class QLabel;
class QLineEdit;
class QPushButton;

// "Allineamento stampante": after the calibration page, where its cross fell
// on the paper of this printer, in tenths of a millimetre; the correction in
// force is shown. Confirming keeps it in the user's settings. "Misura da
// scansione" measures it from a scan of the page instead and proposes it in
// the boxes, for the user to confirm.
class frmAllineamentoStampante : public QDialog {
    Q_OBJECT
public:
    // `marginsMm`: where the printer's printable area begins on the paper, as
    // the calibration page was printed.
    explicit frmAllineamentoStampante(const QString &printerName, const QPointF &marginsMm = {},
                                      QWidget *parent = nullptr);

Q_SIGNALS:
    // The measure was kept for the printer.
    void alignmentStored(const QString &printerName, const QPoint &tenths);

private:
    void confirm();
    void measureScan();

    QString printerName_;
    QPointF marginsMm_;
    QLabel *lblStampante;
    QLabel *lblInUso;
    QLabel *lblOrizzontale;
    QLineEdit *txtOrizzontale;
    QLabel *lblVerticale;
    QLineEdit *txtVerticale;
    QPushButton *cmdMisura;
    QLabel *lblMisura;
    QPushButton *cmdConferma;
    QPushButton *cmdAnnulla;
};

// What the printer set-up shows of a printer's alignment: text 974 and the
// correction in millimetres, across and down.
QString alignmentInForceText(const QString &printerName);
