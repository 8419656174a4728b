#pragma once

#include <QString>

// A window's control given the object name the tests and the keyboard checks
// find it by, as it is made: `auto *box = named(new QLineEdit(this), "txtCodice")`.
template <typename T> T *named(T *object, const char *name)
{
    object->setObjectName(QString::fromUtf8(name));
    return object;
}
