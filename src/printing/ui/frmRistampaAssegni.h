#pragma once

#include "printing/CheckRun.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Ristampa assegni": which checks of the list to print again (from N to M,
// in the order of the run) and how many free places the first sheet has.
class frmRistampaAssegni : public QDialog {
    Q_OBJECT
public:
    // Starts with the first-sheet count of the main window.
    explicit frmRistampaAssegni(const QString &firstSheetCount, QWidget *parent = nullptr);

    // The caller ran the reprint asked for: a refused box takes the focus and
    // the dialog stays; otherwise it closes.
    void runEnded(RunFocus focus);

Q_SIGNALS:
    // Print checks `from` to `to` as typed, the first sheet holding `firstSheetCount`.
    void reprintRequested(const QString &from, const QString &to, const QString &firstSheetCount);

private:
    QLabel *lblDalNumero;
    QLineEdit *txtDalNumero;
    QLabel *lblAlNumero;
    QLineEdit *txtAlNumero;
    QLabel *lblPrimoFoglio;
    QLineEdit *txtPrimoFoglio;
    QPushButton *cmdStampa;
    QPushButton *cmdAnnulla;
};
