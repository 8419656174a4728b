#include "shell/ui/CentreWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

void CentreWindow(QWidget *window)
{
    window->ensurePolished();
    // A window that has set its own size keeps it; the others take the size of their contents.
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // A window taller or wider than the screen is made to fit, as far as its
    // contents allow: the frame a window manager adds is known once the window
    // is shown, and estimated (at least a title bar) before.
    const int titleBar =
        qMax(window->style()->pixelMetric(QStyle::PM_TitleBarHeight), window->fontMetrics().height() + 10);
    const QSize frame = (window->frameGeometry().size() - window->size()).expandedTo(QSize(8, titleBar + 4));
    const QSize room = area.size() - frame;
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));
    const QSize size = window->frameGeometry().size().expandedTo(window->size());
    // Centred, but never so that the frame still to come pushes it off the screen.
    const int x = area.left() + (area.width() - size.width()) / 2;
    const int y = area.top() + (area.height() - size.height()) / 2;
    const QSize whole = window->size() + frame;
    window->move(qMax(area.left(), qMin(x, area.right() + 1 - whole.width())),
                 qMax(area.top(), qMin(y, area.bottom() + 1 - whole.height())));
}
