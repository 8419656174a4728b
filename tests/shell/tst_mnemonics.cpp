/*
 * Checks the letters that Mnemonics::assign gives to button captions and menu entries, and the
 * handling of Enter that the same call sets up. The tests build small windows, call assign on them
 * and read the captions back or send keys to the focused button. Assign may be called again on the
 * same window, after its captions change or buttons are added, and must then bring letters and
 * Enter up to date. The expected captions carry the "&" that Qt reads as the mark before the
 * letter.
 */
#include "shell/ui/Mnemonics.h"
#include "support/Keyboard.h"
#include "support/TestMain.h"

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A bare window with one button for each caption, in the order given. The buttons are children of
// the widget, so they go when it does.
struct Window {
    explicit Window(const QStringList &buttons)
    {
        auto *layout = new QVBoxLayout(&widget);
        for (const QString &caption : buttons)
            layout->addWidget(new QPushButton(caption, &widget));
    }
    // Gives the button texts as they now stand, marks included, so that they can be compared with
    // the expected list in one step.
    QStringList captions() const
    {
        QStringList all;
        // findChildren also goes down into dialogs that are children of the widget. The test on
        // window() below leaves their buttons out.
        const auto buttons = widget.findChildren<QPushButton *>();
        for (const QPushButton *b : buttons)
            if (b->window() == &widget)
                all.append(b->text());
        return all;
    }
    QWidget widget;
};

} // namespace

