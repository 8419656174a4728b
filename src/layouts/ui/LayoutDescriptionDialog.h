#pragma once

#include <QDialog>
#include <QList>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class frmAssegni;

// A small dialog in which the user types a layout's description and confirms
// it or cancels; the new-layout and rename dialogs differ only in what
// confirming does.
class LayoutDescriptionDialog : public QDialog {
    Q_OBJECT
public:
    QLabel *descriptionLabel;
    QLineEdit *txtDescri;
    QPushButton *cmdConferma;
    QPushButton *cmdAnnulla;

protected:
    // Builds the window with its caption and the text of its label.
    LayoutDescriptionDialog(const QString &objectName, const QString &labelName, const QString &title,
                            const QString &labelText, frmAssegni *mainWindow, QWidget *parent);

    virtual void confirm() = 0;

    // The typed description, trimmed; when it is empty, says so, puts the focus
    // back in the box and gives an empty optional.
    std::optional<QString> typedDescription();

    frmAssegni *mainWindow_;
};
