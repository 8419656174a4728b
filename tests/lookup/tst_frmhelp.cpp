/*
 * Drives the lookup window through its real widgets, typing roots and pressing keys and buttons,
 * and compares what it shows and returns with lists stored in a temporary archive. Opening the
 * window blocks until it closes, so a test first hands its checks to inLookup and then opens the
 * window, directly or from the main window. The checks run inside the open window; the returned
 * code and the target widget are examined afterwards. Each test starts from a new archive holding
 * the same four lists.
 */
#include "app/ui/frmAssegni.h"
#include "lookup/ui/frmHelp.h"
#include "shell/AppState.h"
#include "support/Controls.h"
#include "support/Keyboard.h"
#include "support/MainWindowOnArchive.h"
#include "support/Messages.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Text shown at a grid position. Column 0 is the row's number counted from 1, column 1 the code
// and column 2 the description.
QString cell(QTableView *grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

// Types the root and presses Enter in its box, as a user starts the search.
void searchFor(QWidget *d, const QString &root)
{
    auto *box = control<QLineEdit>(d, "txtRadice");
    // Typing adds to what the box holds, so a second search in the same window needs it emptied
    // first.
    box->clear();
    QTest::keyClicks(box, root);
    QTest::keyClick(box, Qt::Key_Return);
}

// Runs `action` in the lookup window once it is open; closes the window
// should a failed check have left it open, so the test fails instead of hanging.
void inLookup(std::function<void(QWidget *)> action)
{
    // Must be called before the step that opens the window, because that step blocks. The action
    // is captured by value since it runs after this function has returned; whatever it captures by
    // reference must live until the window closes.
    whenDialogOpens("frmHelp", [action](QWidget *d) {
        // Every change of the grid's rows keeps the model's promises to its view.
        const QAbstractItemModelTester modelCheck(control<QTableView>(d, "Griglia")->model(),
                                                  QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A failed QCOMPARE or QVERIFY in the action returns from the action alone, so control
        // still comes back here to close the window.
        action(d);
        if (d->isVisible())
            static_cast<QDialog *>(d)->reject();
    });
}

// Gives back the chosen code, or no value when the window is cancelled. The default path is read
// from AppState at each call, so it follows the archive current at that moment.
std::optional<QString> lookUpLists(QWidget *target, const QString &archive = AppState::databasePath)
{
    return OpenLookup(nullptr, archive, u"Elenchi"_s, u"Indice,Descrizione"_s, u"Indice,Descrizione"_s, target);
}

} // namespace

class TestFrmHelp : public QObject {
    Q_OBJECT
    std::unique_ptr<TempArchive> archive;
    QList<qint32> codes; // of the lists below, in order

private Q_SLOTS:
    // The order of the descriptions fixes the indexes used below: 0 Fornitori Bologna, 1 Affitti,
    // 2 Fornitori Modena, 3 Stipendi. Expected row counts depend on their letters too.
    void init()
    {
        AppState::linguaCorrente = AppState::Italian;
        archive = std::make_unique<TempArchive>();
        // One object serves all the tests, so codes left over would keep positions 0 to 3 and
        // belong to an earlier archive.
        codes.clear();
        for (const QString &d : {u"Fornitori Bologna"_s, u"Affitti"_s, u"Fornitori Modena"_s, u"Stipendi"_s})
            codes.append(archive->addList(d));
    }
    // Runs after a failed test too, so the old archive is gone before init constructs the next
    // one.
    void cleanup() { archive.reset(); }

    void opensWithItsTextsAndNothingToChoose()
    {
        ScriptedPrompt prompt;
        QLineEdit target;
        inLookup([](QWidget *d) {
            QCOMPARE(d->windowTitle(), u"Finestra di Aiuto per ricerca Codici"_s);
            QCOMPARE(control<QLabel>(d, "lblRadice")->text(), u"Radice:"_s);
            QCOMPARE(withoutMnemonic(control<QPushButton>(d, "cmdAvvia")->text()), u"Avvia Ricerca"_s);
            QCOMPARE(withoutMnemonic(control<QPushButton>(d, "cmdAnnulla")->text()), u"Annulla"_s);
            QCOMPARE(withoutMnemonic(control<QPushButton>(d, "cmdOk")->text()), u"O.K."_s);
            QVERIFY(!control<QPushButton>(d, "cmdOk")->isEnabled());
            QCOMPARE(control<QLabel>(d, "lblResoconto")->text(), QString());
            QCOMPARE(d->focusWidget(), control<QLineEdit>(d, "txtRadice"));
            auto *grid = control<QTableView>(d, "Griglia");
            QCOMPARE(grid->model()->rowCount(), 0);
            QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), u"Indice"_s);
            QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), u"Descrizione"_s);
            // Empty, the grid still shows its headings whole, its columns across its width.
            QVERIFY(QTest::qWaitForWindowExposed(d));
            // Measured once the window is exposed, since a grid not yet laid out can report other
            // widths.
            int columns = 0;
            for (int c = 0; c < 3; ++c) {
                QVERIFY2(grid->columnWidth(c) >= grid->horizontalHeader()->sectionSizeHint(c),
                         qPrintable(QString::number(c)));
                columns += grid->columnWidth(c);
            }
            QVERIFY(qAbs(columns - grid->viewport()->width()) <= 2);
            control<QPushButton>(d, "cmdAnnulla")->click();
        });
        QVERIFY(!lookUpLists(&target));
    }

    // Enter in the root box searches; the focus is then in the grid on the
    // last row found, so Enter there hands back that row's code.
    void enterSearchesAndEnterAgainChoosesTheLastRow()
    {
        ScriptedPrompt prompt;
        QLineEdit target;
        inLookup([this](QWidget *d) {
            searchFor(d, u"FORNITORI"_s);
            auto *grid = control<QTableView>(d, "Griglia");
            QCOMPARE(grid->model()->rowCount(), 2);
            QCOMPARE(cell(grid, 0, 0), u"1"_s);
            QCOMPARE(cell(grid, 1, 0), u"2"_s);
            // Rows keep the order in which the lists were added. Affitti, codes[1], is left out,
            // yet the row numbers run 1 and 2 without a gap.
            QCOMPARE(cell(grid, 0, 1), QString::number(codes[0]));
            QCOMPARE(cell(grid, 1, 2), u"Fornitori Modena"_s);
            QCOMPARE(control<QLabel>(d, "lblResoconto")->text(), u"Selezionate  2 righe"_s);
            QVERIFY(control<QPushButton>(d, "cmdOk")->isEnabled());
            QCOMPARE(d->focusWidget(), grid);
            QCOMPARE(grid->currentIndex().row(), 1);
            QTest::keyClick(grid, Qt::Key_Return);
        });
        QCOMPARE(lookUpLists(&target), QString::number(codes[2]));
        QCOMPARE(target.text(), QString::number(codes[2]));
    }

    // All four descriptions contain an i, and the search leaves the last row, index 3, current.
    // Two steps up reach index 1, Affitti, so O.K. must return codes[1] and not the code of the
    // row selected at first.
    void okChoosesTheRowMovedTo()
    {
        ScriptedPrompt prompt;
        QLineEdit target;
        inLookup([](QWidget *d) {
            searchFor(d, u"i"_s);
            auto *grid = control<QTableView>(d, "Griglia");
            QCOMPARE(grid->model()->rowCount(), 4);
            QTest::keyClick(grid, Qt::Key_Up);
            QTest::keyClick(grid, Qt::Key_Up);
            control<QPushButton>(d, "cmdOk")->click();
        });
        QCOMPARE(lookUpLists(&target), QString::number(codes[1]));
    }

    void doubleClickChoosesThatRow()
    {
        ScriptedPrompt prompt;
        QLabel target(u"prima"_s);
        inLookup([](QWidget *d) {
            // The root box is still empty, so all four lists are found and the current row is not
            // the one clicked next.
            control<QPushButton>(d, "cmdAvvia")->click();
            auto *grid = control<QTableView>(d, "Griglia");
            const QModelIndex first = grid->model()->index(0, 2);
            // visualRect is in viewport coordinates, so the mouse events go to the viewport and
            // not to the grid around it.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
        });
        // A label receives the code as its caption.
        QCOMPARE(lookUpLists(&target), QString::number(codes[0]));
        QCOMPARE(target.text(), QString::number(codes[0]));
    }

    // Of the four lists only Stipendi contains stip, which calls for the singular text.
    void oneRowFoundSaysSo()
    {
        ScriptedPrompt prompt;
        QLineEdit target;
        inLookup([](QWidget *d) {
            searchFor(d, u"stip"_s);
            QCOMPARE(control<QLabel>(d, "lblResoconto")->text(), Expected::SelezionataUnaRiga);
            control<QPushButton>(d, "cmdAnnulla")->click();
        });
        lookUpLists(&target);
    }

    // Nothing found: a notice, and the earlier rows, count and O.K. stay.
    void nothingFoundKeepsTheEarlierResult()
    {
        ScriptedPrompt prompt;
        QLineEdit target(u"7"_s);
        inLookup([&prompt](QWidget *d) {
            searchFor(d, u"fornitori"_s);
            // Expected only after the first search, which finds rows. A pending count of 0 after
            // the second shows that the notice came by then.
            prompt.expectMessage(Expected::NessunDatoSelezionato, QString(), MsgIcon::None);
            searchFor(d, u"100%"_s);
            QCOMPARE(prompt.pendingCount(), 0);
            QCOMPARE(control<QTableView>(d, "Griglia")->model()->rowCount(), 2);
            QCOMPARE(control<QLabel>(d, "lblResoconto")->text(), u"Selezionate  2 righe"_s);
            QVERIFY(control<QPushButton>(d, "cmdOk")->isEnabled());
            control<QPushButton>(d, "cmdAnnulla")->click();
        });
        // Cancelling leaves the caller's box as it was.
        QVERIFY(!lookUpLists(&target));
        QCOMPARE(target.text(), u"7"_s);
    }

    // Both the caller's archive and the optional path are empty, so the search is refused, O.K.
    // stays disabled and no value comes back.
    void noArchiveAndNoPathIsRefused()
    {
        ScriptedPrompt prompt;
        QLineEdit target;
        prompt.expectMessage(
            u"Impossibile eseguire la richiesta. Il database non è aperto e non ne è stato specificato il nome"_s,
            QString(), MsgIcon::Critical);
        inLookup([](QWidget *d) {
            control<QPushButton>(d, "cmdAvvia")->click();
            QVERIFY(!control<QPushButton>(d, "cmdOk")->isEnabled());
            control<QPushButton>(d, "cmdAnnulla")->click();
        });
        QVERIFY(!lookUpLists(&target, QString()));
    }

    // The optional path stands in for the caller's archive.
    void archivePathGivenReplacesTheSource()
    {
        ScriptedPrompt prompt;
        QLineEdit target;
        inLookup([](QWidget *d) {
            searchFor(d, u"affitti"_s);
            QTest::keyClick(control<QTableView>(d, "Griglia"), Qt::Key_Enter);
        });
        // The first path is empty, so the code can come only from the archive named in the last
        // argument. The root affitti matches one row, codes[1].
        QCOMPARE(OpenLookup(nullptr, QString(), u"Elenchi"_s, u"Indice,Descrizione"_s, u"Indice,Descrizione"_s, &target,
                            archive->path()),
                 QString::number(codes[1]));
    }

    void archiveThatCannotBeSearchedSaysSo()
    {
        ScriptedPrompt prompt;
        QLineEdit target;
        // Checked because, with the archive still there, the search would succeed and the expected
        // message would not appear.
        QVERIFY(archive->remove());
        prompt.expectMessage(Expected::RicercaImpossibile, u"Marvolt - Stampa assegni"_s, MsgIcon::Critical);
        inLookup([](QWidget *d) {
            searchFor(d, u"a"_s);
            control<QPushButton>(d, "cmdAnnulla")->click();
        });
        QVERIFY(!lookUpLists(&target));
    }

    // A button is neither a text box nor a label: it receives nothing.
    void anotherKindOfTargetReceivesNothing()
    {
        ScriptedPrompt prompt;
        QPushButton target(u"?"_s);
        inLookup([](QWidget *d) {
            searchFor(d, u"stip"_s);
            control<QPushButton>(d, "cmdOk")->click();
        });
        // The code is still returned: the kind of target decides whether it is written, not
        // whether it is chosen.
        QVERIFY(lookUpLists(&target));
        QCOMPARE(target.text(), u"?"_s);
    }

    // Positions are worked out in twips, 15 to a pixel. A window of 600 by 500 pixels counts as
    // 9120 by 8070 twips, which gives a grid of 592 by 396 pixels and O.K. at y 467.
    void gridFollowsTheWindowSize()
    {
        ScriptedPrompt prompt;
        QLineEdit target;
        inLookup([](QWidget *d) {
            auto *grid = control<QTableView>(d, "Griglia");
            auto *ok = control<QPushButton>(d, "cmdOk");
            d->resize(600, 500);
            QCoreApplication::processEvents();
            // Outer size in twips: (600 * 15 + 120) x (500 * 15 + 570).
            QCOMPARE(grid->width(), (9120 - 240) / 15);
            // Adding 7 before dividing by 15 rounds to the nearest pixel: 5934 / 15 is 395.6, and
            // 5941 / 15 cuts to 396 where 5934 would cut to 395.
            QCOMPARE(grid->height(), (8070 - 2136 + 7) / 15);
            QCOMPARE(ok->y(), (8070 - 1060 + 7) / 15);
            const int columns = grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2);
            QVERIFY(qAbs(columns - grid->viewport()->width()) <= 2);
            // The description gets twice the width of the code; rounding to whole pixels may put
            // them one apart.
            QVERIFY(qAbs(grid->columnWidth(2) - 2 * grid->columnWidth(1)) <= 1);
            // Smaller than its margins, it stops at its minimum.
            d->resize(10, 10);
            QCoreApplication::processEvents();
            QVERIFY(grid->height() > 50 && grid->width() > 100);
            QVERIFY(grid->geometry().bottom() < ok->y());
            control<QPushButton>(d, "cmdAnnulla")->click();
        });
        lookUpLists(&target);
    }

    // The main window's "?": the code chosen lands in the list code box, the
    // focus goes back there and the description is shown as for a typed code.
    void mainWindowGetsTheCodeAndItsDescription()
    {
        MainWindowOnArchive c(*archive);
        c.main.show();
        auto *box = control<QLineEdit>(&c.main, "txtElencoAssegni");
        inLookup([](QWidget *d) {
            QCOMPARE(control<QTableView>(d, "Griglia")->model()->headerData(2, Qt::Horizontal).toString(),
                     u"Descrizione"_s);
            searchFor(d, u"modena"_s);
            QTest::keyClick(control<QTableView>(d, "Griglia"), Qt::Key_Return);
        });
        // The click returns once the lookup has closed, so the checks below see the final state.
        // Only Fornitori Modena contains modena, hence codes[2].
        control<QPushButton>(&c.main, "cmdHelp")->click();
        QCOMPARE(box->text(), QString::number(codes[2]));
        QCOMPARE(c.main.focusWidget(), box);
        QCOMPARE(control<QLabel>(&c.main, "lblDecodElenco")->text(), u"Fornitori Modena"_s);
    }

    void mainWindowCancelKeepsItsCode()
    {
        MainWindowOnArchive c(*archive);
        c.main.show();
        auto *box = control<QLineEdit>(&c.main, "txtElencoAssegni");
        box->setText(u"99"_s);
        inLookup([](QWidget *d) { control<QPushButton>(d, "cmdAnnulla")->click(); });
        control<QPushButton>(&c.main, "cmdHelp")->click();
        QCOMPARE(box->text(), u"99"_s);
        QCOMPARE(c.main.focusWidget(), box);
    }

    // The letter a occurs in Fornitori Bologna, Affitti and Fornitori Modena but not in Stipendi,
    // hence 3 rows. The count text keeps two blanks before the number, as in Italian.
    void englishTexts()
    {
        MainWindowOnArchive c(*archive, {.language = AppState::English});
        c.main.show();
        inLookup([](QWidget *d) {
            QCOMPARE(d->windowTitle(), u"Help"_s);
            QCOMPARE(control<QTableView>(d, "Griglia")->model()->headerData(1, Qt::Horizontal).toString(), u"Index"_s);
            searchFor(d, u"a"_s);
            QCOMPARE(control<QLabel>(d, "lblResoconto")->text(), u"Selected  3 rows"_s);
            control<QPushButton>(d, "cmdAnnulla")->click();
        });
        control<QPushButton>(&c.main, "cmdHelp")->click();
    }
};

ASSEGNI_TEST_MAIN(TestFrmHelp)
#include "tst_frmhelp.moc"
