#include "shell/ui/LeavingBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace {

int messagesShown = 0;

constexpr char LeaveOnly[] = "assegniLeaveOnly";

// Eats the mouse press being delivered now; gone once the current event is over,
// so no later click is ever lost.
class PendingPressDropper : public QObject {
public:
    PendingPressDropper()
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            qApp->removeEventFilter(this);
            deleteLater();
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: return true;
        default: return false;
        }
    }
};

} // namespace

namespace LeavingBox {

bool isLeave(const QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
        return false;
    // While the focus-out is delivered, the widget taking the focus already has it.
    const QWidget *next = QApplication::focusWidget();
    return !(next && next->property(LeaveOnly).toBool());
}

void markLeaveOnly(QWidget *button)
{
    button->setProperty(LeaveOnly, true);
}

void check(const QEvent *event, const std::function<void()> &check)
{
    const int before = messagesShown;
    check();
    const bool byMouse = static_cast<const QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
    if (byMouse && messagesShown != before)
        new PendingPressDropper;
}

void noteMessageShown()
{
    ++messagesShown;
}

} // namespace LeavingBox
