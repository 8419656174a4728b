#pragma once

#include <QDialog>
#include <functional>

class QPushButton;
class QRadioButton;

// The language dialog. It has no cancel: it is left through OK, which stores
// the chosen language and relocalises the main window.
class frmSelezionaLingua : public QDialog {
    Q_OBJECT
public:
    // `relocalise` is called after the new language is in force (may be empty).
    explicit frmSelezionaLingua(std::function<void()> relocalise, QWidget *parent = nullptr);

    QRadioButton *optItaliano;
    QRadioButton *optInglese;
    QRadioButton *optFrancese;
    QRadioButton *optSpagnolo;
    QPushButton *cmdOK;

public Q_SLOTS:
    void reject() override; // Escape and the window's close do nothing

private:
    void confirm();
    std::function<void()> relocalise_;
};
