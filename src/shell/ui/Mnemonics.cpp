#include "shell/ui/Mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace {

struct Caption {
    QString text;
    std::function<void(const QString &)> set;
};

// The position of the letter a caption's '&' marks, or -1.
qsizetype markedLetter(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return i + 1;
        ++i; // "&&" is an ampersand shown as it is
    }
    return -1;
}

QChar key(QChar c)
{
    return c.toCaseFolded();
}

// The letters a caption could take, best first: the first letters of its
// words, then its other letters and digits, plain letters before accented
// ones (easier to type on every keyboard). A caption of signs alone ("?")
// may take a sign.
QList<qsizetype> candidates(const QString &text)
{
    QList<qsizetype> initials, others, accented;
    for (qsizetype i = 0; i < text.size(); ++i) { // a caption's few characters
        const QChar c = text[i];
        if (!c.isLetterOrNumber())
            continue;
        const bool initial = i == 0 || !text[i - 1].isLetterOrNumber();
        (c.unicode() >= 0x80 ? accented : initial ? initials : others).append(i);
    }
    QList<qsizetype> all = initials + others + accented;
    if (all.isEmpty())
        for (qsizetype i = 0; i < text.size(); ++i)
            if (!text[i].isSpace() && text[i] != u'&')
                all.append(i);
    return all;
}

// One group of captions pressed together. A matching of captions to letters
// (Kuhn's augmenting paths): a caption whose letters are all taken may move
// another caption to one of its other letters. Captions and letters are a few
// dozen, so the cost is small whatever the path.
void assignGroup(QList<Caption> captions)
{
    QHash<QChar, int> owner; // letter -> caption
    QList<QList<qsizetype>> choices(captions.size());
    QList<qsizetype> chosen(captions.size(), -1);
    QList<int> open;
    for (int i = 0; i < captions.size(); ++i) {
        if (captions[i].text.isEmpty())
            continue;
        const qsizetype marked = markedLetter(captions[i].text);
        if (marked >= 0 && !owner.contains(key(captions[i].text[marked]))) {
            owner.insert(key(captions[i].text[marked]), -1 - i); // fixed: never moved
            continue;
        }
        if (marked >= 0) // its letter is another fixed caption's: it gets a free one
            captions[i].text.remove(marked - 1, 1);
        choices[i] = candidates(captions[i].text);
        open.append(i);
    }
    std::stable_sort(open.begin(), open.end(), [&](int a, int b) { return choices[a].size() < choices[b].size(); });

    // A free letter is taken at once; only when none is left does a caption
    // ask another to move (the best letters stay where they went first).
    QSet<QChar> visited;
    std::function<bool(int)> place = [&](int i) {
        for (qsizetype pos : choices[i]) {
            const QChar k = key(captions[i].text[pos]);
            if (!owner.contains(k)) {
                owner.insert(k, i);
                chosen[i] = pos;
                return true;
            }
        }
        for (qsizetype pos : choices[i]) {
            const QChar k = key(captions[i].text[pos]);
            const int holder = owner.value(k);
            if (visited.contains(k) || holder < 0)
                continue;
            visited.insert(k);
            if (place(holder)) {
                owner.insert(k, i);
                chosen[i] = pos;
                return true;
            }
        }
        return false;
    };
    for (int i : open) {
        visited.clear();
        place(i);
    }
    for (int i : open) {
        if (chosen[i] < 0)
            continue;
        QString text = captions[i].text;
        text.insert(chosen[i], u'&');
        captions[i].set(text);
    }
}

Caption caption(QAction *a)
{
    return {a->text(), [a](const QString &t) { a->setText(t); }};
}

void assignMenu(QMenu *menu)
{
    QList<Caption> entries;
    const QList<QAction *> actions = menu->actions();
    for (QAction *a : actions) {
        if (a->isSeparator())
            continue;
        entries.append(caption(a));
        if (a->menu())
            assignMenu(a->menu());
    }
    assignGroup(entries);
}

// Enter on a focused button presses it, as Space does, in a main window as in
// a dialog: Qt leaves it to a dialog's default button, or to nothing, when the
// button is not one of the dialog's auto-default ones. Held down, it presses
// once: an office's Enter must not store a check twice.
class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QPushButton *>(watched);
        if (!button || !button->isEnabled())
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

void pressWithEnter(QWidget *window, const QList<QAbstractButton *> &buttons)
{
    const QString name = QStringLiteral("assegniEnterPresses");
    auto *filter = window->findChild<EnterPresses *>(name, Qt::FindDirectChildrenOnly);
    if (!filter) {
        filter = new EnterPresses(window);
        filter->setObjectName(name);
    }
    // Installing it again on a button is harmless: Qt keeps one of each filter.
    for (QAbstractButton *b : buttons)
        if (b->window() == window && qobject_cast<QPushButton *>(b))
            b->installEventFilter(filter);
}

} // namespace

namespace Mnemonics {

void assign(QWidget *window)
{
    QList<Caption> top;
    // Buttons of this window only, not of the windows it owns.
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons)
        if (b->window() == window && !b->objectName().startsWith(QStringLiteral("qt_")))
            top.append({b->text(), [b](const QString &t) { b->setText(t); }});
    const QList<QMenuBar *> bars = window->findChildren<QMenuBar *>();
    for (QMenuBar *bar : bars) {
        if (bar->window() != window)
            continue;
        const QList<QAction *> actions = bar->actions();
        for (QAction *a : actions) {
            top.append(caption(a));
            if (a->menu())
                assignMenu(a->menu());
        }
    }
    assignGroup(top);
    pressWithEnter(window, buttons);
}

} // namespace Mnemonics
