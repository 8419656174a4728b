#pragma once

#include <QDialog>

class EntryGridModel;
class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTableView;
class QTimer;

// The checks of one list: a grid of them in their order, and the fields in
// which one is added or changed. Opened modally by OpenCompilation; it closes
// only with Esci or Fine.
class frmCompilaElenco : public QDialog {
    Q_OBJECT
public:
    explicit frmCompilaElenco(QWidget *parent = nullptr);

    // Fills the window with the list's checks; false (after the message) when
    // there is no such list or it cannot be read.
    bool load(qint32 code);

    // What the window is doing: looking, or adding or changing a check.
    enum class Mode { Idle, Adding, Changing };

public Q_SLOTS:
    // The window closes only through Esci and Fine.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildWindow();
    void localise();
    void setMode(Mode mode, bool annullaStaysOn = false);
    void clearFields();
    // Shows the highlighted row in the fields, or empties them when none is.
    void followSelection();
    void showRow(int row);
    void proposeCity();
    void proposeDate();
    void checkDateOnLeaving();
    bool listIsFull();
    void fitColumns();

    void onAggiungi();
    void onModifica();
    void onConferma();
    void onAnnulla();
    void onElimina();
    void onStampa();
    void onEsci();
    // The list as the archive holds it now, after another desk's write.
    void refresh();

    qint32 code_ = 0;
    bool following_ = false;
    QTimer *refreshSoon_;
    Mode mode_ = Mode::Idle;
    int shownRow_ = -1;       // the grid row shown in the fields; -1 when none
    QList<int> columnFloors_; // the least width of each shown column

    EntryGridModel *model_;
    QMenuBar *menuBar_;
    QAction *mnuFile;
    QAction *mnuFileImposta;
    QAction *mnuFilefine;
    QAction *mnuManuale;
    QLabel *lblTitolo;
    QLabel *lblSottotitolo;
    QTableView *Grid1;
    QLabel *lblCitta;
    QLabel *lblData;
    QLabel *lblIntestazione;
    QLabel *lblImporto;
    QLabel *lblCausa;
    QLabel *lblFirma;
    QLineEdit *txtCitta;
    QLineEdit *txtData;
    QLineEdit *txtIntestazione;
    QLineEdit *txtImporto;
    QLineEdit *txtCausale;
    QLineEdit *txtFirma;
    QPushButton *cmdAggiungi;
    QPushButton *cmdModifica;
    QPushButton *cmdConferma;
    QPushButton *cmdAnnulla;
    QPushButton *cmdElimina;
    QPushButton *cmdStampa;
    QPushButton *cmdEsci;
};

// Shows the compilation window on the list modally and returns when it closes;
// when there is no such list, says so and shows nothing.
void OpenCompilation(qint32 code, QWidget *parent);
