#pragma once

#include <QIcon>

// The pictures on the main window's three print buttons.
namespace ButtonPictures {
QIcon mask();   // a sheet with dotted field marks
QIcon list();   // a sheet with rows
QIcon checks(); // a printer with a check coming out
} // namespace ButtonPictures
