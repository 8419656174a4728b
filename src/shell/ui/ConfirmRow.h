#pragma once

#include <QHBoxLayout>

class QPushButton;

// The row that closes a dialog: Conferma and Annulla at its right (texts 4
// and 5), named cmdConferma and cmdAnnulla. What else the row shows goes in
// front of them, at its left. The dialog connects the buttons and chooses its
// default one.
class ConfirmRow : public QHBoxLayout {
public:
    explicit ConfirmRow(QWidget *dialog);

    QPushButton *conferma() const { return conferma_; }
    QPushButton *annulla() const { return annulla_; }
    // The captions in the current language.
    void localise();

private:
    QPushButton *conferma_;
    QPushButton *annulla_;
};
