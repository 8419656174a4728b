#pragma once

#include "support/Controls.h"

#include <QDialog>
#include <QPushButton>
#include <functional>

// Runs `action` in the next modal window of that object name, then closes it
// should a failed check have left it open, so that the test fails instead of
// waiting for its timeout. The compilation window closes only through Esci.
inline void actIn(const char *objectName, std::function<void(QWidget *)> action)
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
