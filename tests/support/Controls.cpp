/*
 * Helps widget tests reach controls and dialogs by object name and read what they hold. A missing
 * or wrong control, or a dialog that does not open in time, ends the run through qFatal() rather
 * than handing back null.
 */
#include "support/Controls.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

namespace Controls {

QObject *require(const QObject *parent, const QString &name, const QMetaObject &type)
{
    QObject *found = nullptr;
    // findChild() looks at descendants alone, so the parent itself is tried first.
    if (parent->objectName() == name)
        found = const_cast<QObject *>(parent);
    else
        found = parent->findChild<QObject *>(name);
    if (!found)
        qFatal("control %s is missing from %s", qPrintable(name), qPrintable(parent->objectName()));
    // The static_cast in control() relies on this check.
    if (!found->metaObject()->inherits(&type))
        qFatal("control %s is a %s, not a %s", qPrintable(name), found->metaObject()->className(), type.className());
    return found;
}

} // namespace Controls

int charactersHeld(QLineEdit *box)
{
    const QString before = box->text();
    box->clear();
    // Emoji and letters by turns: a limit counted in UTF-16 units falls short.
    box->insert(QStringLiteral("\U0001F600a").repeated(1000));
    // Counted in code points: each pair pasted is three UTF-16 units but two characters, so a box
    // without a limit in its way reports 2000.
    const int held = static_cast<int>(box->text().toUcs4().size());
    box->setText(before);
    return held;
}

QStringList itemTexts(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

QWidget *openDialog(const char *objectName)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal->objectName() == QString::fromUtf8(objectName))
        return modal;
    const auto top = QApplication::topLevelWidgets();
    for (QWidget *w : top)
        if (w->isVisible() && w->objectName() == QString::fromUtf8(objectName))
            return w;
    return nullptr;
}

void whenDialogOpens(const char *objectName, std::function<void(QWidget *)> action)
{
    const QString name = QString::fromUtf8(objectName);
    auto *timer = new QTimer;
    // Shared, because the lambda cannot change its own copies. At 10 ms a try, giving up takes
    // about five seconds.
    auto tries = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, action, tries] {
        const QByteArray n = name.toUtf8();
        if (QWidget *dialog = openDialog(n.constData())) {
            // Stopped before the action runs: if that spins an event loop, the timer would
            // otherwise fire again and start it twice.
            timer->stop();
            timer->deleteLater();
            action(dialog);
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
            qFatal("dialog %s never opened", qPrintable(name));
        }
    });
    timer->start();
}
