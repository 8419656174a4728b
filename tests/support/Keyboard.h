#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A caption as the user reads it: its mnemonic mark taken out.
QString withoutMnemonic(const QString &caption);

// What a keyboard cannot reach in a window: buttons and menu entries without
// a mnemonic (or, for an entry, a shortcut), and mnemonics used twice where
// they are pressed together (the buttons with the menu bar's titles; each
// menu's entries). Empty when every one is reachable.
QStringList keyboardFaults(const QWidget *window);
