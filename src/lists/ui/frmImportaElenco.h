#pragma once

#include "lists/ImportFormat.h"
#include "lists/ImportRun.h"

#include <QDialog>
#include <array>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The import of a delimited text file into a check list: the file, the list
// (typed, looked up or made on the spot), the separator and the position of
// each field the file supplies, the file's first lines shown as they will be
// read. Conferma reads the file into the list with a progress bar and closes
// the window; a failure leaves it open, after its message.
class frmImportaElenco : public QDialog {
    Q_OBJECT
public:
    explicit frmImportaElenco(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildWindow();
    void browse();
    void lookUp();
    void newList();
    void confirm();
    void runImport(const ImportRun::Request &request);
    void leave(); // the current directory back, the window closed
    void checkPath();
    void checkList();
    void checkPosition(int field);
    // The separator, header tick and positions the file's first lines suggest.
    void proposeFromFile();
    // The file's first lines as the import will read them with the choices as they stand.
    void showPreview();
    // The run the window's choices ask for; empty optional while they name no separator.
    std::optional<ImportRun::Request> request() const;
    QChar separator() const;
    void setSeparator(QChar separator);
    QLineEdit *positionBox(ImportFormat::Field field) const { return positionBoxes_[static_cast<int>(field)]; }

    bool running_ = false;
    bool stopRequested_ = false;
    // The code that passed its check when the code box was last left; the
    // import writes to no other.
    QString acceptedList_;
    // The file the proposal was last made from: a path left again unchanged keeps the user's choices.
    QString proposedFor_;
    // While a proposal sets the choices, the preview waits for the last of them.
    bool proposing_ = false;

    QMenuBar *menuBar_;
    QAction *mnuFile;
    QAction *mnuFine;
    QAction *mnuManuale;
    QLabel *lblTitolo;
    QLabel *lblPercorso;
    QLineEdit *txtPercorso;
    QPushButton *cmdSfoglia;
    QLabel *lblElenco;
    QLineEdit *txtelenco;
    QPushButton *cmdHelp;
    QPushButton *cmdNuovoElenco;
    QGroupBox *fraSeparatore;
    QRadioButton *optVirgola;
    QRadioButton *optTab;
    QRadioButton *optPipe;
    QRadioButton *optAltro;
    QLineEdit *txtAltro;
    QCheckBox *chkVirgolette;
    QCheckBox *chkNomiColonne;
    QGroupBox *fraDati;
    std::array<QCheckBox *, ImportFormat::FieldCount> fieldChecks_{};
    std::array<QLineEdit *, ImportFormat::FieldCount> positionBoxes_{};
    QPushButton *cmdConferma;
    QPushButton *cmdAnnulla;
    QLabel *lblAnteprima;
    QTableWidget *grdAnteprima;
    QProgressBar *Gauge1;
    QLabel *lblStato;
};
