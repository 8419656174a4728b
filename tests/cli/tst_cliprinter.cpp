/*
 * Runs assegni-cli against queues of a test print server and against pictures rendered from its
 * own PDF pages. The queue tests start the server first and skip without cups, then read back the
 * jobs that arrived: titles, options, and the paper as a PDF. The scan tests go in a circle: the
 * program writes a page, scanOfPdf() renders it with a known shift, and a second run must report
 * that shift. The tests share the fixture's archive, while settings are cleared before each of
 * them.
 */
#include "CliRun.h"
#include "support/SheetScans.h"

// Printing on a printer, the align command and the mask checked from its scan, through assegni-cli as a user runs it.
class TestCliPrinter : public QObject, public CliFixture {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setUp(); }
    // Qt Test calls this before each test function and again before each data row, so settings
    // left by one row do not reach the next.
    void init() { clearSettings(); }

    // --printer: one job per sheet on the queue, named, on the paper given, at
    // 1:1 with the fields where the PDF file has them plus the 4.23 mm edge.
    void printsEverySheetAsAJobOnAPrinter()
    {
        if (!CupsServer::installed())
            QSKIP("cups is not installed: printing on a printer queue is not tried");
        startPrintServer();
        const QString reference = pdf("riferimento.pdf");
        // The same checks printed to a file first: the printed page is later compared with this
        // one, not with fixed positions.
        QCOMPARE(runCli(printArgs(reference)).exitCode, 0);
        QStringList args = printArgs(QString());
        // printArgs() puts the output path last, so the flag is found by name and its value
        // replaced by position. An argument added after the path there would break the second
        // replacement.
        args.replace(args.indexOf(u"--pdf"_s), u"--printer"_s);
        args.replace(args.size() - 1, QString::fromLatin1(CupsServer::Generic));
        const Outcome o = runCli(args + QStringList{u"--paper"_s, u"A4"_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        // Seven checks on sheets of three make 3 + 3 + 1, hence three jobs.
        const QList<CupsServer::Job> jobs = cups->waitForJobs(QString::fromLatin1(CupsServer::Generic), 3);
        QCOMPARE(jobs.size(), 3);
        for (int sheet = 1; sheet <= 3; ++sheet) {
            const CupsServer::Job &job = jobs[sheet - 1];
            QCOMPARE(job.title, u"Assegni - elenco %1 - foglio %2"_s.arg(fullList).arg(sheet));
            // Split at the spaces so that a whole option has to match: a longer value that merely
            // begins with media=A4 would not pass.
            QVERIFY2(job.options.split(u' ').contains(u"print-scaling=none"_s), qPrintable(job.options));
            QVERIFY2(job.options.split(u' ').contains(u"media=A4"_s), qPrintable(job.options));
        }
        const QString first = cups->toPdf(jobs[0]);
        const PdfContent paper = readPdf(first);
        QVERIFY(paper.ok);
        QCOMPARE(paper.pageCount(), 1);
        QVERIFY(qAbs(paper.pageSizes[0].width() - 210) < 0.5 && qAbs(paper.pageSizes[0].height() - 297) < 0.5);
        // Twelve points at 72 to the inch: 12 * 25.4 / 72 = 4.23 mm.
        const double edge = 12 * 25.4 / 72;
        const PdfInk printed(first, 0, 400);
        // The areas below are x, y, width and height in millimetres. The third check lies two
        // check heights of 85 mm under the first, so 23 becomes 193 and 49 becomes 219.
        const PdfInk file(reference, 0, 400);
        // City, amount in figures and payee of the first and the third check.
        const QString wrong =
            printed.misplacedAgainst(file,
                                     {QRectF(69, 23, 42, 5), QRectF(159, 23, 36, 5), QRectF(69, 49, 112, 5),
                                      QRectF(69, 193, 42, 5), QRectF(69, 219, 112, 5)},
                                     edge);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // A printer that takes custom sizes: the mask on the sheet's own page.
    void maskOnAPrinterWithCustomSizes()
    {
        if (!CupsServer::installed())
            QSKIP("cups is not installed: printing on a printer queue is not tried");
        startPrintServer();
        const Outcome o = runCli({u"mask"_s, u"--archive"_s, archive->path(), u"--layout"_s, u"Tre assegni"_s,
                                  u"--printer"_s, QString::fromLatin1(CupsServer::VirtualPdf), u"--lang"_s, u"en"_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        const QList<CupsServer::Job> jobs = cups->waitForJobs(QString::fromLatin1(CupsServer::VirtualPdf), 1);
        QCOMPARE(jobs.size(), 1);
        // Named in the language of the texts.
        QCOMPARE(jobs[0].title, u"Assegni - Print mask - Tre assegni"_s);
        const PdfContent paper = readPdf(cups->toPdf(jobs[0]));
        QVERIFY(paper.ok);
        // No --paper was given, so the page must take the sheet's size, 300 x 367 mm, which is
        // larger than A4 both ways. The half millimetre leaves room for sizes rounded to whole
        // points, 0.35 mm each.
        QVERIFY2(qAbs(paper.pageSizes[0].width() - 300) < 0.5 && qAbs(paper.pageSizes[0].height() - 367) < 0.5,
                 qPrintable(u"%1 x %2"_s.arg(paper.pageSizes[0].width()).arg(paper.pageSizes[0].height())));
    }

    // align: the calibration page to a file, then its scan measured, the
    // line for scripts first (a point for decimals whatever the region), the
    // remarks after it in words.
    void alignMeasuresTheScanOfItsPage_data()
    {
        QTest::addColumn<QPointF>("shift");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("remark"); // the start of the one remark, or empty
        QTest::newRow("where it belongs") << QPointF(0, 0) << 1.0 << QString();
        QTest::newRow("moved") << QPointF(-3, 4.5) << 1.0 << QString();
        // The comma in 97,0% comes from the German region of the second run, the Italian words
        // from the default language. A shift alone, as in the row before, gives figures but no
        // remark.
        QTest::newRow("fitted to the page") << QPointF(5, 7) << 0.97 << u"Stampa assegni: La stampa è in scala 97,0%"_s;
    }
    void alignMeasuresTheScanOfItsPage()
    {
        QFETCH(QPointF, shift);
        QFETCH(double, scale);
        QFETCH(QString, remark);
        const QString page = pdf("calibrazione.pdf");
        const QString scan = pdf("calibrazione.png");
        const Outcome printed = runCli({u"align"_s, u"--pdf"_s, page});
        QCOMPARE(printed.err, QString());
        QCOMPARE(printed.exitCode, 0);
        QVERIFY(scanOfPdf(page, scan, shift, scale));
        // A region that writes decimals with a comma: the pattern below accepts only points, so
        // figures formatted by region would fail here.
        const Outcome o = runCli({u"align"_s, u"--scan"_s, scan}, u"de_DE.UTF-8"_s);
        QCOMPARE(o.exitCode, 0);
        // Anchored at both ends, so the line must be the whole of standard output and a remark
        // printed there by mistake would not match.
        const QRegularExpression line(
            uR"(^offset-x (-?\d+\.\d+) offset-y (-?\d+\.\d+) scale-x (\d\.\d{4}) scale-y (\d\.\d{4}) rotation (-?\d+\.\d{3})\n$)"_s);
        const QRegularExpressionMatch match = line.match(o.out);
        QVERIFY2(match.hasMatch(), qPrintable(o.out));
        QVERIFY2(qAbs(match.captured(1).toDouble() - shift.x()) <= 0.2, qPrintable(o.out));
        QVERIFY2(qAbs(match.captured(2).toDouble() - shift.y()) <= 0.2, qPrintable(o.out));
        // For the 0.97 row this accepts 0.969 to 0.971.
        QVERIFY2(qAbs(match.captured(3).toDouble() - scale) <= 0.001, qPrintable(o.out));
        QVERIFY2(qAbs(match.captured(4).toDouble() - scale) <= 0.001, qPrintable(o.out));
        // The rendered scan is shifted and scaled but not turned, so the rotation must come out
        // near zero.
        QVERIFY2(qAbs(match.captured(5).toDouble()) <= 0.05, qPrintable(o.out));
        if (remark.isEmpty())
            QCOMPARE(o.err, QString());
        else
            QVERIFY2(o.err.startsWith(remark) && o.err.count(u'\n') == 1, qPrintable(o.err));
    }

    // mask --scan: the mask to a file, then its scan checked, one line a
    // field for scripts (a point for decimals whatever the region) and the
    // summary in words after them; a field off fails the command; the
    // drawing written when asked for.
    void maskCheckedFromItsScan_data()
    {
        QTest::addColumn<QPointF>("shift");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("verdict");
        // The limit between ok and off lies somewhere between these two shifts; the rows do not
        // pin it down.
        QTest::newRow("in place") << QPointF(0.2, 0.1) << 0 << u"ok"_s;
        QTest::newRow("moved") << QPointF(-1.5, 0.8) << 1 << u"off"_s;
    }
    void maskCheckedFromItsScan()
    {
        QFETCH(QPointF, shift);
        QFETCH(int, exitCode);
        QFETCH(QString, verdict);
        const QString mask = pdf("maschera.pdf");
        const QString scan = pdf("maschera.png");
        const QString picture = pdf("controllo.png");
        // Both rows write to this name: a drawing left by the first would otherwise pass for the
        // second's.
        QFile::remove(picture);
        const Outcome printed =
            runCli({u"mask"_s, u"--archive"_s, archive->path(), u"--layout"_s, u"Tre assegni"_s, u"--pdf"_s, mask});
        QCOMPARE(printed.exitCode, 0);
        QVERIFY(scanOfPdf(mask, scan, shift));
        const Outcome o = runCli({u"mask"_s, u"--scan"_s, scan, u"--archive"_s, archive->path(), u"--layout"_s,
                                  u"Tre assegni"_s, u"--picture"_s, picture},
                                 u"de_DE.UTF-8"_s);
        QCOMPARE(o.exitCode, exitCode);
        const QStringList lines = o.out.split(u'\n', Qt::SkipEmptyParts);
        // One line for each of the layout's eleven fields, also when the check fails. Skipping
        // empty parts drops the piece after the last line break.
        QCOMPARE(lines.size(), 11);
        const QRegularExpression line(uR"(^(\S+) 1 offset-x (-?\d+\.\d\d) offset-y (-?\d+\.\d\d) (ok|off)$)"_s);
        QStringList fields;
        for (const QString &l : lines) {
            const QRegularExpressionMatch match = line.match(l);
            QVERIFY2(match.hasMatch(), qPrintable(l));
            fields.append(match.captured(1));
            // The whole sheet was shifted, so each field must report the same offset and the same
            // verdict: in the moved row, -1.65 to -1.35 mm across passes.
            QVERIFY2(qAbs(match.captured(2).toDouble() - shift.x()) <= 0.15, qPrintable(l));
            QVERIFY2(qAbs(match.captured(3).toDouble() - shift.y()) <= 0.15, qPrintable(l));
            QCOMPARE(match.captured(4), verdict);
        }
        // The comparison includes the order, so a change in the order of the output lines fails
        // here too.
        QCOMPARE(fields,
                 QStringList({u"Città"_s, u"Data"_s, u"Anno"_s, u"Importo"_s, u"ImportoLettere"_s, u"Intestazione"_s,
                              u"Firma"_s, u"BisData"_s, u"BisImporto"_s, u"BisIntestazione"_s, u"BisCausa"_s}));
        // The success text takes one number, the other two; both are 11 because a moved sheet puts
        // every field off.
        const QString summary = exitCode == 0 ? Texts::get(Text::CampiTuttiAPosto).arg(11)
                                              : Texts::get(Text::CampiFuoriPosto).arg(11).arg(11);
        QCOMPARE(o.err, u"Stampa assegni: "_s + summary + u'\n');
        const QImage drawn(picture);
        QVERIFY(!drawn.isNull());
        // At least 190 mm of the sheet at 150 dpi: 190 * 150 / 25.4 is 1122 pixels.
        QVERIFY(drawn.width() >= qRound(190 * 150 / 25.4));
    }

    // A scan without the mask: the message, nothing on standard output, no picture.
    void maskCheckOfAnotherPicture()
    {
        const QString scan = archive->writeFile(u"bianco.png"_s, sheetScan("png", QSizeF(210, 297), 150));
        const QString picture = pdf("nessuno.png");
        const Outcome o = runCli({u"mask"_s, u"--scan"_s, scan, u"--archive"_s, archive->path(), u"--layout"_s,
                                  u"Tre assegni"_s, u"--picture"_s, picture});
        QCOMPARE(o.exitCode, 1);
        QCOMPARE(o.out, QString());
        // None of the eleven expected runs found. This is a refusal, unlike a field that is off,
        // which still gets its line on standard output.
        QCOMPARE(o.err, u"Stampa assegni: "_s + Texts::get(Text::RigheXMancanti).arg(0).arg(11) + u'\n');
        QVERIFY(!QFile::exists(picture));
    }

    // With a queue: the page printed on it, its scan measured against the
    // queue's printable area and the correction kept for it; a scan that is
    // no calibration page changes nothing and exits 1.
    void alignKeepsTheCorrectionForTheQueue()
    {
        if (!CupsServer::installed())
            QSKIP("cups is not installed: printing on a printer queue is not tried");
        startPrintServer();
        const QString queue = QString::fromLatin1(CupsServer::Generic);
        // Starts from an empty correction, so the value compared below can only come from this
        // test's scan.
        QVERIFY(PrinterAlignment::store(queue, {}));
        const Outcome printed = runCli({u"align"_s, u"--printer"_s, queue});
        QCOMPARE(printed.err, QString());
        QCOMPARE(printed.exitCode, 0);
        const QList<CupsServer::Job> jobs = cups->waitForJobs(queue, 1);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].title, u"Assegni - Allineamento stampante"_s);
        const QString scan = pdf("stampante.png");
        QVERIFY(scanOfPdf(cups->toPdf(jobs[0]), scan, QPointF(1.5, -2.5)));
        const Outcome o = runCli({u"align"_s, u"--scan"_s, scan, u"--printer"_s, queue});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        // The measurement may fall just short of 1.5: a 1.46 is printed as such but still rounds
        // to the 15 kept below.
        QVERIFY2(o.out.startsWith(u"offset-x 1.5"_s) || o.out.startsWith(u"offset-x 1.4"_s), qPrintable(o.out));
        // Kept in tenths of a millimetre: 1.5 and -2.5 mm become 15 and -25.
        QCOMPARE(PrinterAlignment::measured(queue), QPoint(15, -25));

        // Half the page: two of the four marks.
        QImage half(scan);
        // Keeps the top quarter at full width, where two marks are found. QImage has already
        // loaded the pixels, so saving over the file they came from is possible.
        QVERIFY(half.copy(0, 0, half.width(), half.height() / 4).save(scan));
        const Outcome refused = runCli({u"align"_s, u"--scan"_s, scan, u"--printer"_s, queue});
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.out, QString());
        QCOMPARE(refused.err, u"Stampa assegni: "_s + Texts::get(Text::SegniRiferimentoMancanti).arg(2).arg(4) + u'\n');
        // The refused scan must leave the earlier correction as it was, neither cleared nor
        // replaced.
        QCOMPARE(PrinterAlignment::measured(queue), QPoint(15, -25));
        // Empties the correction again, so that it does not outlive the test on a queue that
        // others use.
        QVERIFY(PrinterAlignment::store(queue, {}));
    }

    void unknownPrinterOrPaper_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("message");
        // An empty paper means that --paper is left off the command altogether.
        QTest::newRow("no such queue") << u"Nessuna"_s << QString() << u"Stampante inesistente: Nessuna"_s;
        QTest::newRow("no such paper") << QString::fromLatin1(CupsServer::Generic) << u"Foglio"_s
                                       << u"La stampante non offre il formato di carta indicato: Foglio"_s;
    }
    void unknownPrinterOrPaper()
    {
        if (!CupsServer::installed())
            QSKIP("cups is not installed: printing on a printer queue is not tried");
        startPrintServer();
        QFETCH(QString, queue);
        QFETCH(QString, paper);
        QFETCH(QString, message);
        QStringList args{u"mask"_s,      u"--archive"_s, archive->path(), u"--layout"_s, u"Tre assegni"_s,
                         u"--printer"_s, queue};
        if (!paper.isEmpty())
            args << u"--paper"_s << paper;
        const Outcome o = runCli(args);
        QCOMPARE(o.exitCode, 1);
        QCOMPARE(o.err, u"Stampa assegni: "_s + message + u'\n');
        // An absolute count, on a queue that earlier tests print on too: it holds only if their
        // jobs are gone once startPrintServer() has returned.
        QCOMPARE(cups->jobs(QString::fromLatin1(CupsServer::Generic)).size(), 0);
    }
};

// The class is declared in a source file, so its moc output is included after it, where the full
// declaration is known.
ASSEGNI_TEST_MAIN(TestCliPrinter)
#include "tst_cliprinter.moc"
