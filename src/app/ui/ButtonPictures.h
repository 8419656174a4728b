#pragma once

#include <QPixmap>

class QPushButton;

// The pictures on the main window's three print buttons.
namespace ButtonPictures {
QPixmap mask();   // a sheet with dotted field marks
QPixmap list();   // a sheet with rows
QPixmap checks(); // a printer with a check coming out

// Puts the picture over the left part of the button's face, where the blanks
// that start its caption leave room for it.
void place(QPushButton *button, const QPixmap &picture);
} // namespace ButtonPictures
