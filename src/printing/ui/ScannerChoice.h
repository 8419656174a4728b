#pragma once

#include <QString>
#include <optional>

class QComboBox;
class QLabel;

// The scanner a window takes its scan from. The scanners attached are looked
// for when first asked (a search can take a while, and most offices scan to
// a file) and listed in `list`, shown with its `label`. Returns the scanner
// to take the page from: empty after the message when none is attached, and
// when several are first listed, for the user to pick one and ask again.
std::optional<QString> chooseScanner(QLabel *label, QComboBox *list);
