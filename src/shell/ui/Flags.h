#pragma once

#include <QPixmap>

// The small flag pictures of the language dialog.
namespace Flags {
enum class Country { Italy, UnitedKingdom, France, Spain };
QPixmap picture(Country country, const QSize &size);
} // namespace Flags
