#include "shell/ui/FontSizes.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace FontSizes {

int digitBoxWidth(const QLineEdit *box, int characters)
{
    const QFontMetrics metrics = box->fontMetrics();
    // A line box's own hint is seventeen x's wide; what it adds to them is its frame.
    const int frame = box->sizeHint().width() - 17 * metrics.horizontalAdvance(u'x');
    return (characters + 1) * metrics.horizontalAdvance(u'0') + frame;
}

int textWidth(const QWidget *widget, int characters)
{
    return characters * widget->fontMetrics().averageCharWidth();
}

int textHeight(const QWidget *widget, int lines)
{
    return lines * widget->fontMetrics().lineSpacing();
}

int buttonWidth(const QWidget *button)
{
    return 14 * button->fontMetrics().averageCharWidth();
}

} // namespace FontSizes
