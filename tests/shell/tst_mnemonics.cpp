#include "shell/ui/Mnemonics.h"
#include "support/Keyboard.h"
#include "support/TestMain.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

struct Window {
    explicit Window(const QStringList &buttons)
    {
        auto *layout = new QVBoxLayout(&widget);
        for (const QString &caption : buttons)
            layout->addWidget(new QPushButton(caption, &widget));
    }
    QStringList captions() const
    {
        QStringList all;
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
        QTest::newRow("first letters of words")
            << QStringList{u"Nuovo modulo"_s, u"Modifica modulo"_s, u"Nuovo elenco"_s}
            << QStringList{u"&Nuovo modulo"_s, u"&Modifica modulo"_s, u"Nuovo &elenco"_s};
        QTest::newRow("a letter given up for another caption")
            << QStringList{u"ab"_s, u"a"_s} << QStringList{u"a&b"_s, u"&a"_s};
        QTest::newRow("letter case does not make two letters")
            << QStringList{u"Annulla"_s, u"anno"_s} << QStringList{u"A&nnulla"_s, u"&anno"_s};
        QTest::newRow("leading blanks stay") << QStringList{u"   Stampa"_s} << QStringList{u"   &Stampa"_s};
        QTest::newRow("plain letters before accented ones")
            << QStringList{u"Città"_s, u"Ciò"_s, u"Cì"_s} << QStringList{u"Ci&ttà"_s, u"C&iò"_s, u"&Cì"_s};
        QTest::newRow("a sign when there is no letter") << QStringList{u"?"_s} << QStringList{u"&?"_s};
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
        Window w({QStringLiteral("Fine")});
        auto *bar = new QMenuBar(&w.widget);
        w.widget.layout()->setMenuBar(bar);
        QMenu *file = bar->addMenu(QStringLiteral("&File"));
        file->addAction(QStringLiteral("Fine"));
        file->addSeparator();
        file->addAction(QStringLiteral("Fondi"));
        QDialog owned(&w.widget);
        auto *inOwned = new QPushButton(QStringLiteral("Fine"), &owned);
        Mnemonics::assign(&w.widget);
        QCOMPARE(w.captions(), QStringList{QStringLiteral("F&ine")});
        QCOMPARE(file->actions()[0]->text(), QStringLiteral("&Fine"));
        QCOMPARE(file->actions()[2]->text(), QStringLiteral("F&ondi"));
        QCOMPARE(inOwned->text(), QStringLiteral("Fine"));
        QCOMPARE(keyboardFaults(&w.widget), QStringList());
    }

    // Captions set anew (a change of language) get their letters anew.
    void assigningAgainAfterNewCaptions()
    {
        Window w({QStringLiteral("Esci"), QStringLiteral("Conferma")});
        Mnemonics::assign(&w.widget);
        const auto buttons = w.widget.findChildren<QPushButton *>();
        buttons[0]->setText(QStringLiteral("Exit"));
        buttons[1]->setText(QStringLiteral("Confirm"));
        Mnemonics::assign(&w.widget);
        QCOMPARE(w.captions(), (QStringList{QStringLiteral("&Exit"), QStringLiteral("&Confirm")}));
    }
};

ASSEGNI_TEST_MAIN(TestMnemonics)
#include "tst_mnemonics.moc"
