/*
 * Checks when moving the focus out of a box counts as leaving it, and what happens to the mouse
 * click that caused the move. Focus events are built by hand and given to LeavingBox::isLeave or
 * LeavingBox::check, and a mouse press is then sent to a real button. Whether the button is down
 * afterwards tells if the press got through. A check that showed a message must swallow that
 * press, while one that stayed silent must let it pass.
 */
#include "app/ui/GuiPrompt.h"
#include "shell/ui/LeavingBox.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// Sends the press with no release, so isDown() stays true if the button received it. sendEvent
// delivers at once, before the event loop gets a turn.
void pressOn(QPushButton &button)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &press);
}

} // namespace

class TestLeavingBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyTheUsersMovesCount_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("leave");
        QTest::newRow("tab") << int(Qt::TabFocusReason) << true;
        QTest::newRow("click") << int(Qt::MouseFocusReason) << true;
        // OtherFocusReason is what setFocus() passes by default, so a move made by the program
        // counts as leaving too.
        QTest::newRow("program") << int(Qt::OtherFocusReason) << true;
        // With these last three reasons the focus goes to another window, a popup or the menu bar,
        // and they must not count as leaving.
        QTest::newRow("message box") << int(Qt::ActiveWindowFocusReason) << false;
        QTest::newRow("popup") << int(Qt::PopupFocusReason) << false;
        QTest::newRow("menu bar") << int(Qt::MenuBarFocusReason) << false;
    }
    void onlyTheUsersMovesCount()
    {
        QFETCH(int, reason);
        QFETCH(bool, leave);
        const QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
        QCOMPARE(LeavingBox::isLeave(&out), leave);
        // The reason alone is not enough: a FocusIn with the same reason must be refused.
        QFocusEvent in(QEvent::FocusIn, Qt::FocusReason(reason));
        QVERIFY(!LeavingBox::isLeave(&in));
    }

    // A click answered by a message does not also press the button it was on.
    void aClickAnsweredByAMessageIsDropped()
    {
        GuiPrompt prompt;
        QPushButton button(QStringLiteral("Stampa"));
        button.show();
        const QFocusEvent byMouse(QEvent::FocusOut, Qt::MouseFocusReason);
        // Set before the check, because the message waits for its answer. The timer fires while
        // the box is open and presses Ok; without it the test would hang there.
        QTimer::singleShot(0, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            box->button(QMessageBox::Ok)->click();
        });
        LeavingBox::check(&byMouse,
                          [&] { prompt.message(QStringLiteral("!"), QString(), MsgIcon::None, MsgButtons::Ok); });
        pressOn(button);
        QVERIFY(!button.isDown());

        // Once the event is over, clicks reach the button again.
        QCoreApplication::processEvents();
        pressOn(button);
        QVERIFY(button.isDown());
    }

    void aCheckWithoutMessageKeepsTheClick()
    {
        QPushButton button(QStringLiteral("Stampa"));
        button.show();
        const QFocusEvent byMouse(QEvent::FocusOut, Qt::MouseFocusReason);
        bool checked = false;
        // The check runs the function before it returns, since the flag is read on the next line
        // with no event loop in between.
        LeavingBox::check(&byMouse, [&] { checked = true; });
        QVERIFY(checked);
        pressOn(button);
        QVERIFY(button.isDown());
    }
};

ASSEGNI_TEST_MAIN(TestLeavingBox)
#include "tst_leavingbox.moc"
