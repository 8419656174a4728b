#include "app/ui/frmAssegni.h"
#include "printing/PrinterAlignment.h"
#include "printing/ui/frmAllineamentoStampante.h"
#include "printing/ui/frmControlloMaschera.h"
#include "shell/AppState.h"
#include "shell/Texts.h"
#include "support/CalibrationScans.h"
#include "support/Controls.h"
#include "support/CupsServer.h"
#include "support/Files.h"
#include "support/Keyboard.h"
#include "support/MainWindowOnArchive.h"
#include "support/Messages.h"
#include "support/PdfInk.h"
#include "support/PdfText.h"
#include "support/SaneTestScanner.h"
#include "support/SheetScans.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString NewSheet = Expected::NuovoFoglio;

QStringList payeesByPage(const PdfContent &pdf)
{
    QStringList pages;
    for (int p = 0; p < pdf.pageCount(); ++p) {
        QStringList names;
        for (const QString &name : {u"Mario"_s, u"Anna"_s, u"Luca"_s})
            if (pdf.find(p, name).page == p)
                names.append(name);
        pages.append(names.join(u' '));
    }
    return pages;
}

// Types into the focused box and moves on with Tab, as a user would.
void typeAndTab(const QString &text)
{
    QWidget *box = QApplication::focusWidget();
    QVERIFY(box);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

// Presses the dialog's button by its Alt letter, as a user would, once the
// dialog has the focus.
void pressByMnemonic(QWidget *dialog, QPushButton *button)
{
    dialog->activateWindow();
    QTRY_VERIFY(QApplication::focusWidget() && dialog->isAncestorOf(QApplication::focusWidget()));
    const qsizetype amp = button->text().indexOf(u'&');
    QVERIFY(amp >= 0);
    QTest::keyClick(QApplication::focusWidget(), button->text().at(amp + 1).toLower().toLatin1(), Qt::AltModifier);
}

} // namespace

// The preview, the reprint and the printer alignment, driven from the main
// window with the keyboard.
class TestPrintWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<CupsServer> cups;
    std::unique_ptr<MainWindowOnArchive> desk;
    QString listCode;

    void press(const char *button)
    {
        auto *b = control<QPushButton>(&desk->main, button);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }

    // The suite's own print server with its generic queue, started for the
    // first test that prints on paper.
    void startPrintServer()
    {
        if (!cups) {
            cups = std::make_unique<CupsServer>(QString::fromLatin1(CupsServer::Generic));
            cups->useInThisProcess();
        }
        QVERIFY2(cups->ok(), qPrintable(cups->error()));
    }

