/*
 * Opens the program's windows on a small, scaled screen and measures whether they and their
 * buttons stay in sight. The start-up step first proves that the scale is in force, and the
 * language and archive path, which are shared by the whole process, are reset ahead of each test.
 * The measuring is done by one helper that returns faults as text, so an empty result means the
 * window fits. Further tests drive a window by focus, popup, font or key, and then compare the
 * geometry of its widgets.
 */
#include "app/ui/GuiPrompt.h"
#include "app/ui/frmAssegni.h"
#include "archive/ui/frmCollegamentoServer.h"
#include "layouts/ui/frmImpostazioneModuli.h"
#include "layouts/ui/frmModificaModello.h"
#include "layouts/ui/frmNuovoModello.h"
#include "lists/ui/StmElencoAssegni.h"
#include "lists/ui/frmCompilaElenco.h"
#include "lists/ui/frmCopiaElenco.h"
#include "lists/ui/frmImportaElenco.h"
#include "lists/ui/frmNuovoElencoAssegni.h"
#include "lookup/ui/frmHelp.h"
#include "printing/ui/frmAnteprimaAssegni.h"
#include "printing/ui/frmControlloMaschera.h"
#include "printing/ui/frmRistampaAssegni.h"
#include "shell/AppState.h"
#include "shell/HelpFiles.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/frmInformazioniSu.h"
#include "shell/ui/frmSelezionaLingua.h"
#include "support/Controls.h"
#include "support/Languages.h"
#include "support/MainWindowOnArchive.h"
#include "support/Messages.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>

// An office screen of 1366x768 with the font at 150% (the run sets it up with
// the offscreen platform's screen file): every window fits, its buttons in sight.
namespace {

// What a window manager adds around a window: a title bar a line and a half
// of the font high and thin borders.
constexpr int Border = 4;

// The faults of a window that does not fit the screen, or whose buttons are
// out of sight (the buttons of fields that scroll excepted).
QStringList fitFaults(QWidget *window)
{
    QStringList faults;
    const QRect area = window->screen()->availableGeometry();
    const int titleBar = window->fontMetrics().height() + 10;
    // A window is placed by its frame's corner; the frame is still to come here.
    const QRect frame(window->pos(), window->size() + QSize(2 * Border, titleBar + Border));
    // With a font height of 20 the title bar counts 30, so the frame is 8 wider and 34 taller than
    // the window. The position counts too: a small window placed partly beyond the available area
    // is also a fault.
    if (!area.contains(frame))
        faults.append(QStringLiteral("%1 is %2x%3, beyond the screen of %4x%5")
                          .arg(window->objectName())
                          .arg(frame.width())
                          .arg(frame.height())
                          .arg(area.width())
                          .arg(area.height()));
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (const QAbstractButton *b : buttons) {
        // findChildren() goes down into child windows as well, and the dialogs tested here are
        // children of the main window; their buttons are left to their own call. isVisibleTo()
        // leaves out buttons that are hidden on purpose, such as those on a page not in front.
        if (b->window() != window || !b->isVisibleTo(window))
            continue;
        bool scrolls = false;
        // The walk goes up to the window itself, since the scroll area may be several parents
        // away; inherits() also accepts classes derived from QScrollArea.
        for (const QWidget *p = b->parentWidget(); p && p != window; p = p->parentWidget())
            scrolls = scrolls || p->inherits("QScrollArea");
        if (scrolls)
            continue;
        const QRect onWindow(b->mapTo(window, QPoint(0, 0)), b->size());
        // Both rectangles are in the window's own coordinates, starting at 0,0. A button that is
        // cut off by a single pixel already counts as out of sight.
        if (!window->rect().contains(onWindow))
            faults.append(window->objectName() + QStringLiteral(": ") + b->objectName() +
                          QStringLiteral(" out of sight"));
    }
    return faults;
}

} // namespace

