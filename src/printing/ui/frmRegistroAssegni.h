#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class RegisterModel;

// "Registro assegni": the checks that went out, filtered by list, days of
// printing, check number, payee and state; a printed row can be voided and
// the rows shown printed, previewed or exported to a CSV file.
class frmRegistroAssegni : public QDialog {
    Q_OBJECT
public:
    explicit frmRegistroAssegni(QWidget *parent = nullptr);

    // Reads the register afresh with the filter as typed (after another
    // desk's writes, too); false after the message when a box is refused or
    // the archive cannot be read.
    bool refresh();

private:
    void voidSelected();
    void exportShown();
    // The report of the rows shown, on a printer chosen in the print dialog
    // or in the print preview.
    void printShown();
    void previewShown();
    // The rows of the filter last applied, read again after a desk's write.
    void followRegister();

    QLabel *lblElenco;
    QLineEdit *txtElenco;
    QLabel *lblDallaData;
    QLineEdit *txtDallaData;
    QLabel *lblAllaData;
    QLineEdit *txtAllaData;
    QLabel *lblNumero;
    QLineEdit *txtNumero;
    QLabel *lblIntestazione;
    QLineEdit *txtIntestazione;
    QLabel *lblStato;
    QComboBox *cmbStato;
    QTimer *followSoon_;
    QPushButton *cmdCerca;
    QTableView *grdRegistro;
    QPushButton *cmdAnnullaAssegno;
    QPushButton *cmdStampa;
    QPushButton *cmdAnteprima;
    QPushButton *cmdEsporta;
    QPushButton *cmdEsci;
    RegisterModel *model_;
};
