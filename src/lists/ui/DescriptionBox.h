#pragma once

#include <QPlainTextEdit>

// A list's description as the catalogue dialogs take it: it wraps over several
// lines with a vertical scroll bar, yet stays one line of at most 100
// characters (what the archive keeps), typed or pasted. Tab moves on and Enter
// is left to the dialog's default button.
class DescriptionBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DescriptionBox(QWidget *parent = nullptr);

    static constexpr int MaxLength = 100;

    QString text() const { return toPlainText(); }
    void setText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void keepToOneLine();
};
