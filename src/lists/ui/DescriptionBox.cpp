/*
 * Keeps a wrapped text box to a single logical line of limited length. Each change of text,
 * whether typed, pasted or set through setText, reaches keepToOneLine through textChanged, which
 * rewrites the content only when it breaks the rule.
 */
#include "lists/ui/DescriptionBox.h"
#include "shell/TextRules.h"
#include "shell/ui/FontSizes.h"

#include <QKeyEvent>
#include <QSignalBlocker>

DescriptionBox::DescriptionBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setFixedHeight(fontMetrics().lineSpacing() * 3 + 12);
    setMinimumWidth(FontSizes::textWidth(this, 45));
    connect(this, &QPlainTextEdit::textChanged, this, &DescriptionBox::keepToOneLine);
}

void DescriptionBox::setText(const QString &text)
{
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

void DescriptionBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore(); // the dialog's default button takes it
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DescriptionBox::keepToOneLine()
{
    const QString typed = toPlainText();
    QString kept = typed;
    // Each break becomes one space, so caret positions stay valid; only the cut can shorten the
    // text. A caret at 104 in a text cut to 100 units moves to 100.
    kept.replace(QChar::ParagraphSeparator, u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    kept = TextRules::cutToCharacters(kept, MaxLength);
    if (kept == typed)
        return;
    // Rewriting the text once, with the caret where the typing stopped (or at the end).
    const int caret = std::min<int>(textCursor().position(), static_cast<int>(kept.size()));
    // Keeps setPlainText from emitting textChanged again and re-entering this method.
    const QSignalBlocker blocker(this);
    setPlainText(kept);
    QTextCursor cursor = textCursor();
    cursor.setPosition(caret);
    setTextCursor(cursor);
}
