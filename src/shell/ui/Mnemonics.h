#pragma once

class QWidget;

// Alt+letter for every button and menu entry of a window, in whatever language
// its captions are. Letters are unique where they are pressed together: the
// window's buttons with the titles of its menu bar, and the entries of each
// menu. A caption that already carries one ("&File") keeps it; the others get
// the first free letter, a word's first letter before the rest, the one with
// the fewest choices served first. Enter on a focused button presses it, in
// every window. Call after every change of the captions.
namespace Mnemonics {

void assign(QWidget *window);

} // namespace Mnemonics
