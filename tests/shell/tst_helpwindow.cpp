/*
 * Drives the help window through its one entry call, showPage, which takes a help file name, a
 * command and a context number. Each row of the data table gives one such call and the section and
 * title it must lead to; the test then reads them back from the text browser inside the window and
 * from the window itself. A second test gives a file name that has no page and expects a refusal
 * with nothing shown.
 */
#include "shell/ui/HelpWindow.h"
#include "support/Controls.h"
#include "support/TestMain.h"

#include <QTextBrowser>

class TestHelpWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensTheLanguagePageAtItsSection_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QString>("title");
        // Command 3 opens the page at "contents". The rows with command 1 take the section from
        // the context number instead, so context 5 leads to "context-5".
        QTest::newRow("main window, Italian") << "marvo_it.hlp" << 3 << 0 << "contents"
                                              << "Stampa assegni - Guida";
        QTest::newRow("layout editor, English") << "marvo_en.hlp" << 1 << 5 << "context-5"
                                                << "Checks management - Help";
        QTest::newRow("import, Spanish") << "marvo_es.hlp" << 1 << 7 << "context-7"
                                         << "Impresión de cheques - Ayuda";
        // The file name is matched without regard to case: the upper-case name must open the same
        // Italian page.
        QTest::newRow("compilation, Italian") << "MARVO_IT.HLP" << 1 << 6 << "context-6"
                                              << "Stampa assegni - Guida";
        QTest::newRow("server link, Italian") << "marvo_it.hlp" << 1 << 990 << "context-990"
                                              << "Stampa assegni - Guida";
        QTest::newRow("server link, English") << "marvo_en.hlp" << 1 << 990 << "context-990"
                                              << "Checks management - Help";
        QTest::newRow("server link, Spanish") << "marvo_es.hlp" << 1 << 990 << "context-990"
                                              << "Impresión de cheques - Ayuda";
    }
    void opensTheLanguagePageAtItsSection()
    {
        QFETCH(QString, file);
        QFETCH(int, command);
        QFETCH(int, context);
        QFETCH(QString, fragment);
        QFETCH(QString, title);
        HelpWindow help;
        QVERIFY(help.showPage(file, command, context));
        QVERIFY(help.isVisible());
        QCOMPARE(control<QTextBrowser>(&help, "browser")->source().fragment(), fragment);
        QCOMPARE(help.windowTitle(), title);
        // The section the page opens at exists in it.
        QVERIFY(
            control<QTextBrowser>(&help, "browser")->toHtml().contains(QStringLiteral("name=\"%1\"").arg(fragment)));
    }

    // A refused page must also leave the window hidden, so a caller that gets false has nothing to
    // close.
    void unknownHelpFile()
    {
        HelpWindow help;
        QVERIFY(!help.showPage(QStringLiteral("marvo_fr.hlp"), 3, 0));
        QVERIFY(!help.isVisible());
    }
};

ASSEGNI_TEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
