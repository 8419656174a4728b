#pragma once

#include "support/Controls.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QWidget>
#include <functional>

// Moves the focus out of `from` to `to` as a user's Tab would, and lets the
// check of the box that was left run.
inline void leave(QWidget *from, QWidget *to)
{
    from->setFocus(Qt::OtherFocusReason);
    to->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

// Runs `action` in the next modal window of that object name, then closes it
// should a failed check have left it open, so that the test fails instead of
// waiting for its timeout. A window that closes only through its Esci button
// (the compilation window) is closed with it.
inline void actInDialog(const char *objectName, std::function<void(QWidget *)> action)
{
    whenDialogOpens(objectName, [action](QWidget *d) {
        action(d);
        if (!d->isVisible())
            return;
        if (auto *esci = d->findChild<QPushButton *>(QStringLiteral("cmdEsci")))
            esci->click();
        else
            static_cast<QDialog *>(d)->reject();
    });
}

inline void click(QWidget *window, const char *button)
{
    control<QPushButton>(window, button)->click();
}
