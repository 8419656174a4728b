#pragma once

#include <QDialog>

class DescriptionBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ConfirmRow;

// What the three list catalogue dialogs share: a description box, Conferma
// (the default button) and Annulla, centred on the screen.
class ListDescriptionDialog : public QDialog {
    Q_OBJECT
protected:
    ListDescriptionDialog(const char *objectName, const char *boxName, QWidget *parent);

    // The place above the description box for the dialog's own labels.
    QVBoxLayout *heading() const { return heading_; }
    // A label in the dialog's heading type.
    QLabel *headingLabel(const QString &text, const char *name);
    // Sets the button captions and centres the dialog, once it is complete.
    void finish();

    virtual void confirm() = 0;

    DescriptionBox *box_;
    QPushButton *cmdConferma_;
    QPushButton *cmdAnnulla_;

private:
    QVBoxLayout *heading_;
    ConfirmRow *buttons_;
};