private Q_SLOTS:
    void init()
    {
        desk = std::make_unique<MainWindowOnArchive>();
        desk->archive.addLayout(TempArchive::sampleLayout(u"Sample"_s));
        listCode = QString::number(
            desk->archive.addList(u"Three"_s, {TempArchive::entry(10000, QDate(1997, 3, 5), u"Mario"_s),
                                               TempArchive::entry(20000, QDate(1997, 3, 5), u"Anna"_s),
                                               TempArchive::entry(30000, QDate(1997, 3, 5), u"Luca"_s)}));
        desk->start();
        desk->main.setLayoutSelectorText(u"Sample"_s);
        control<QLineEdit>(&desk->main, "txtElencoAssegni")->setText(listCode);
        control<QLineEdit>(&desk->main, "txtPrimoFoglio")->setText(u"1"_s);
    }
    void cleanup() { desk.reset(); }

    void buttonsAndMenuEntry()
    {
        QCOMPARE(withoutMnemonic(control<QPushButton>(&desk->main, "cmdAnteprima")->text()), u"Anteprima assegni"_s);
        QCOMPARE(withoutMnemonic(control<QPushButton>(&desk->main, "cmdRistampa")->text()), u"Ristampa assegni"_s);
        QCOMPARE(withoutMnemonic(control<QAction>(&desk->main, "mnuFileAllineamentoStampante")->text()),
                 u"Allineamento stampante"_s);
        QCOMPARE(keyboardFaults(&desk->main), QStringList());
    }

    // Sheet by sheet with Page Down and Page Up, then Enter prints the run
    // previewed, asking for the printer and for each new sheet as a run does.
    void previewTurnsTheSheetsAndPrints()
    {
        const QString pdf = desk->archive.filePath(u"checks.pdf"_s);
        QString seen;
        whenDialogOpens("frmAnteprimaAssegni", [&](QWidget *d) {
            // Keys go where the focus is once the dialog is active, which a
            // loaded machine delivers later than the dialog's opening.
            QVERIFY(QTest::qWaitForWindowActive(d));
            QTRY_VERIFY(QApplication::focusWidget() && d->isAncestorOf(QApplication::focusWidget()));
            QCOMPARE(keyboardFaults(d), QStringList());
            auto *sheet = control<QLabel>(d, "lblFoglio");
            seen = sheet->text();
            QVERIFY(!control<QPushButton>(d, "cmdPrecedente")->isEnabled());
            QTest::keyClick(d, Qt::Key_PageDown);
            seen += u" | "_s + sheet->text();
            QVERIFY(!control<QPushButton>(d, "cmdSeguente")->isEnabled());
            QTest::keyClick(d, Qt::Key_PageDown);
            QTest::keyClick(d, Qt::Key_PageUp);
            seen += u" | "_s + sheet->text();
            QVERIFY(!control<QLabel>(d, "imgFoglio")->pixmap().isNull());
            desk->prompt.expectPrinter(pdf);
            desk->prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel);
            QTest::keyClick(d, Qt::Key_Return);
        });
        press("cmdAnteprima");
        QCOMPARE(seen, u"Foglio 1 di 2 | Foglio 2 di 2 | Foglio 1 di 2"_s);
        QCOMPARE(desk->prompt.pendingCount(), 0);
        QCOMPARE(payeesByPage(readPdf(pdf)), (QStringList{u"Mario"_s, u"Anna Luca"_s}));
    }

    void previewClosedPrintsNothing()
    {
        whenDialogOpens("frmAnteprimaAssegni", [](QWidget *d) { QTest::keyClick(d, Qt::Key_Escape); });
        press("cmdAnteprima");
        QCOMPARE(desk->prompt.pendingCount(), 0);
    }

    // Checks 2 and 3 on a first sheet of one free place: Anna alone there.
    // A refused range keeps the dialog open with the focus on its box.
    void reprintFromTheDialog()
    {
        const QString pdf = desk->archive.filePath(u"reprint.pdf"_s);
        QString focusAfterRefusal;
        whenDialogOpens("frmRistampaAssegni", [&](QWidget *d) {
            // Keys go where the focus is once the dialog is active, which a
            // loaded machine delivers later than the dialog's opening.
            QVERIFY(QTest::qWaitForWindowActive(d));
            QTRY_VERIFY(QApplication::focusWidget() && d->isAncestorOf(QApplication::focusWidget()));
            QCOMPARE(d->windowTitle(), u"Ristampa assegni"_s);
            QCOMPARE(keyboardFaults(d), QStringList());
            QCOMPARE(control<QLineEdit>(d, "txtPrimoFoglio")->text(), u"1"_s);
            typeAndTab(u"3"_s);
            typeAndTab(u"2"_s);
            desk->prompt.expectMessage(Expected::FormatoErrato, TitleProgram, MsgIcon::Exclamation);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            focusAfterRefusal = QApplication::focusWidget()->objectName();
            QVERIFY(d->isVisible());
            auto *from = control<QLineEdit>(d, "txtDalNumero");
            from->setFocus();
            from->selectAll();
            typeAndTab(u"2"_s);
            QWidget *to = QApplication::focusWidget();
            static_cast<QLineEdit *>(to)->selectAll();
            typeAndTab(u"3"_s);
            desk->prompt.expectPrinter(pdf);
            desk->prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        press("cmdRistampa");
        QCOMPARE(focusAfterRefusal, u"txtAlNumero"_s);
        QCOMPARE(desk->prompt.pendingCount(), 0);
        QCOMPARE(payeesByPage(readPdf(pdf)), (QStringList{u"Anna"_s, u"Luca"_s}));
    }

    void alignmentRefusesAPdf()
    {
        desk->prompt.expectPrinter(desk->archive.filePath(u"align.pdf"_s));
        desk->prompt.expectMessage(u"L'allineamento vale per le stampanti, non per i file PDF"_s, TitleProgram,
                                   MsgIcon::Exclamation);
        choose(desk->main, "mnuFileAllineamentoStampante");
        QCOMPARE(desk->prompt.pendingCount(), 0);
        QVERIFY(!QFile::exists(desk->archive.filePath(u"align.pdf"_s)));
    }

    // The calibration page reaches the printer; the dialog shows the
    // correction in force and keeps where the cross fell, within 20 mm.
    void alignmentOnAPrinter()
    {
        if (!CupsServer::installed())
            QSKIP("cups is not installed");
        startPrintServer();
        if (QTest::currentTestFailed())
            return;
        const QString queue = QString::fromLatin1(CupsServer::Generic);
        QVERIFY(PrinterAlignment::store(queue, {10, -5}));
        desk->prompt.expectPrinterQueue(queue);
        QString inForce;
        whenDialogOpens("frmAllineamentoStampante", [&](QWidget *d) {
            QVERIFY(QTest::qWaitForWindowActive(d));
            QTRY_VERIFY(QApplication::focusWidget() && d->isAncestorOf(QApplication::focusWidget()));
            QCOMPARE(control<QLabel>(d, "lblStampante")->text(), queue);
            QCOMPARE(keyboardFaults(d), QStringList());
            inForce = control<QLabel>(d, "lblInUso")->text();
            QCOMPARE(control<QLineEdit>(d, "txtOrizzontale")->text(), u"10"_s);
            QVERIFY2(control<QLineEdit>(d, "txtOrizzontale")->hasFocus(),
                     QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");
            typeAndTab(u"-250"_s);
            typeAndTab(u"20"_s);
            desk->prompt.expectMessage(u"Lo scostamento va da -200 a 200 decimi di millimetro"_s, TitleProgram,
                                       MsgIcon::Exclamation);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(d->isVisible());
            QVERIFY(control<QLineEdit>(d, "txtOrizzontale")->hasFocus());
            QTest::keyClicks(QApplication::focusWidget(), u"-15"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        choose(desk->main, "mnuFileAllineamentoStampante");
        QCOMPARE(desk->prompt.pendingCount(), 0);
        QCOMPARE(inForce, Expected::CorrezioneInUso + u" -1,0 / +0,5"_s);
        QCOMPARE(PrinterAlignment::measured(queue), QPoint(-15, 20));
        const QList<CupsServer::Job> jobs = cups->waitForJobs(queue, 1);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].title, u"Assegni - Allineamento stampante"_s);
        const QString printed = cups->toPdf(jobs[0]);
        // Two crosses, each with its place (two numbers and their units), and the title.
        QVERIFY(readPdf(printed).wordsOnPage(0).size() >= 10);
        // The first cross 30 mm into the printable area, which begins 12
        // points from the paper's edges: its arms 10 mm long, uncorrected.
        const PdfInk ink(printed, 0, 300);
        const double centre = 30 + 12 * 25.4 / 72;
        const std::optional<QPointF> across = ink.topLeftIn(QRectF(centre - 5.5, centre - 0.4, 11, 0.8));
        QVERIFY(across);
        QVERIFY2(qAbs(across->x() - (centre - 5)) < 0.2, qPrintable(QString::number(across->x())));
        const std::optional<QPointF> down = ink.topLeftIn(QRectF(centre - 0.4, centre - 5.5, 0.8, 3));
        QVERIFY(down);
        QVERIFY2(qAbs(down->y() - (centre - 5)) < 0.2, qPrintable(QString::number(down->y())));
        QVERIFY(PrinterAlignment::store(queue, {}));
        cups->forgetJobs();
    }

    // The page the printer printed, scanned as if the printer had put it 2 mm
    // to the right and 1.5 mm up: a scan that is no calibration page changes
    // nothing; the page's scan proposes (20, -15) in the boxes, and Conferma
    // keeps it. All by the keyboard.
    void alignmentMeasuredFromAScan()
    {
        if (!CupsServer::installed())
            QSKIP("cups is not installed");
        startPrintServer();
        if (QTest::currentTestFailed())
            return;
        const QString queue = QString::fromLatin1(CupsServer::Generic);
        QVERIFY(PrinterAlignment::store(queue, {}));
        QTemporaryDir dir;
        const QString blank = dir.filePath(u"blank.png"_s);
        const QString scan = dir.filePath(u"scan.png"_s);
        QImage white(1240, 1748, QImage::Format_Grayscale8);
        white.fill(Qt::white);
        white.setDotsPerMeterX(5906);
        white.setDotsPerMeterY(5906);
        QVERIFY(white.save(blank));

        desk->prompt.expectPrinterQueue(queue);
        QString measured;
        whenDialogOpens("frmAllineamentoStampante", [&](QWidget *d) {
            QVERIFY(QTest::qWaitForWindowActive(d));
            QCOMPARE(keyboardFaults(d), QStringList());
            const QList<CupsServer::Job> jobs = cups->waitForJobs(queue, 1);
            QCOMPARE(jobs.size(), 1);
            QVERIFY(scanOfPdf(cups->toPdf(jobs[0]), scan, QPointF(2.0, -1.5)));

            QPushButton *measure = control<QPushButton>(d, "cmdMisura");
            const auto pressMeasure = [measure, d] { pressByMnemonic(d, measure); };
            desk->prompt.expectOpenFile(blank);
            desk->prompt.expectMessage(Texts::get(Text::SegniRiferimentoMancanti).arg(0).arg(4), TitleProgram,
                                       MsgIcon::Exclamation);
            pressMeasure();
            QTRY_COMPARE(desk->prompt.pendingCount(), 0); // a mnemonic presses its button a moment later
            QCOMPARE(control<QLineEdit>(d, "txtOrizzontale")->text(), u"0"_s);
            QCOMPARE(control<QLineEdit>(d, "txtVerticale")->text(), u"0"_s);
            QVERIFY(!control<QLabel>(d, "lblMisura")->isVisible());

            desk->prompt.expectOpenFile(scan);
            pressMeasure();
            QTRY_COMPARE(control<QLineEdit>(d, "txtOrizzontale")->text(), u"20"_s);
            QCOMPARE(desk->prompt.pendingCount(), 0);
            QCOMPARE(control<QLineEdit>(d, "txtVerticale")->text(), u"-15"_s);
            measured = control<QLabel>(d, "lblMisura")->text();
            QVERIFY(control<QPushButton>(d, "cmdConferma")->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        choose(desk->main, "mnuFileAllineamentoStampante");
        QCOMPARE(desk->prompt.pendingCount(), 0);
        QVERIFY2(measured.startsWith(u"Misurato dalla scansione: scostamento "_s), qPrintable(measured));
        QVERIFY2(measured.contains(u"rotazione 0,00 gradi"_s), qPrintable(measured));
        QVERIFY2(measured.endsWith(Texts::get(Text::CorrezionePropostaScansione)), qPrintable(measured));
        QCOMPARE(PrinterAlignment::measured(queue), QPoint(20, -15));
        QVERIFY(PrinterAlignment::store(queue, {}));
        cups->forgetJobs();
    }

    // The mask printed on paper, scanned and checked from the File menu, by
    // keyboard alone: the queue's printable area is where the layout begins;
    // a picture without the mask changes nothing, a scan of the mask a little
    // off lists every field in place, one further off marks every field.
    void maskCheckedFromAScan()
    {
        if (!CupsServer::installed())
            QSKIP("cups is not installed");
        startPrintServer();
        if (QTest::currentTestFailed())
            return;
        const QString queue = QString::fromLatin1(CupsServer::Generic);
        QVERIFY(PrinterAlignment::store(queue, {}));
        QTemporaryDir dir;
        const QString blank = dir.filePath(u"blank.png"_s);
        writeFile(blank, sheetScan("png", QSizeF(210, 297), 150));
        QString printed;
        {
            desk->prompt.expectPrinterQueue(queue);
            press("cmdStampaMaschera");
            QCOMPARE(desk->prompt.pendingCount(), 0);
            const QList<CupsServer::Job> jobs = cups->waitForJobs(queue, 1);
            QCOMPARE(jobs.size(), 1);
            printed = cups->toPdf(jobs[0]);
        }
        const QString inPlace = dir.filePath(u"in-place.png"_s);
        const QString off = dir.filePath(u"off.png"_s);
        QVERIFY(scanOfPdf(printed, inPlace, QPointF(0.2, -0.2)));
        QVERIFY(scanOfPdf(printed, off, QPointF(0, 1.2)));

        desk->prompt.expectPrinterQueue(queue);
        QStringList results;
        QStringList downs;
        QString summaries;
        const auto steps = [&](QWidget *d) {
            QVERIFY(QTest::qWaitForWindowActive(d));
            QCOMPARE(keyboardFaults(d), QStringList());
            QPushButton *scan = control<QPushButton>(d, "cmdScansione");
            QCOMPARE(d->focusWidget(), scan);
            auto *fields = control<QTreeWidget>(d, "lstCampi");
            const auto column = [fields](int c) {
                QStringList texts;
                for (int i = 0; i < fields->topLevelItemCount(); ++i)
                    texts.append(fields->topLevelItem(i)->text(c));
                return texts;
            };
            const auto pressScan = [scan, d] { pressByMnemonic(d, scan); };
            desk->prompt.expectOpenFile(blank);
            desk->prompt.expectMessage(Texts::get(Text::RigheXMancanti).arg(0).arg(11), TitleProgram,
                                       MsgIcon::Exclamation);
            pressScan();
            QTRY_COMPARE(desk->prompt.pendingCount(), 0);
            QCOMPARE(fields->topLevelItemCount(), 0);

            desk->prompt.expectOpenFile(inPlace);
            pressScan();
            QTRY_COMPARE(fields->topLevelItemCount(), 11);
            results.append(column(4).join(u","_s));
            summaries = control<QLabel>(d, "lblEsito")->text();

            desk->prompt.expectOpenFile(off);
            pressScan();
            QTRY_VERIFY(column(4).join(u","_s) != results.first());
            results.append(column(4).join(u","_s));
            downs = column(3);
            summaries += u'|' + control<QLabel>(d, "lblEsito")->text();
            QVERIFY(!control<QLabel>(d, "imgFoglio")->pixmap().isNull());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        };
        // Closed whatever the steps found, so that a failure cannot keep it open.
        whenDialogOpens("frmControlloMaschera", [&](QWidget *d) {
            steps(d);
            if (d->isVisible())
                d->close();
        });
        choose(desk->main, "mnuFileControlloMaschera");
        QCOMPARE(desk->prompt.pendingCount(), 0);
        QCOMPARE(results, QStringList({QStringList(11, u"a posto"_s).join(u","_s),
                                       QStringList(11, u"fuori posto"_s).join(u","_s)}));
        for (const QString &down : downs) {
            const double mm = QString(down).replace(u',', u'.').toDouble();
            QVERIFY2(down.startsWith(u'+') && std::abs(mm - 1.2) <= 0.15, qPrintable(down));
        }
        QCOMPARE(summaries,
                 Texts::get(Text::CampiTuttiAPosto).arg(11) + u'|' + Texts::get(Text::CampiFuoriPosto).arg(11).arg(11));
        cups->forgetJobs();
    }

    // Without a layout chosen the window does not open.
    void maskCheckNeedsALayout()
    {
        desk->main.setLayoutSelectorText(QString());
        desk->prompt.expectMessage(Texts::get(Text::IndicareModelloAssegno), TitleProgram, MsgIcon::Exclamation);
        choose(desk->main, "mnuFileControlloMaschera");
        QCOMPARE(desk->prompt.pendingCount(), 0);
        QVERIFY(control<QWidget>(&desk->main, "cmbModuloAssegno")->hasFocus());
    }

    // The mask's scan from the scanner attached, in a process of its own:
    // the scanners listed when first asked for, its picture (a white glass)
    // checked as a file's would be, and the window left as it was.
    void maskCheckFromAScanner()
    {
        if (!SaneTestScanner::inProcessOfItsOwn())
            return;
        const SaneTestScanner scanner({u"test-picture \"Solid white\""_s});
        QVERIFY(scanner.ok());
        frmControlloMaschera dialog(u"Sample"_s, desk->main.selectedLayoutKey(), MaskChecks::First, QPointF());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(keyboardFaults(&dialog), QStringList());
        auto *combo = control<QComboBox>(&dialog, "cmbScanner");
        QVERIFY(!combo->isVisible());
        desk->prompt.expectMessage(Texts::get(Text::RigheXMancanti).arg(0).arg(11), TitleProgram, MsgIcon::Exclamation);
        pressByMnemonic(&dialog, control<QPushButton>(&dialog, "cmdScanner"));
        QTRY_COMPARE(desk->prompt.pendingCount(), 0);
        QVERIFY(combo->isVisible());
        QCOMPARE(combo->count(), 1);
        QCOMPARE(combo->currentData().toString(), u"test:0"_s);
        QCOMPARE(control<QTreeWidget>(&dialog, "lstCampi")->topLevelItemCount(), 0);
        QVERIFY(!dialog.shownCheck());
    }

    // The scanner attached is found when first asked for and shown in the
    // window; its picture (a white glass, here) is measured as a file's
    // would be, and a picture without the marks changes nothing.
    void alignmentFromAScanner()
    {
        const SaneTestScanner scanner({u"test-picture \"Solid white\""_s});
        QVERIFY(scanner.ok());
        frmAllineamentoStampante dialog(u"Ufficio"_s, QPointF(4, 4));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(keyboardFaults(&dialog), QStringList());
        auto *combo = control<QComboBox>(&dialog, "cmbScanner");
        QVERIFY(!combo->isVisible());
        QPushButton *fromScanner = control<QPushButton>(&dialog, "cmdScanner");
        const qsizetype amp = fromScanner->text().indexOf(u'&');
        QVERIFY(amp >= 0);
        desk->prompt.expectMessage(Texts::get(Text::SegniRiferimentoMancanti).arg(0).arg(4), TitleProgram,
                                   MsgIcon::Exclamation);
        QTest::keyClick(QApplication::focusWidget(), fromScanner->text().at(amp + 1).toLower().toLatin1(),
                        Qt::AltModifier);
        QTRY_COMPARE(desk->prompt.pendingCount(), 0);
        QVERIFY(combo->isVisible());
        QCOMPARE(combo->count(), 1);
        QCOMPARE(combo->currentData().toString(), u"test:0"_s);
        QCOMPARE(control<QLineEdit>(&dialog, "txtOrizzontale")->text(), u"0"_s);
        QVERIFY(!control<QLabel>(&dialog, "lblMisura")->isVisible());
    }
};

ASSEGNI_TEST_MAIN(TestPrintWindows)
#include "tst_printwindows.moc"
