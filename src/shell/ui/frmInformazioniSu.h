#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About window: the maker, the version and the archive in use.
class frmInformazioniSu : public QDialog {
    Q_OBJECT
public:
    explicit frmInformazioniSu(QWidget *parent = nullptr);

    // The label's text, lines joined by line breaks.
    static QString aboutText();

private:
    QLabel *lblInformazioni;
    QPushButton *cmdOK;
};
