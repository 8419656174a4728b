/*
 * Drives GuiPrompt through real Qt windows: message boxes, the printer dialog, the help window and
 * the password dialog. Most calls under test block in a modal event loop, so a test first arms
 * onMessageBox or whenOpen, then makes the call; the armed callback runs inside that loop, records
 * what the window shows and closes it. Recorded values are mostly compared after the call has
 * returned. The language, the translations, the prompt in force and the temporary directory are
 * shared by the whole run, so the tests that change the language or the prompt set it again before
 * they end.
 */
#include "app/ui/GuiPrompt.h"
#include "printing/PrinterAlignment.h"
#include "shell/AppState.h"
#include "shell/PrintDevice.h"
#include "shell/QtTranslations.h"
#include "shell/Texts.h"
#include "support/Controls.h"
#include "support/CupsServer.h"
#include "support/Keyboard.h"
#include "support/Messages.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Acts on the message box once it is open.
void onMessageBox(std::function<void(QMessageBox *)> act)
{
    // A zero timer fires on the next turn of an event loop, here the one the box itself starts, so
    // this must be armed before the blocking call. It looks once only; where the box opens later,
    // whenOpen is the one to use. The lambda copies act because this function has returned by the
    // time it runs.
    QTimer::singleShot(0, [act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // QVERIFY returns from the lambda alone: the failure is recorded and act is not called
        // with a null box.
        QVERIFY(box);
        act(box);
    });
}

// Acts on the next modal window of that class once it is open (it may open
// after the caller's own event loop has ended); fails after five seconds.
template <typename Window> void whenOpen(std::function<void(Window *)> act)
{
    // The timer outlives this function, so it is on the heap and both ways out of the callback
    // delete it. The counter is shared because the lambda's own copies are const.
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act, tries] {
        // A modal window of another class counts as a miss and the polling goes on, so a wait for
        // a QMessageBox can start while the printer dialog is still the active one.
        if (auto *window = qobject_cast<Window *>(QApplication::activeModalWidget())) {
            // Stopped before act runs, because act may open a nested event loop (pressPrint does
            // when a question appears) in which a live timer would fire again and act twice.
            // deleteLater keeps the timer, and with it the running lambda, alive until this
            // callback is over.
            timer->stop();
            timer->deleteLater();
            act(window);
        } else if (++*tries > 500) {
            // 500 misses at 10 ms make the five seconds. The run is aborted rather than failed,
            // since the code under test may be sitting in a modal loop that nothing else would
            // end.
            timer->stop();
            timer->deleteLater();
            qFatal("%s never opened", Window::staticMetaObject.className());
        }
    });
    timer->start();
}

// The printer dialog set to "Print to File (PDF)" with this file name.
void chooseFile(QPrintDialog *dialog, const QString &path)
{
    // These are the object names inside Qt's own printer dialog; the QVERIFY below reports it if a
    // Qt version has others.
    auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
    auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
    QVERIFY(printers && file);
    // The file entry is the last one, after the queues: with two queues and the file entry,
    // count() is 3 and the index 2.
    printers->setCurrentIndex(printers->count() - 1);
    file->setText(path);
}

// Clicks OK as a user would, so the dialog's own checks run, the question about an existing file
// among them. If that question opens, this call returns only after it has been answered, so its
// callback must be armed first.
void pressPrint(QPrintDialog *dialog)
{
    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}

