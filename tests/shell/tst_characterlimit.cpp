#include "shell/TextRules.h"
#include "shell/ui/CharacterLimit.h"
#include "support/TestMain.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

const QString Emoji = u"\U0001F600"_s; // one character, two UTF-16 units

} // namespace

class TestCharacterLimit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void counting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("characters");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("accented letters") << u"Città è"_s << 7;
        QTest::newRow("emoji") << Emoji.repeated(26) << 26;
        QTest::newRow("a lone high surrogate") << u"a"_s + QChar(0xD83D) << 2;
        QTest::newRow("a lone low surrogate first") << QString(QChar(0xDE00)) + Emoji << 2;
    }
    void counting()
    {
        QFETCH(QString, text);
        QFETCH(int, characters);
        QCOMPARE(TextRules::characters(text), characters);
    }

    // Cut at a limit, a character goes whole or stays whole.
    void cutting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("cut");
        QTest::newRow("short enough") << u"abc"_s << 5 << u"abc"_s;
        QTest::newRow("emoji at the limit") << u"abcd"_s + Emoji << 5 << u"abcd"_s + Emoji;
        QTest::newRow("emoji past the limit") << u"abcde"_s + Emoji << 5 << u"abcde"_s;
        QTest::newRow("emoji only") << Emoji.repeated(7) << 3 << Emoji.repeated(3);
        QTest::newRow("limit zero") << Emoji << 0 << QString();
    }
    void cutting()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, cut);
        QCOMPARE(TextRules::cutToCharacters(text, limit), cut);
    }

    void controlCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("control");
        QTest::newRow("plain") << u"Rossi & Figli"_s << false;
        QTest::newRow("emoji") << Emoji << false;
        QTest::newRow("no-break space") << u"a\u00A0b"_s << false;
        QTest::newRow("line feed") << u"a\nb"_s << true;
        QTest::newRow("tab") << u"a\tb"_s << true;
        QTest::newRow("carriage return") << u"a\rb"_s << true;
        QTest::newRow("NUL") << QString(QChar(0)) << true;
        QTest::newRow("DEL") << u"a\u007F"_s << true;
        QTest::newRow("C1 next line") << u"a\u0085b"_s << true;
        QTest::newRow("last C0") << u"a\u001Fb"_s << true;
        QTest::newRow("last C1") << u"a\u009Fb"_s << true;
        QTest::newRow("tilde before DEL") << u"a~b"_s << false;
        QTest::newRow("zero-width space, a format character") << u"a\u200Bb"_s << false;
        QTest::newRow("byte-order mark") << u"\uFEFFa"_s << false;
        QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) << false;
    }
    void controlCharacters()
    {
        QFETCH(QString, text);
        QFETCH(bool, control);
        QCOMPARE(TextRules::hasControlCharacters(text), control);
    }
    // Every code unit, against Unicode's own Cc as Qt's tables give it.
    void controlCharactersAreUnicodesOwn()
    {
        for (char16_t u = 0;; ++u) {
            const QChar c(u);
            if (TextRules::hasControlCharacters(QStringView(&c, 1)) != (c.category() == QChar::Other_Control))
                QFAIL(qPrintable(u"U+%1"_s.arg(int(u), 4, 16, QChar(u'0'))));
            if (u == 0xFFFF)
                break;
        }
    }

    // A box of five characters, edited as a user does: what fits of the
    // insertion is kept, at the caret, whole characters only.
    void aBoxKeepsCharactersWhole_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("after");
        QTest::newRow("an emoji as the fifth character") << u"abcd"_s << 4 << Emoji << u"abcd"_s + Emoji;
        QTest::newRow("an emoji past the fifth") << u"abcde"_s << 5 << Emoji << u"abcde"_s;
        QTest::newRow("a paste cut before an emoji") << u"abc"_s << 3 << u"d"_s + Emoji + Emoji << u"abcd"_s + Emoji;
        QTest::newRow("a paste in the middle")
            << u"abc"_s << 1 << Emoji.repeated(3) << u"a"_s + Emoji + Emoji + u"bc"_s;
        QTest::newRow("a paste into an empty box")
            << QString() << 0 << u"xxxx"_s + Emoji.repeated(3) << u"xxxx"_s + Emoji;
        QTest::newRow("five emoji fit") << QString() << 0 << Emoji.repeated(6) << Emoji.repeated(5);
    }
    void aBoxKeepsCharactersWhole()
    {
        QFETCH(QString, before);
        QFETCH(int, caret);
        QFETCH(QString, inserted);
        QFETCH(QString, after);
        QLineEdit box;
        limitToCharacters(&box, 5);
        box.setText(before);
        box.setCursorPosition(caret);
        box.insert(inserted);
        QCOMPARE(box.text(), after);
        QVERIFY(!box.text().isEmpty() && !box.text().back().isHighSurrogate());
    }

    // Typed key by key: past the limit a key does nothing.
    void typingStopsAtTheLimit()
    {
        QLineEdit box;
        limitToCharacters(&box, 100);
        box.show();
        QTest::keyClicks(&box, QString(99, u'a'));
        // An emoji comes as one key event with its two units, as an input method sends it.
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, Emoji, Qt::NoModifier);
        QTest::keyClicks(&box, u"bc"_s);
        QCOMPARE(box.text(), QString(99, u'a') + Emoji);
        box.setCursorPosition(0);
        QTest::keyClicks(&box, u"z"_s);
        QCOMPARE(box.text(), QString(99, u'a') + Emoji);
    }
};

ASSEGNI_TEST_MAIN(TestCharacterLimit)
#include "tst_characterlimit.moc"
