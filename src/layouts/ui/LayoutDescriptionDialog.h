#pragma once

#include <QDialog>
#include <QList>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// A small dialog in which the user types a layout's description and confirms
// it or cancels; the new-layout and rename dialogs differ only in what
// confirming does. Both go on to the layout editor (OpenLayoutEditor), whose
// report they pass on.
class LayoutDescriptionDialog : public QDialog {
    Q_OBJECT
public:
    // The description the box starts with.
    void setDescription(const QString &description);

Q_SIGNALS:
    // The layout editor opened from here stored a layout of this description;
    // `isNew` when it wrote a new row.
    void layoutStored(const QString &description, bool isNew);

protected:
    // Builds the window with its caption and the text of its label.
    LayoutDescriptionDialog(const QString &objectName, const QString &labelName, const QString &title,
                            const QString &labelText, QWidget *parent);

    virtual void confirm() = 0;

    // The typed description, trimmed, and the keys of the layouts that have it
    // (letter case ignored). When it is empty, says so and puts the focus back
    // in the box; then, and after the message of a failed lookup, an empty optional.
    struct TypedDescription {
        QString description;
        QList<qint32> keys;
    };
    std::optional<TypedDescription> typedDescription();

    // Puts the focus back in the description box.
    void focusDescription();

private:
    QLabel *descriptionLabel_;
    QLineEdit *txtDescri;
    QPushButton *cmdConferma;
    QPushButton *cmdAnnulla;
};
