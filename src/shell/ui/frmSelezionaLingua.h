#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

// The language dialog. It has no cancel: it is left through OK, which stores
// the chosen language and says so.
class frmSelezionaLingua : public QDialog {
    Q_OBJECT
public:
    explicit frmSelezionaLingua(QWidget *parent = nullptr);

Q_SIGNALS:
    // The chosen language is in force (and stored, where the setting could be written).
    void languageChanged();

public Q_SLOTS:
    void reject() override; // Escape and the window's close do nothing

private:
    QRadioButton *optItaliano;
    QRadioButton *optInglese;
    QRadioButton *optFrancese;
    QRadioButton *optSpagnolo;
    QPushButton *cmdOK;

    void confirm();
};
