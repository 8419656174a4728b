#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;
class QLineEdit;
class QPushButton;

// "Allineamento stampante": after the calibration page, where its cross fell
// on the paper of this printer, in tenths of a millimetre; the correction in
// force is shown. Confirming keeps it in the user's settings.
class frmAllineamentoStampante : public QDialog {
    Q_OBJECT
public:
    explicit frmAllineamentoStampante(const QString &printerName, QWidget *parent = nullptr);

Q_SIGNALS:
    // The measure was kept for the printer.
    void alignmentStored(const QString &printerName, const QPoint &tenths);

private:
    void confirm();

    QString printerName_;
    QLabel *lblStampante;
    QLabel *lblInUso;
    QLabel *lblOrizzontale;
    QLineEdit *txtOrizzontale;
    QLabel *lblVerticale;
    QLineEdit *txtVerticale;
    QPushButton *cmdConferma;
    QPushButton *cmdAnnulla;
};

// What the printer set-up shows of a printer's alignment: text 974 and the
// correction in millimetres, across and down.
QString alignmentInForceText(const QString &printerName);
