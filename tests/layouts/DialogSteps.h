#pragma once

#include "support/Controls.h"

#include <QDialog>
#include <functional>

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
