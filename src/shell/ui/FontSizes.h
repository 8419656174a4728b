#pragma once

class QLineEdit;
class QWidget;

// Sizes from the font in use, so that a larger font or another language keeps
// every character in sight: a window never gives a control a width in pixels.
namespace FontSizes {

// A one-line box as wide as `characters` digits with room for one more, its
// frame and margins included.
int digitBoxWidth(const QLineEdit *box, int characters);
// `characters` average characters of the widget's font: a box for a path or
// an address, a window for text.
int textWidth(const QWidget *widget, int characters);
// `lines` lines of the widget's font.
int textHeight(const QWidget *widget, int lines);
// The least width of a button in a row or column of buttons, so that a short
// caption still makes a button as easily hit as its neighbours.
int buttonWidth(const QWidget *button);

} // namespace FontSizes