class TestLargeFont : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fails the run at once when the scaled screen is not set up; on an ordinary large screen the
    // fit checks could pass without proving anything.
    void initTestCase()
    {
        // Qt turns the 144 dpi into a scale of 1.5: what stays for the windows
        // is a screen of 911x512.
        QVERIFY(QGuiApplication::primaryScreen()->devicePixelRatio() > 1.4);
        // Organisation and application are given by name, so the value lands in that store
        // whatever names the test program itself runs under.
        QSettings(QStringLiteral("Assegni"), QStringLiteral("Assegni"))
            .setValue(QStringLiteral("Parametri/LinguaCorrente"), QStringLiteral(" 0"));
    }
    // Runs before each data row too, so a language set by one row, or an archive path left by an
    // earlier test, does not reach the next.
    void init()
    {
        AppState::linguaCorrente = AppState::Italian;
        AppState::databasePath.clear();
    }

    // Qt Test pairs the function with its test by the _data suffix; the rows supply the "language"
    // column that QFETCH reads.
    void everyWindowFits_data() { addLanguageRows(); }
    // A failed QCOMPARE leaves the function, so the windows after the first one that does not fit
    // go unmeasured for that language.
    void everyWindowFits()
    {
        QFETCH(int, language);
        // Must be declared before the windows below: they are children of c.main but live on the
        // stack, and being destroyed in reverse order they leave their parent before it goes.
        // Declared the other way round, the parent would delete objects it does not own.
        MainWindowOnArchive c({.language = qint16(language)});
        const qint32 key =
            c.archive.addLayout(TempArchive::sampleLayout(QStringLiteral("Banca Nazionale del Lavoro, fogli da tre")));
        c.main.load();
        c.main.show();
        QCOMPARE(fitFaults(&c.main), QStringList());

        // A description of 100 characters, to show whether a long name pushes the window beyond
        // the screen. The faults are joined so that a failure prints their text together.
        frmImpostazioneModuli editorNew(0, QString(100, u'D'), &c.main);
        editorNew.show();
        QCOMPARE(fitFaults(&editorNew).join(u'\n'), QString());
        frmImpostazioneModuli editorLoaded(key, QStringLiteral("Banca Nazionale del Lavoro, fogli da tre"), &c.main);
        editorLoaded.show();
        QCOMPARE(fitFaults(&editorLoaded), QStringList());

        frmNuovoModello created(&c.main);
        created.show();
        QCOMPARE(fitFaults(&created), QStringList());
        frmModificaModello renamed(key, &c.main);
        renamed.show();
        QCOMPARE(fitFaults(&renamed), QStringList());
        frmSelezionaLingua chooser(&c.main);
        chooser.show();
        QCOMPARE(fitFaults(&chooser), QStringList());
        frmInformazioniSu about(&c.main);
        about.show();
        QCOMPARE(fitFaults(&about), QStringList());
        frmCollegamentoServer server(&c.main);
        server.show();
        QCOMPARE(fitFaults(&server), QStringList());

        // The list has to be in the archive before load() is given its code; the same code serves
        // the copy and report windows further down.
        const qint32 code = c.archive.addList(QStringLiteral("Pagamenti di dicembre"));
        frmCompilaElenco compilation(&c.main);
        QVERIFY(compilation.load(code));
        compilation.show();
        QCOMPARE(fitFaults(&compilation).join(u'\n'), QString());
        frmImportaElenco import(&c.main);
        import.show();
        QCOMPARE(fitFaults(&import).join(u'\n'), QString());
        frmNuovoElencoAssegni newList(frmNuovoElencoAssegni::Then::HandBack, &c.main);
        newList.show();
        QCOMPARE(fitFaults(&newList), QStringList());
        frmCopiaElenco copied(code, &c.main);
        copied.show();
        QCOMPARE(fitFaults(&copied), QStringList());
        frmHelp lookup({c.archive.path(),
                        QStringLiteral("Elenchi"),
                        {QStringLiteral("Indice"), QStringLiteral("Descrizione")},
                        {QStringLiteral("Indice"), QStringLiteral("Descrizione")},
                        QString()},
                       &c.main);
        lookup.show();
        QCOMPARE(fitFaults(&lookup), QStringList());
        StmElencoAssegni report(code, &c.main);
        report.show();
        QCOMPARE(fitFaults(&report), QStringList());
        frmRistampaAssegni reprint(QStringLiteral("3"), &c.main);
        reprint.show();
        QCOMPARE(fitFaults(&reprint), QStringList());
        // A sheet of A4 at the preview's resolution.
        QImage sheet(794, 1123, QImage::Format_RGB32);
        // A new QImage has undefined pixels until it is filled. At 1123 pixels the sheet is more
        // than twice the screen's 512, so the preview cannot show it whole and still keep its
        // buttons in sight.
        sheet.fill(Qt::white);
        frmAnteprimaAssegni preview({sheet, sheet}, &c.main);
        preview.show();
        QCOMPARE(fitFaults(&preview).join(u'\n'), QString());
        frmControlloMaschera maskCheck(QStringLiteral("Modello"), 1, MaskChecks::First, QPointF(), &c.main);
        maskCheck.show();
        QCOMPARE(fitFaults(&maskCheck).join(u'\n'), QString());
    }

    // The password dialog fits the screen however long the archive's URI.
    void passwordDialogFits_data() { addLanguageRows(); }
    void passwordDialogFits()
    {
        QFETCH(int, language);
        AppState::linguaCorrente = qint16(language);
        const QString archive = QStringLiteral("postgresql://ufficio@db1.ufficio.local:5432,db2.ufficio.local:5432/"
                                               "assegni?target_session_attrs=read-write&sslmode=verify-full&"
                                               "sslrootcert=/etc/ssl/certs/ufficio-root.crt&application_name=") +
                                QString(120, u'x');
        GuiPrompt prompt;
        bool seen = false;
        QStringList faults;
        // Set up before askPassword(), which returns only once the dialog is closed. The callback
        // collects faults instead of asserting: a failing QVERIFY would leave the lambda before
        // reject() and the dialog would stay open.
        whenDialogOpens("dlgPassword", [&](QWidget *dialog) {
            seen = true;
            faults = fitFaults(dialog);
            // Cut in its middle, the whole address in the tooltip.
            const auto *where = dialog->findChild<QLabel *>(QStringLiteral("lblArchivio"));
            if (!where || !where->text().contains(QChar(0x2026)) || where->toolTip() != archive)
                faults.append(QStringLiteral("the address is not cut in its middle"));
            // Rejecting the dialog is what lets askPassword() return, here with nullopt.
            static_cast<QDialog *>(dialog)->reject();
        });
        QCOMPARE(prompt.askPassword(archive), std::nullopt);
        // Without this, a dialog that never opened would pass, since the fault list would still be
        // empty.
        QVERIFY(seen);
        QCOMPARE(faults, QStringList());
    }

    // The editor's fields scroll when the screen is too small for them; the
    // focus moving down the boxes brings each into sight.
    void editorFieldsScrollIntoSight()
    {
        TempArchive a;
        ScriptedPrompt prompt;
        frmImpostazioneModuli editor(0, QStringLiteral("Nuovo"));
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto *last = control<QLineEdit>(&editor, "txtCausaleLarghezza");
        auto *first = control<QLineEdit>(&editor, "txtNumeroAssegni");
        first->setFocus(Qt::TabFocusReason);
        // The key goes to whichever widget has the focus at that moment, as it would for a user.
        // The bound ends the loop if the focus never arrives, and the check after it then fails.
        for (int i = 0; i < 36 && !last->hasFocus(); ++i) // the 36 boxes
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(last->hasFocus());
        const QRect onWindow(last->mapTo(&editor, QPoint(0, 0)), last->size());
        QVERIFY(editor.rect().contains(onWindow));
        // Lying inside the editor's rectangle is not enough, as the scroll area can still clip the
        // box; the visible part must be as large as the box itself.
        QVERIFY(last->visibleRegion().boundingRect().size() == last->size());
    }

    void selectorShowsDescriptionsWhole()
    {
        MainWindowOnArchive c;
        const QStringList descriptions{
            QStringLiteral("Banca Nazionale del Lavoro, fogli da tre"),
            QStringLiteral("Cassa di Risparmio di Bologna - mod. 3 c"),
            QStringLiteral("Credito Emiliano, assegni circolari 2026"),
            QString(100, u'W'),
        };
        // Added before c.start(), so that the selector finds them when the window starts.
        for (const QString &d : descriptions)
            c.archive.addLayout(TempArchive::sampleLayout(d));
        c.start();
        auto *selector = layoutSelector(c.main);
        QLineEdit *edit = selector->lineEdit();
        // The 40-character descriptions, in the box.
        for (qsizetype i = 0; i < 3; ++i) {
            // Guards the sample texts: a shortened description would make the width check below
            // easier without anyone noticing.
            QCOMPARE(descriptions[i].size(), 40);
            // Four pixels are kept free at the sides: in an edit 300 wide the text may take 296.
            QVERIFY2(edit->fontMetrics().horizontalAdvance(descriptions[i]) <= edit->width() - 4,
                     qPrintable(descriptions[i]));
        }
        // The longest, in the drop-down.
        selector->showPopup();
        QAbstractItemView *list = selector->view();
        QVERIFY(list->isVisible());
        // The viewport is measured, not the view, because a frame or scroll bar takes width away
        // from the text.
        QVERIFY(list->viewport()->width() >= list->fontMetrics().horizontalAdvance(descriptions[3]));
        selector->hidePopup();
    }

    // The "?" beside the list code is as tall as the box and holds its sign.
    void helpButtonGrowsWithTheBox()
    {
        // A desktop whose font is larger still, the window built in it.
        const QFont before = QApplication::font();
        QFont large = before;
        // A 10 point font becomes 16 point. The factor works on a size in points; a font set in
        // pixels reports -1 here.
        large.setPointSizeF(before.pointSizeF() * 1.6);
        QApplication::setFont(large);
        MainWindowOnArchive c({.linked = false});
        // The message has to be announced before load(), which brings it up because no archive is
        // linked.
        c.prompt.expectMessage(Expected::DatabaseNonImpostato, QStringLiteral("Stampa assegni"), MsgIcon::Exclamation);
        c.main.load();
        c.main.show();
        // Put back before the first check, since a failing check returns at once and would leave
        // the large font to the tests that follow.
        QApplication::setFont(before);
        auto *help = control<QPushButton>(&c.main, "cmdHelp");
        auto *code = control<QLineEdit>(&c.main, "txtElencoAssegni");
        QVERIFY(help->height() >= code->height());
        QVERIFY(help->width() >= help->fontMetrics().horizontalAdvance(u'?') + 6);
        // Ten digits are the length of the largest qint32, 2147483647, the type in which list
        // codes are held.
        QVERIFY(code->width() >= code->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    }

    // The help opens in the middle of the screen and Escape closes it.
    void helpWindowOpensCentredAndClosesWithEscape()
    {
        GuiPrompt prompt;
        QWidget owner;
        owner.show();
        // Has to come before showHelp(): the help window is looked up below as a child of this
        // owner.
        prompt.setParentWindow(&owner);
        prompt.showHelp(QStringLiteral("marvo_it.hlp"), HelpFiles::Contents, 0);
        auto *help = owner.findChild<HelpWindow *>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        const QRect area = help->screen()->availableGeometry();
        // Two pixels allow for rounding: on an area 911 wide from 0, whose centre is 455, a centre
        // from 453 to 457 passes. Vertically it is enough that the title bar is not above the
        // area.
        QVERIFY(qAbs(help->frameGeometry().center().x() - area.center().x()) <= 2);
        QVERIFY(help->frameGeometry().top() >= area.top());
        QCOMPARE(fitFaults(help).join(u'\n'), QString());
        // Waits for activation because an Escape handled as a shortcut takes effect only in the
        // active window.
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTest::keyClick(help, Qt::Key_Escape);
        QVERIFY(!help->isVisible());
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output is included after it, under a
// name that has to follow the source file's.
ASSEGNI_TEST_MAIN(TestLargeFont)
#include "tst_largefont.moc"
