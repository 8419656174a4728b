#include "app/ui/GuiPrompt.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>

namespace {

// Acts on the message box once it is open.
void onMessageBox(std::function<void(QMessageBox *)> act)
{
    QTimer::singleShot(0, [act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        act(box);
    });
}

} // namespace

class TestGuiPrompt : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filtersBecomeQtFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
        QTest::newRow("archive") << "Database tipo Access  *.mdb |*.mdb"
                                 << "Database tipo Access  *.mdb (*.mdb)";
        QTest::newRow("two entries") << "Files di testo|*.txt|Tutti i files|*.*"
                                     << "Files di testo (*.txt);;Tutti i files (*.*)";
        QTest::newRow("empty") << ""
                               << "";
    }
    void filtersBecomeQtFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, qt);
        QCOMPARE(GuiPrompt::qtFilter(filter), qt);
    }

    void messageBoxShowsWhatItIsGivenAndAnswers()
    {
        GuiPrompt prompt;
        onMessageBox([](QMessageBox *box) {
            QCOMPARE(box->text(), QStringLiteral("Inserire un nuovo foglio!"));
            QCOMPARE(box->windowTitle(), QStringLiteral("Stampa assegni"));
            QCOMPARE(box->icon(), QMessageBox::NoIcon);
            QCOMPARE(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
            box->button(QMessageBox::Cancel)->click();
        });
        QCOMPARE(prompt.message(QStringLiteral("Inserire un nuovo foglio!"), QStringLiteral("Stampa assegni"),
                                MsgIcon::None, MsgButtons::OkCancel),
                 MsgAnswer::Cancel);

        onMessageBox([](QMessageBox *box) {
            QCOMPARE(box->icon(), QMessageBox::Warning);
            box->button(QMessageBox::Yes)->click();
        });
        QCOMPARE(prompt.message(QStringLiteral("?"), QString(), MsgIcon::Exclamation, MsgButtons::YesNo),
                 MsgAnswer::Yes);

        // Escape on a question gives the safe answer.
        onMessageBox([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(prompt.message(QStringLiteral("?"), QString(), MsgIcon::None, MsgButtons::YesNo), MsgAnswer::No);

        onMessageBox([](QMessageBox *box) {
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QCOMPARE(box->standardButtons(), QMessageBox::Ok);
            box->button(QMessageBox::Ok)->click();
        });
        QCOMPARE(prompt.message(QStringLiteral("!"), QString(), MsgIcon::Critical, MsgButtons::Ok), MsgAnswer::Ok);
    }

    // Enter presses the default button: Yes on an ordinary question, No on one
    // whose Yes destroys something.
    void enterPressesTheDefaultButton_data()
    {
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::newRow("question") << MsgButtons::YesNo << MsgAnswer::Yes;
        QTest::newRow("destructive question") << MsgButtons::YesNoDefaultNo << MsgAnswer::No;
        QTest::newRow("ok or cancel") << MsgButtons::OkCancel << MsgAnswer::Ok;
    }
    void enterPressesTheDefaultButton()
    {
        QFETCH(MsgButtons, buttons);
        QFETCH(MsgAnswer, answer);
        GuiPrompt prompt;
        onMessageBox([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
        QCOMPARE(prompt.message(QStringLiteral("?"), QString(), MsgIcon::None, buttons), answer);
    }

    // Paths and descriptions joined into a message are shown as typed, never as markup.
    void messageTextIsShownAsItIs()
    {
        GuiPrompt prompt;
        const QString text = QStringLiteral("Errore in fase di apertura del database  <b>Conti</b> .");
        QVERIFY(Qt::mightBeRichText(text));
        Qt::TextFormat shownAs = Qt::AutoText;
        onMessageBox([&](QMessageBox *box) {
            shownAs = box->textFormat();
            box->button(QMessageBox::Ok)->click();
        });
        prompt.message(text, QString(), MsgIcon::Exclamation, MsgButtons::Ok);
        QCOMPARE(shownAs, Qt::PlainText);
    }

    void busyPointerNestsAndIsNormalInMessages()
    {
        GuiPrompt prompt;
        setPrompt(&prompt);
        {
            BusyPointer busy;
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            onMessageBox([](QMessageBox *box) {
                QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
                box->button(QMessageBox::Ok)->click();
            });
            showMessage(QStringLiteral("!"), 0, MsgIcon::None);
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            busy.release();
            QVERIFY(!QApplication::overrideCursor());
            busy.hold();
        }
        QVERIFY(!QApplication::overrideCursor());
        setPrompt(nullptr);
    }
};

ASSEGNI_TEST_MAIN(TestGuiPrompt)
#include "tst_guiprompt.moc"
