#pragma once

#include <QDialog>

class QAction;
class QLabel;
class QPushButton;

// The list report window: preview or print the report of one list, as often
// as the user likes, each run in the language in force at that moment.
class StmElencoAssegni : public QDialog {
    Q_OBJECT
public:
    explicit StmElencoAssegni(qint32 list, QWidget *parent = nullptr);

    qint32 list() const { return list_; }

private:
    void runReport(bool toPrinter);

    qint32 list_;
    QLabel *lblTitolo;
    QPushButton *cmdAnteprima;
    QPushButton *cmdStampa;
    QPushButton *cmdAnnulla;
    QAction *mnuFile;
    QAction *mnuFileImposta;
    QAction *mnuFileFine;
};

// Shows the report window for the list modally, centred.
void OpenListReport(qint32 list, QWidget *parent = nullptr);
