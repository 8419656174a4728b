/*
 * Drives the main window through its widgets, found by object name, and checks what a click on a
 * print button leads to. Each test gets its own window and archive from init(), sets the choices,
 * scripts the prompts it expects and clicks. It then looks at the focus or reads the printed PDF
 * back. The prompts have to be scripted before the click, because the run asks its questions while
 * the click is being handled.
 */
#include "app/ui/frmAssegni.h"
#include "shell/AppState.h"
#include "support/Controls.h"
#include "support/MainWindowOnArchive.h"
#include "support/Messages.h"
#include "support/PdfText.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {} // namespace

// The print buttons of the main window hand its choices to the run and put
// the focus back where a refused choice was made.
class TestPrintButtons : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowOnArchive> desk;
    // The number addList() gives the stored list, kept as text because the tests type it into a
    // line edit.
    QString listCode;

    void click(const char *button)
    {
        auto *b = control<QPushButton>(&desk->main, button);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private Q_SLOTS:
    // The layout and the list are stored before start(), which already selects the only layout
    // there is. The focus is parked on cmdEsci, a widget no row expects, so finding it on a
    // refused choice proves that the run moved it there.
    void init()
    {
        desk = std::make_unique<MainWindowOnArchive>();
        desk->archive.addLayout(TempArchive::sampleLayout(QStringLiteral("Sample")));
        listCode = QString::number(desk->archive.addList(
            QStringLiteral("Two"), {TempArchive::entry(10000, QDate(1997, 3, 5), QStringLiteral("Mario")),
                                    TempArchive::entry(20000, QDate(1997, 3, 5), QStringLiteral("Anna"))}));
        desk->start();
        control<QPushButton>(&desk->main, "cmdEsci")->setFocus();
    }
    void cleanup() { desk.reset(); }

    // A row spoils one choice and keeps the others its button needs valid, so the message and the
    // focus can be traced to that choice.
    void focusGoesToTheRefusedChoice_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<bool>("withList");
        QTest::addColumn<bool>("withLayout");
        QTest::addColumn<QString>("firstSheetCount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("focus");
        QTest::newRow("checks without a list") << QByteArray("cmdStampa") << false << true << QString()
                                               << Expected::IndicareElenco << QByteArray("txtElencoAssegni");
        QTest::newRow("checks without a layout") << QByteArray("cmdStampa") << true << false << QString()
                                                 << Expected::IndicareModello << QByteArray("cmbModuloAssegno");
        // "due" is a word, not a figure. The list and the layout are both valid here, so the run
        // gets as far as reading the count.
        QTest::newRow("checks with a bad count") << QByteArray("cmdStampa") << true << true << QStringLiteral("due")
                                                 << Expected::FormatoErrato << QByteArray("txtPrimoFoglio");
        QTest::newRow("mask without a layout") << QByteArray("cmdStampaMaschera") << true << false << QString()
                                               << Expected::IndicareModello << QByteArray("cmbModuloAssegno");
    }
    void focusGoesToTheRefusedChoice()
    {
        QFETCH(QByteArray, button);
        QFETCH(bool, withList);
        QFETCH(bool, withLayout);
        QFETCH(QString, firstSheetCount);
        QFETCH(QString, message);
        QFETCH(QByteArray, focus);
        // The only layout is selected at start: a run without one is a selector emptied.
        desk->main.setLayoutSelectorText(withLayout ? QStringLiteral("Sample") : QString());
        if (withList)
            control<QLineEdit>(&desk->main, "txtElencoAssegni")->setText(listCode);
        control<QLineEdit>(&desk->main, "txtPrimoFoglio")->setText(firstSheetCount);
        desk->prompt.expectMessage(message, TitleProgram, MsgIcon::Exclamation);
        click(button.constData());
        QWidget *expected = control<QWidget>(&desk->main, focus.constData());
        // An editable combo box can hand the focus to a line edit inside it, so a focused
        // descendant counts as well.
        QVERIFY2(expected->hasFocus() || expected->isAncestorOf(QApplication::focusWidget()),
                 QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing");
    }

    // First sheet of one without its header strip, no day and month printed.
    void checksTakeTheWindowsChoices()
    {
        const QString pdf = desk->archive.filePath(QStringLiteral("checks.pdf"));
        desk->main.setLayoutSelectorText(QStringLiteral("Sample"));
        control<QLineEdit>(&desk->main, "txtElencoAssegni")->setText(listCode);
        // One check on the first sheet pushes the second of the two checks to another sheet. That
        // gives the NuovoFoglio question between them and two pages in the PDF.
        control<QLineEdit>(&desk->main, "txtPrimoFoglio")->setText(QStringLiteral("1"));
        control<QCheckBox>(&desk->main, "chkPretestata")->setChecked(true);
        control<QCheckBox>(&desk->main, "chkStampaData")->setChecked(false);
        desk->prompt.expectPrinter(pdf);
        desk->prompt.expectMessage(Expected::NuovoFoglio, TitleProgram, MsgIcon::None, MsgButtons::OkCancel);
        click("cmdStampa");
        const PdfContent content = readPdf(pdf);
        QCOMPARE(content.pageCount(), 2);
        const QList<PdfWord> first = content.wordsStartingWith(0, QStringLiteral("Bologna"));
        QCOMPARE(first.size(), 1);
        // The city stands at Y 12 in the sample layout and the header strip is 12 mm high. Without
        // the strip the first sheet has it at 12, while the second sheet still has the strip and
        // shows it at 12 + 12 = 24.
        QVERIFY(qAbs(first[0].y - 12) <= 0.1);
        QVERIFY(qAbs(content.wordsStartingWith(1, QStringLiteral("Bologna")).value(0).y - 24) <= 0.1);
        // find() reports page -1 for a word it does not find. It does not take a mere beginning
        // for a match, so the full date expected next does not count as "05/03".
        QCOMPARE(content.find(0, QStringLiteral("05/03")).page, -1);
        QCOMPARE(content.find(0, QStringLiteral("05/03/1997")).page, 0);
    }

    // The mask reads the layout alone: the strip is skipped whatever the box says.
    void maskIgnoresTheOtherChoices()
    {
        const QString pdf = desk->archive.filePath(QStringLiteral("mask.pdf"));
        desk->main.setLayoutSelectorText(QStringLiteral("Sample"));
        // The same text makes a run of checks stop with FormatoErrato. Here no message is scripted
        // and no list is typed in, since the mask needs neither.
        control<QLineEdit>(&desk->main, "txtPrimoFoglio")->setText(QStringLiteral("due"));
        control<QCheckBox>(&desk->main, "chkPretestata")->setChecked(true);
        desk->prompt.expectPrinter(pdf);
        click("cmdStampaMaschera");
        const PdfContent content = readPdf(pdf);
        QCOMPARE(content.pageCount(), 1);
        const FieldPosition city = TempArchive::sampleLayout({}).field(LayoutField::Citta);
        // The 12 added to the Y is the header strip: the mask keeps it although chkPretestata is
        // ticked, which in a run of checks takes it off the first sheet.
        QVERIFY(!content.textIn(0, city.x, city.y + 12, city.width).isEmpty());
    }
};

// The moc output is included after the class because Q_OBJECT is used in a source file and not in
// a header.
ASSEGNI_TEST_MAIN(TestPrintButtons)
#include "tst_printbuttons.moc"