class TestMnemonics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each case: the captions, and what they read once they have their letters.
    void lettersAreUniqueAndWellChosen_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("assigned");
        // The first caption takes N and the second M. The third finds its N taken and goes on to
        // the first letter of its next word, e, not to the u beside the N.
        QTest::newRow("first letters of words")
            << QStringList{u"Nuovo modulo"_s, u"Modifica modulo"_s, u"Nuovo elenco"_s}
            << QStringList{u"&Nuovo modulo"_s, u"&Modifica modulo"_s, u"Nuovo &elenco"_s};
        // Taken in order, "ab" would use up the a and leave "a" with nothing. It has to move to b
        // so that both get a letter.
        QTest::newRow("a letter given up for another caption")
            << QStringList{u"ab"_s, u"a"_s} << QStringList{u"a&b"_s, u"&a"_s};
        // "anno" takes the a as its first letter, and A in "Annulla" counts as the same one, so
        // "Annulla" falls back to n.
        QTest::newRow("letter case does not make two letters")
            << QStringList{u"Annulla"_s, u"anno"_s} << QStringList{u"A&nnulla"_s, u"&anno"_s};
        QTest::newRow("leading blanks stay") << QStringList{u"   Stampa"_s} << QStringList{u"   &Stampa"_s};
        // "Cì" has C as its one plain letter and gets it. "Ciò" then takes i, and "Città" is left
        // with t, so no accented letter is needed.
        QTest::newRow("plain letters before accented ones")
            << QStringList{u"Città"_s, u"Ciò"_s, u"Cì"_s} << QStringList{u"Ci&ttà"_s, u"C&iò"_s, u"&Cì"_s};
        QTest::newRow("a sign when there is no letter") << QStringList{u"?"_s} << QStringList{u"&?"_s};
        // F is already taken by the mark in "&File", so "Fine" gets its second letter.
        QTest::newRow("a mark already there is kept")
            << QStringList{u"&File"_s, u"Fine"_s} << QStringList{u"&File"_s, u"F&ine"_s};
    }
    void lettersAreUniqueAndWellChosen()
    {
        QFETCH(QStringList, captions);
        QFETCH(QStringList, assigned);
        Window w(captions);
        Mnemonics::assign(&w.widget);
        QCOMPARE(w.captions(), assigned);
    }

    // Menu titles share the window's letters; each menu's entries have their
    // own; a dialog the window owns has its own too.
    void groupsAreTheWindowAndEachMenu()
    {
        // The button starts with F, the letter the menu title below has already marked, so the two
        // compete within the window's group.
        Window w({QStringLiteral("Fine")});
        auto *bar = new QMenuBar(&w.widget);
        w.widget.layout()->setMenuBar(bar);
        QMenu *file = bar->addMenu(QStringLiteral("&File"));
        file->addAction(QStringLiteral("Fine"));
        // The separator is an action as well and takes index 1, which is why "Fondi" is read at
        // index 2 below.
        file->addSeparator();
        file->addAction(QStringLiteral("Fondi"));
        // Declared after the window so that it is destroyed first. Its parent would otherwise try
        // to delete an object that lives on the stack.
        QDialog owned(&w.widget);
        auto *inOwned = new QPushButton(QStringLiteral("Fine"), &owned);
        Mnemonics::assign(&w.widget);
        QCOMPARE(w.captions(), QStringList{QStringLiteral("F&ine")});
        // The entry may use F although the menu's title has it too, because a menu's entries are a
        // group apart. Inside that group "Fondi" then has to move on to o.
        QCOMPARE(file->actions()[0]->text(), QStringLiteral("&Fine"));
        QCOMPARE(file->actions()[2]->text(), QStringLiteral("F&ondi"));
        // Assigning for the window leaves the caption of the owned dialog's button without a mark.
        QCOMPARE(inOwned->text(), QStringLiteral("Fine"));
        QCOMPARE(keyboardFaults(&w.widget), QStringList());
    }

    // Captions set anew (a change of language) get their letters anew.
    void assigningAgainAfterNewCaptions()
    {
        Window w({QStringLiteral("Esci"), QStringLiteral("Conferma")});
        Mnemonics::assign(&w.widget);
        const auto buttons = w.widget.findChildren<QPushButton *>();
        // setText replaces the whole caption, so the mark from the first call is gone. The second
        // call must work from the new words: E for "Exit" and C for "Confirm".
        buttons[0]->setText(QStringLiteral("Exit"));
        buttons[1]->setText(QStringLiteral("Confirm"));
        Mnemonics::assign(&w.widget);
        QCOMPARE(w.captions(), (QStringList{QStringLiteral("&Exit"), QStringLiteral("&Confirm")}));
    }

    // Enter on a focused button presses that button and no other, in a plain
    // window as in a dialog, whether the button is one Qt would press with
    // Enter or one made not to (so that Enter in a box presses nothing): the
    // focused one, never the dialog's default. Enter elsewhere is left as it
    // was, and a key held down presses once.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<bool>("autoDefault");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<QString>("pressed");
        // Held as an int to match the type of the "modifiers" column; streaming the enum itself
        // would be a different type.
        const int none = Qt::NoModifier;
        QTest::newRow("window, Return") << false << false << int(Qt::Key_Return) << none << false << u"focused"_s;
        // Qt reports the keypad's Enter with KeypadModifier set. That flag must not block the
        // press the way Shift does in a later row.
        QTest::newRow("window, keypad Enter")
            << false << false << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << u"focused"_s;
        QTest::newRow("dialog, auto-default off")
            << true << false << int(Qt::Key_Return) << none << false << u"focused"_s;
        QTest::newRow("dialog, auto-default") << true << true << int(Qt::Key_Return) << none << false << u"focused"_s;
        // An auto-repeated press on its own must do nothing, or holding the key would press the
        // button again and again.
        QTest::newRow("held down") << false << false << int(Qt::Key_Return) << none << true << QString();
        QTest::newRow("with Shift") << false << false << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false
                                    << QString();
        QTest::newRow("another key") << false << false << int(Qt::Key_A) << none << false << QString();
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(bool, dialog);
        QFETCH(bool, autoDefault);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, autoRepeat);
        QFETCH(QString, pressed);
        std::unique_ptr<QWidget> window(dialog ? new QDialog : new QWidget);
        auto *layout = new QVBoxLayout(window.get());
        auto *focused = new QPushButton(u"Annulla"_s, window.get());
        auto *byDefault = new QPushButton(u"Conferma"_s, window.get());
        layout->addWidget(focused);
        layout->addWidget(byDefault);
        // Set by hand in both cases, because a push button in a dialog is auto-default unless told
        // otherwise.
        focused->setAutoDefault(autoDefault);
        // Gives the dialog a rival button: a wrong route for Enter would show up as "default" in
        // the list of clicks.
        if (dialog)
            byDefault->setDefault(true);
        Mnemonics::assign(window.get());
        QStringList clicks;
        connect(focused, &QPushButton::clicked, this, [&clicks] { clicks.append(u"focused"_s); });
        connect(byDefault, &QPushButton::clicked, this, [&clicks] { clicks.append(u"default"_s); });
        window->show();
        // A widget has the keyboard focus only while its window is active, so this wait must come
        // before setFocus().
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        focused->setFocus();
        // Built by hand so that the auto-repeat flag can be chosen. No release follows, so the
        // click has to come from the press alone.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), autoRepeat);
        QApplication::sendEvent(focused, &press);
        // Joining the names catches a double press as well, which would read "focused focused".
        // The rows that expect no press compare with an empty text.
        QCOMPARE(clicks.join(u' '), pressed);
    }

    // A button made after the window's captions gets Enter too, once the
    // captions are set again; a disabled one is not pressed.
    void enterReachesButtonsAddedLaterAndSkipsDisabledOnes()
    {
        Window w({u"Primo"_s});
        Mnemonics::assign(&w.widget);
        auto *later = new QPushButton(u"Secondo"_s, &w.widget);
        w.widget.layout()->addWidget(later);
        // The first call ran before this button existed. The second one must take it in, and the
        // count of 1 below shows that Enter then clicks it once.
        Mnemonics::assign(&w.widget);
        int clicks = 0;
        connect(later, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        w.widget.show();
        QVERIFY(QTest::qWaitForWindowActive(&w.widget));
        later->setFocus();
        QTest::keyClick(later, Qt::Key_Return);
        QCOMPARE(clicks, 1);
        later->setEnabled(false);
        // The key goes straight to the disabled button, whatever has the focus, and the count must
        // stay at 1.
        QTest::keyClick(later, Qt::Key_Return);
        QCOMPARE(clicks, 1);
    }
};

ASSEGNI_TEST_MAIN(TestMnemonics)
#include "tst_mnemonics.moc"
