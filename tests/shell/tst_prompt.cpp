#include "shell/Prompt.h"
#include "support/ScriptedPrompt.h"
#include "support/TestMain.h"
#include "support/Titles.h"

// The seam itself: which prompt is in force, and the title a message gets.
class TestPrompt : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A prompt set up inside a test that already has one leaves the outer one
    // in force when it goes, so the outer test still sees its messages.
    void aNestedPromptPutsTheOuterBack()
    {
        ScriptedPrompt outer;
        {
            ScriptedPrompt inner;
            QCOMPARE(&prompt(), static_cast<Prompt *>(&inner));
            inner.expectMessage(QStringLiteral("dentro"), TitleProgram, MsgIcon::None);
            showMessage(QStringLiteral("dentro"), MsgTitle::Program, MsgIcon::None);
        }
        QCOMPARE(&prompt(), static_cast<Prompt *>(&outer));
        outer.expectMessage(QStringLiteral("fuori"), TitleMain, MsgIcon::Critical);
        showMessage(QStringLiteral("fuori"), MsgTitle::Main, MsgIcon::Critical);
        outer.expectMessage(QStringLiteral("senza titolo"), QString(), MsgIcon::Exclamation);
        showMessage(QStringLiteral("senza titolo"), MsgTitle::None, MsgIcon::Exclamation);
        QCOMPARE(outer.calls().size(), 2);
    }

    // A message waits with the normal pointer while work holds the busy one,
    // nested or released and taken again, and the busy pointer is back once
    // it is answered; one released stays released.
    void aMessageShowsWithTheNormalPointer()
    {
        ScriptedPrompt p;
        p.expectMessage(QStringLiteral("uno"), TitleProgram, MsgIcon::None);
        p.expectMessage(QStringLiteral("due"), TitleProgram, MsgIcon::None, MsgButtons::YesNo, MsgAnswer::No);
        p.expectMessage(QStringLiteral("tre"), TitleProgram, MsgIcon::None);
        {
            BusyPointer outer;
            {
                BusyPointer inner;
                showMessage(QStringLiteral("uno"), MsgTitle::Program, MsgIcon::None);
                QVERIFY(p.isBusy());
                inner.release();
                inner.hold();
                QCOMPARE(showMessage(QStringLiteral("due"), MsgTitle::Program, MsgIcon::None, MsgButtons::YesNo),
                         MsgAnswer::No);
                QVERIFY(p.isBusy());
            }
            outer.release();
            showMessage(QStringLiteral("tre"), MsgTitle::Program, MsgIcon::None);
            QVERIFY(!p.isBusy());
        }
        QVERIFY(p.pointerNormalAtEveryPrompt());
        QVERIFY(!p.isBusy());
        QCOMPARE(p.pendingCount(), 0);
    }

    void setPromptGivesTheOneItReplaces()
    {
        ScriptedPrompt first;
        ScriptedPrompt second;
        QCOMPARE(setPrompt(&first), static_cast<Prompt *>(&second));
        QCOMPARE(setPrompt(&second), static_cast<Prompt *>(&first));
    }
};

ASSEGNI_TEST_MAIN(TestPrompt)
#include "tst_prompt.moc"
