#pragma once

#include "support/Controls.h"

#include <QCoreApplication>
#include <QDialog>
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

// Runs `action` in the next modal dialog of that object name, then closes the
// dialog should a failed check have left it open, so that the test fails
// instead of waiting for its timeout.
inline void actInDialog(const char *objectName, std::function<void(QWidget *)> action)
{
    whenDialogOpens(objectName, [action](QWidget *d) {
        action(d);
        if (d->isVisible())
            static_cast<QDialog *>(d)->reject();
    });
}
