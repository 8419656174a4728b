/*
 * Collects the places in a window where a mnemonic is lacking or used twice. keyboardFaults puts
 * the window's own buttons and its menu bar titles in one group, while checkMenu makes a group of
 * each menu and descends into submenus. checkGroup judges a group by itself, so the same letter
 * may recur in different menus. The faults go to one shared list, those of a submenu ahead of
 * those of the menu holding it.
 */
#include "support/Keyboard.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {

struct Entry {
    QString name;
    QString text;
    bool hasShortcut = false;
};

QString nameOf(const QObject *o, const QString &text)
{
    return o->objectName().isEmpty() ? text : o->objectName();
}

void checkGroup(const QString &where, const QList<Entry> &entries, QStringList &faults)
{
    QStringList seen;
    for (const Entry &e : entries) {
        const QKeySequence key = QKeySequence::mnemonic(e.text);
        if (key.isEmpty()) {
            if (!e.hasShortcut)
                faults.append(where + QStringLiteral(": no mnemonic on ") + e.name + QStringLiteral(" \"") + e.text +
                              u'"');
            continue;
        }
        const QString k = key.toString();
        // The first holder of a key passes and later ones are reported: with "&File" and "&Find"
        // both giving Alt+F, the fault names the second.
        if (seen.contains(k))
            faults.append(where + QStringLiteral(": ") + k + QStringLiteral(" twice, again on ") + e.name);
        seen.append(k);
    }
}

Entry entryOf(const QAction *a)
{
    return {nameOf(a, a->text()), a->text(), !a->shortcut().isEmpty()};
}

void checkMenu(const QMenu *menu, QStringList &faults)
{
    QList<Entry> entries;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *a : actions) {
        if (a->isSeparator())
            continue;
        entries.append(entryOf(a));
        if (a->menu())
            checkMenu(a->menu(), faults);
    }
    checkGroup(QStringLiteral("menu ") + withoutMnemonic(menu->title()), entries, faults);
}

} // namespace

QString withoutMnemonic(const QString &caption)
{
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The character after the mark is kept whatever it is: "&File" gives "File", "A && B"
        // gives "A & B", and a lone mark at the very end stays.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        plain.append(caption[i]);
    }
    return plain;
}

QStringList keyboardFaults(const QWidget *window)
{
    QStringList faults;
    QList<Entry> top;
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    // findChildren also reaches into child dialogs, whose buttons belong to another window and so
    // are left out.
    for (const QAbstractButton *b : buttons)
        if (b->window() == window && !b->text().isEmpty())
            top.append({nameOf(b, b->text()), b->text(), false});
    const QList<QMenuBar *> bars = window->findChildren<QMenuBar *>();
    for (const QMenuBar *bar : bars) {
        const QList<QAction *> actions = bar->actions();
        for (const QAction *a : actions) {
            top.append(entryOf(a));
            if (a->menu())
                checkMenu(a->menu(), faults);
        }
    }
    checkGroup(window->objectName(), top, faults);
    return faults;
}