// A file that cannot be opened reads as an empty string, which still differs from the "mask" the
// tests expect.
QString fileContent(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// Qt Test runs initTestCase first and then the other slots in the order they are declared, once
// for each row of the matching _data slot. cups stays null where CUPS is not installed, and the
// tests that need a queue then skip themselves.
class TestGuiPrompt : public QObject {
    Q_OBJECT
    std::unique_ptr<CupsServer> cups;
    // Lives as long as the test object, so files made by one test are still there for the next.
    QTemporaryDir dir;

    // Writes the file afresh with the four bytes "mask", whatever an earlier test left there, so
    // that a later fileContent tells whether it was replaced or emptied.
    QString existingPdf() const
    {
        const QString path = dir.filePath(QStringLiteral("maschera.pdf"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write("mask");
        return path;
    }
    // The question in Italian, the language initTestCase sets, followed by an empty line and the
    // full path.
    static QString overwriteQuestion(const QString &path)
    {
        return QStringLiteral("Il file PDF scelto esiste già. Sostituirlo?\n\n") + path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppState::linguaCorrente = AppState::Italian;
        // A print server of the test's own where there is one, so that the
        // dialog lists its queues and never the machine's.
        if (CupsServer::installed()) {
            cups = std::make_unique<CupsServer>(QString::fromLatin1(CupsServer::VirtualPdf));
            // When initTestCase fails, Qt Test runs none of the tests, so nothing goes on to use
            // the machine's own printers by mistake.
            QVERIFY2(cups->ok(), qPrintable(cups->error()));
            cups->useInThisProcess();
        }
    }

    // The printer set-up names the correction of the printer's alignment in force.
    void setupShowsTheAlignmentInForce()
    {
        if (!cups)
            QSKIP("cups is not installed: no printer to set up");
        const QString queue = QString::fromLatin1(CupsServer::VirtualPdf);
        QVERIFY(PrinterAlignment::store(queue, {-15, 20}));
        GuiPrompt prompt;
        QString title;
        QString inside;
        QString otherPrinter;
        QString file;
        // The callback only records, apart from the label check; the comparisons wait until the
        // dialog is closed and the stored correction is reset.
        whenOpen<QPrintDialog>([&](QPrintDialog *dialog) {
            title = dialog->windowTitle();
            auto *label = dialog->findChild<QLabel *>(QStringLiteral("lblCorrezione"));
            QVERIFY(label);
            // A hidden label is recorded as an empty string, because it may still hold its last
            // text.
            inside = label->isVisible() ? label->text() : QString();
            // Another printer chosen in the dialog: its own correction (none stored).
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
            printers->setCurrentText(QString::fromLatin1(CupsServer::Generic));
            otherPrinter = label->text();
            printers->setCurrentIndex(printers->count() - 1); // a file
            file = label->isVisible() ? label->text() : QString();
            dialog->reject();
        });
        prompt.setupPrinter();
        // Reset before the comparisons: a failing QCOMPARE returns at once and would leave the
        // correction in force for the tests that follow.
        QVERIFY(PrinterAlignment::store(queue, {}));
        // The stored pair is shown in tenths with its signs turned over and a decimal comma: -15
        // becomes +1,5 and 20 becomes -2,0.
        const QString correction = Expected::CorrezioneInUso + u" +1,5 / -2,0"_s;
        QCOMPARE(title, QStringLiteral("Imposta stampante - ") + correction);
        QCOMPARE(inside, correction);
        QCOMPARE(otherPrinter, Expected::CorrezioneInUso + u" 0,0 / 0,0"_s);
        // Empty means the label was hidden: for a file no correction is shown, not even the zeros
        // of a printer that has none.
        QCOMPARE(file, QString());
    }

    // The printer dialog's own question before it takes a PDF file that
    // exists speaks the program's words, with No as its default: Enter keeps
    // the file and goes back to the dialog.
    void anExistingPdfIsReplacedOnlyWhenTheUserSaysSo()
    {
        const QString path = existingPdf();
        GuiPrompt prompt;
        QStringList asked;
        whenOpen<QPrintDialog>([&](QPrintDialog *dialog) {
            chooseFile(dialog, path);
            // Armed before pressPrint, whose click does not return while the question is open.
            whenOpen<QMessageBox>([&](QMessageBox *box) {
                asked << box->windowTitle() << box->text();
                QVERIFY(box->defaultButton() == box->button(QMessageBox::No));
                QTest::keyClick(box, Qt::Key_Return);
            });
            pressPrint(dialog);
            // The question is gone and the printer dialog is the active window again, so the first
            // answer did not accept it.
            QCOMPARE(QApplication::activeModalWidget(), dialog);
            // The second press meets the same question; Yes lets the dialog close and
            // choosePrinter return a device.
            whenOpen<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
            pressPrint(dialog);
        });
        const std::unique_ptr<PrintDevice> device = prompt.choosePrinter();
        QVERIFY(device);
        QCOMPARE(asked, (QStringList{QStringLiteral("Stampa assegni"), overwriteQuestion(path)}));
        // Agreeing to replace the file does not touch it yet: the old content is still there while
        // the device exists.
        QCOMPARE(fileContent(path), QStringLiteral("mask"));
    }

    // Where the dialog takes the file without asking, the program asks; No
    // opens the dialog again.
    void askedAfterTheDialogWhenItDidNotAsk()
    {
        const QString path = existingPdf();
        GuiPrompt prompt;
        QStringList asked;
        whenOpen<QPrintDialog>([&](QPrintDialog *dialog) {
            chooseFile(dialog, path);
            // This question comes after the printer dialog has closed, so the wait has to outlast
            // that dialog's event loop.
            whenOpen<QMessageBox>([&](QMessageBox *box) {
                asked << box->windowTitle() << box->text();
                QVERIFY(box->defaultButton() == box->button(QMessageBox::No));
                QCOMPARE(box->icon(), QMessageBox::Warning);
                box->button(QMessageBox::No)->click();
                // Waits for the dialog that choosePrinter opens again after No. Rejecting it ends
                // the call, which then returns no device.
                whenOpen<QPrintDialog>([](QPrintDialog *again) { again->reject(); });
            });
            // accept() called directly closes the dialog without the question that its OK button
            // would raise, which leaves the asking to GuiPrompt.
            dialog->accept();
        });
        QVERIFY(!prompt.choosePrinter());
        QCOMPARE(asked, (QStringList{QStringLiteral("Stampa assegni"), overwriteQuestion(path)}));
        QCOMPARE(fileContent(path), QStringLiteral("mask"));

        // A new file: nothing to ask.
        whenOpen<QPrintDialog>([this](QPrintDialog *dialog) {
            // Nothing has created this name in the directory, so OK closes the dialog at once. No
            // callback is armed for a question: one that appeared would stay open.
            chooseFile(dialog, dir.filePath(QStringLiteral("nuovo.pdf")));
            pressPrint(dialog);
        });
        QVERIFY(prompt.choosePrinter());
    }

    // The system's default printer the first time (not the first in the
    // list), the printer chosen last afterwards.
    void theDialogStartsOnTheDefaultPrinterThenOnTheLastChosen()
    {
        if (!cups)
            QSKIP("cups is not installed: no printer queue to choose");
        GuiPrompt prompt;
        QStringList shown;
        whenOpen<QPrintDialog>([&](QPrintDialog *dialog) {
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
            shown << printers->currentText();
            printers->setCurrentIndex(printers->findText(QString::fromLatin1(CupsServer::Generic)));
            // Accepting is what makes this printer the last chosen; the second dialog is only read
            // and then rejected.
            dialog->accept();
        });
        QVERIFY(prompt.choosePrinter());
        whenOpen<QPrintDialog>([&](QPrintDialog *dialog) {
            shown << dialog->findChild<QComboBox *>(QStringLiteral("printers"))->currentText();
            dialog->reject();
        });
        QVERIFY(!prompt.choosePrinter());
        QCOMPARE(shown,
                 (QStringList{QString::fromLatin1(CupsServer::VirtualPdf), QString::fromLatin1(CupsServer::Generic)}));
    }

    void filtersBecomeQtFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
        // The source alternates descriptions and patterns, parted by bars; each pair becomes
        // "description (patterns)" and pairs are joined with ";;". Four parts, as in "two
        // entries", give two filters. The blank before the bar in the first row is dropped, while
        // the double blank inside the description stays.
        QTest::newRow("archive") << "Database tipo Access  *.mdb |*.mdb"
                                 << "Database tipo Access  *.mdb (*.mdb)";
        QTest::newRow("archive, three kinds") << "Archivio Assegni|*.mdb *.db *.sqlite"
                                              << "Archivio Assegni (*.mdb *.db *.sqlite)";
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

    // "?" on a help page the installation lacks says which page, with the
    // program's title; a page that is there opens without a word.
    void aMissingHelpPageIsNamed()
    {
        AppState::linguaCorrente = AppState::Italian;
        GuiPrompt prompt;
        QString shown;
        onMessageBox([&shown](QMessageBox *box) {
            // Title and text are joined with a bar so that one comparison covers both.
            shown = box->windowTitle() + u'|' + box->text();
            QCOMPARE(box->icon(), QMessageBox::Warning);
            box->button(QMessageBox::Ok)->click();
        });
        // The .hlp name asked for is reported as the .html page under help/ that it stands for.
        prompt.showHelp(u"marvo_fr.hlp"_s, 1, 5);
        QCOMPARE(shown, u"Stampa assegni|Pagina della guida non trovata: help/marvo_fr.html"_s);
        prompt.showHelp(u"marvo_it.hlp"_s, 1, 5);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // The help window is not modal, so showHelp has already returned and the window is looked
        // up by object name. Visibility is checked too, as a top-level widget can exist while
        // hidden.
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        QVERIFY(std::any_of(windows.cbegin(), windows.cend(),
                            [](QWidget *w) { return w->objectName() == u"HelpWindow"_s && w->isVisible(); }));
    }

    // Follows the mapping both ways: MsgIcon and MsgButtons to what QMessageBox shows, and the
    // button pressed back to a MsgAnswer. One prompt serves all four boxes, each with its own
    // callback armed just before its message.
    void messageBoxShowsWhatItIsGivenAndAnswers()
    {
        GuiPrompt prompt;
        onMessageBox([](QMessageBox *box) {
            QCOMPARE(box->text(), Expected::NuovoFoglio);
            QCOMPARE(box->windowTitle(), QStringLiteral("Stampa assegni"));
            QCOMPARE(box->icon(), QMessageBox::NoIcon);
            QCOMPARE(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
            box->button(QMessageBox::Cancel)->click();
        });
        QCOMPARE(prompt.message(Expected::NuovoFoglio, QStringLiteral("Stampa assegni"), MsgIcon::None,
                                MsgButtons::OkCancel),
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

    // A box of a short message is wide enough for its title, as a window
    // manager draws it in bold beside the title bar's buttons.
    void aShortMessageLeavesRoomForItsTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("Italian") << QStringLiteral("Stampa assegni");
        QTest::newRow("Italian, the program's") << QStringLiteral("Marvolt - Stampa assegni");
        QTest::newRow("Spanish") << QStringLiteral("Impresión de cheques");
        QTest::newRow("Spanish, the program's") << QStringLiteral("Marvolt - Impresión de cheques");
    }
    void aShortMessageLeavesRoomForItsTitle()
    {
        QFETCH(QString, title);
        GuiPrompt prompt;
        int width = 0;
        int needed = 0;
        onMessageBox([&](QMessageBox *box) {
            QFont bold = box->font();
            bold.setBold(true);
            const QFontMetrics metrics(bold);
            // The room is the title in bold plus five line heights for the buttons: with a font 16
            // pixels high, 80 pixels more than the title. Measuring with the box's own font keeps
            // the limit right on any platform.
            needed = metrics.horizontalAdvance(title) + 5 * metrics.height();
            // Read while the box is open, since the test has no access to it once message has
            // returned.
            width = box->width();
            box->button(QMessageBox::Ok)->click();
        });
        prompt.message(Expected::CodiceInesistente, title, MsgIcon::Critical, MsgButtons::Ok);
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }

    // Enter presses the default button: Yes on an ordinary question, No on one
    // whose Yes destroys something.
    void enterPressesTheDefaultButton_data()
    {
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::newRow("question") << MsgButtons::YesNo << MsgAnswer::Yes;
        // Differs from the first row in the default button alone, so the same key must give the
        // opposite answer.
        QTest::newRow("destructive question") << MsgButtons::YesNoDefaultNo << MsgAnswer::No;
        QTest::newRow("ok or cancel") << MsgButtons::OkCancel << MsgAnswer::Ok;
    }
    void enterPressesTheDefaultButton()
    {
        QFETCH(MsgButtons, buttons);
        QFETCH(MsgAnswer, answer);
        GuiPrompt prompt;
        // The key goes to the box and not to a button, so it is the box's default that answers.
        onMessageBox([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
        QCOMPARE(prompt.message(QStringLiteral("?"), QString(), MsgIcon::None, buttons), answer);
    }

    // Qt's own buttons speak the program's language, as its messages do
    // ("Scegliere 'Sì'" above a button that reads "Sì").
    void buttonsInTheProgramsLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("cancel");
        // The expected texts keep the "&" that marks the mnemonic, because they are compared with
        // the raw button text.
        QTest::newRow("Italian") << int(AppState::Italian) << QStringLiteral("&Sì") << QStringLiteral("Annulla");
        QTest::newRow("English") << int(AppState::English) << QStringLiteral("&Yes") << QStringLiteral("Cancel");
        QTest::newRow("Spanish") << int(AppState::Spanish) << QStringLiteral("&Sí") << QStringLiteral("Cancelar");
    }
    void buttonsInTheProgramsLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, yes);
        QFETCH(QString, cancel);
        // Switched before a box is opened, so the buttons are read in the new language. A language
        // whose translations cannot be followed fails its row here.
        QVERIFY(QtTranslations::follow(qint16(language)));
        GuiPrompt prompt;
        QString shownYes, shownCancel;
        onMessageBox([&](QMessageBox *box) {
            shownYes = box->button(QMessageBox::Yes)->text();
            box->button(QMessageBox::No)->click();
        });
        prompt.message(QStringLiteral("?"), QString(), MsgIcon::None, MsgButtons::YesNo);
        onMessageBox([&](QMessageBox *box) {
            shownCancel = box->button(QMessageBox::Cancel)->text();
            box->button(QMessageBox::Cancel)->click();
        });
        prompt.message(QStringLiteral("?"), QString(), MsgIcon::None, MsgButtons::OkCancel);
        // Set back before the comparisons, which return on failure and would leave this row's
        // language to the next tests.
        QtTranslations::follow(AppState::English);
        QCOMPARE(shownYes, yes);
        QCOMPARE(shownCancel, cancel);
    }

    // The printer dialog speaks the program's language throughout, where Qt's
    // own catalogues leave some of its words in English.
    void printerDialogInTheProgramsLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QString>("doubleSided");
        QTest::addColumn<QString>("longSide");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("Italian") << int(AppState::Italian) << QStringLiteral("Pagine")
                                 << QStringLiteral("Stampa fronte/retro") << QStringLiteral("Rilegatura sul lato lungo")
                                 << QStringLiteral("Annulla");
        QTest::newRow("English") << int(AppState::English) << QStringLiteral("Pages")
                                 << QStringLiteral("Double Sided Printing") << QStringLiteral("Long side binding")
                                 << QStringLiteral("Cancel");
        QTest::newRow("Spanish") << int(AppState::Spanish) << QStringLiteral("Páginas")
                                 << QStringLiteral("Impresión a doble cara")
                                 << QStringLiteral("Encuadernación por el lado largo") << QStringLiteral("Cancelar");
    }
    void printerDialogInTheProgramsLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, pages);
        QFETCH(QString, doubleSided);
        QFETCH(QString, longSide);
        QFETCH(QString, cancel);
        // The program's language and Qt's translations are separate settings, and this test moves
        // both together.
        AppState::linguaCorrente = qint16(language);
        QVERIFY(QtTranslations::follow(qint16(language)));
        GuiPrompt prompt;
        QStringList shown;
        whenOpen<QPrintDialog>([&](QPrintDialog *dialog) {
            const auto text = [dialog](const char *name) {
                auto *button = dialog->findChild<QAbstractButton *>(QString::fromLatin1(name));
                // A missing control yields a placeholder with its name, so the failed comparison
                // says which one is gone and no null pointer is followed.
                return button ? withoutMnemonic(button->text()) : QStringLiteral("(no %1)").arg(QLatin1String(name));
            };
            auto *duplex = dialog->findChild<QGroupBox *>(QStringLiteral("duplex"));
            shown << text("pagesRadioButton") << (duplex ? duplex->title() : QStringLiteral("(no duplex)"))
                  << text("duplexLong");
            auto *box = dialog->findChild<QDialogButtonBox *>();
            shown << (box ? box->button(QDialogButtonBox::Cancel)->text() : QString());
            dialog->reject();
        });
        QVERIFY(!prompt.choosePrinter());
        // Both settings are restored ahead of the comparison, so a failing row cannot pass its
        // language on; Italian is what the other tests expect.
        QtTranslations::follow(AppState::English);
        AppState::linguaCorrente = AppState::Italian;
        QCOMPARE(shown, (QStringList{pages, doubleSided, longSide, cancel}));
    }

    // Paths and descriptions joined into a message are shown as typed, never as markup.
    void messageTextIsShownAsItIs()
    {
        GuiPrompt prompt;
        const QString text = QStringLiteral("Errore in fase di apertura del database  <b>Conti</b> .");
        // Checks the test's own input: under AutoText, Qt would take this text for markup, so a
        // plain format is a real result and not a matter of luck.
        QVERIFY(Qt::mightBeRichText(text));
        // Starts on a value that fails the final comparison, in case the callback never stores the
        // box's format.
        Qt::TextFormat shownAs = Qt::AutoText;
        onMessageBox([&](QMessageBox *box) {
            shownAs = box->textFormat();
            box->button(QMessageBox::Ok)->click();
        });
        prompt.message(text, QString(), MsgIcon::Exclamation, MsgButtons::Ok);
        QCOMPARE(shownAs, Qt::PlainText);
    }

    // BusyPointer works through the application's override cursor, which is null when nothing
    // holds it. A message shows the arrow while it is open and must leave the wait cursor in force
    // afterwards.
    void busyPointerNestsAndIsNormalInMessages()
    {
        GuiPrompt prompt;
        // showMessage takes no prompt, so this one has to be put in force for it.
        setPrompt(&prompt);
        {
            BusyPointer busy;
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            onMessageBox([](QMessageBox *box) {
                QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
                box->button(QMessageBox::Ok)->click();
            });
            showMessage(QStringLiteral("!"), MsgTitle::None, MsgIcon::None);
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            // The pointer can be given up and taken again within the object's life. After hold,
            // the end of the scope must release it once more, which the check after the block
            // confirms.
            busy.release();
            QVERIFY(!QApplication::overrideCursor());
            busy.hold();
        }
        QVERIFY(!QApplication::overrideCursor());
        // The prompt is a local variable, so it is taken out of force before it is destroyed.
        setPrompt(nullptr);
    }
    // The password of a server archive: asked under the archive's URI, never
    // echoed; what is typed comes back, Cancel and Escape give none.
    void passwordDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("how"); // 0 Enter, 1 the OK button, 2 Escape, 3 the Cancel button
        QTest::addColumn<bool>("given");
        // The characters "&", "<" and ">" and the blank must come back exactly as typed.
        QTest::newRow("Enter") << u"s3gr&ta <b>"_s << 0 << true;
        QTest::newRow("OK") << u"Segreta-2026!"_s << 1 << true;
        // Something is typed in the two cancelling rows as well, to show that it is dropped and
        // not returned.
        QTest::newRow("Escape") << u"segreta"_s << 2 << false;
        QTest::newRow("Cancel") << u"segreta"_s << 3 << false;
    }
    void passwordDialog()
    {
        QFETCH(QString, typed);
        QFETCH(int, how);
        QFETCH(bool, given);
        const QString archive = u"postgresql://ufficio@db.ufficio:5432/assegni?sslmode=<require>"_s;
        GuiPrompt prompt;
        // Puts the earlier prompt back on every way out, a failed check included. It is declared
        // after prompt and so destroyed before it, which means the pointer in force never outlives
        // its object.
        struct InForce {
            Prompt *before;
            ~InForce() { setPrompt(before); }
        } inForce{setPrompt(&prompt)};
        // The connection asks while its operation holds the busy pointer.
        std::optional<BusyPointer> busy;
        busy.emplace();
        // Tells a cancelled dialog from one that never opened, since both could end in no
        // password.
        bool seen = false;
        // QDialog matches any modal dialog, which is why the object name is the first thing
        // compared.
        whenOpen<QDialog>([&](QDialog *dialog) {
            seen = true;
            QCOMPARE(dialog->objectName(), u"dlgPassword"_s);
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
            QCOMPARE(dialog->windowTitle(), u"Marvolt - Stampa assegni"_s);
            QCOMPARE(dialog->findChild<QLabel *>(u"lblPassword"_s)->text(), u"Password per l'archivio"_s);
            auto *where = dialog->findChild<QLabel *>(u"lblArchivio"_s);
            QVERIFY(where);
            // A usual URI is shown whole, in the room it needs.
            QCOMPARE(where->text(), archive);
            QCOMPARE(where->toolTip(), archive);
            // Equal text does not prove that all of it can be seen; the label must also be at
            // least as wide as the URI drawn in its font.
            QVERIFY(where->width() >= where->fontMetrics().horizontalAdvance(archive));
            auto *edit = dialog->findChild<QLineEdit *>(u"txtPassword"_s);
            QVERIFY(edit);
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            QVERIFY(focusIn(edit));
            QCOMPARE(keyboardFaults(dialog), QStringList());
            QTest::keyClicks(edit, typed);
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            // Enter and Escape are sent to the password field, where the user's focus is, so they
            // have to work from there and not only on the dialog.
            switch (how) {
            case 0: QTest::keyClick(edit, Qt::Key_Return); break;
            case 1: buttons->button(QDialogButtonBox::Ok)->click(); break;
            case 2: QTest::keyClick(edit, Qt::Key_Escape); break;
            default: buttons->button(QDialogButtonBox::Cancel)->click(); break;
            }
        });
        const std::optional<QString> answer = prompt.askPassword(archive);
        QVERIFY(seen);
        // Cancelling must give no value at all, which is different from an empty password.
        QCOMPARE(answer, given ? std::optional<QString>(typed) : std::nullopt);
        // The arrow belonged to the dialog alone; the operation that asked still holds the busy
        // pointer.
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        busy.reset();
        QVERIFY(!QApplication::overrideCursor());
    }
};

// The macro supplies the program's main. The .moc file is included after it because the Q_OBJECT
// class is defined in this source and not in a header.
ASSEGNI_TEST_MAIN(TestGuiPrompt)
#include "tst_guiprompt.moc"
