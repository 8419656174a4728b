#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace Controls {
// Stops the whole test run when the control is missing or of another kind.
QObject *require(const QObject *parent, const QString &name, const QMetaObject &type);
} // namespace Controls

template <typename T> T *control(const QObject *parent, const char *name)
{
    return static_cast<T *>(Controls::require(parent, QString::fromUtf8(name), T::staticMetaObject));
}

class QComboBox;
class QLineEdit;

// How many characters (an emoji counting one) the box keeps of a long paste,
// its text put back afterwards.
int charactersHeld(QLineEdit *box);

// Whether `w` is the control that has the focus in its window: the one that
// takes the keys whenever the window is active. Unlike hasFocus() it does not
// depend on the window being active at that moment, which a loaded machine
// may deliver late.
inline bool focusIn(const QWidget *w)
{
    return w->window()->focusWidget() == w;
}

// The texts of a list box's items, in order.
QStringList itemTexts(const QComboBox *box);

// The modal dialog that is open now (of this class name), or null.
QWidget *openDialog(const char *objectName);

// Runs `action` once the next modal dialog of that object name is open, then
// returns; `action` must close the dialog.
void whenDialogOpens(const char *objectName, std::function<void(QWidget *)> action);
