#include "CliRun.h"
#include "printing/CheckRegister.h"
#include "support/Messages.h"

// The check run, the preview and the mask to a file, through assegni-cli as a user runs it.
class TestCliPrint : public QObject, public CliFixture {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setUp(); }
    void init() { clearSettings(); }

    // Named as the output by mistake, the archive is refused with a message
    // that says so, not written over.
    void pdfOverTheArchiveIsRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("how");
        for (const QString &how : {u"path"_s, u"hard link"_s, u"symbolic link"_s}) {
            for (const QString &command : {u"print"_s, u"mask"_s, u"report"_s})
                QTest::newRow(qPrintable(command + u", "_s + how)) << command << how;
        }
    }
    void pdfOverTheArchiveIsRefused()
    {
        FILE_ARCHIVE_ONLY("only an archive file can be overwritten by a PDF");
        QFETCH(QString, command);
        QFETCH(QString, how);
        QFile file(archive->path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        QString sameFile = QFileInfo(archive->path()).dir().filePath(u"./"_s + QFileInfo(file).fileName());
        const QString link = archive->filePath(u"collegamento.pdf"_s);
        QFile::remove(link);
        if (how == u"hard link") {
            QCOMPARE(::link(QFile::encodeName(archive->path()).constData(), QFile::encodeName(link).constData()), 0);
            sameFile = link;
        } else if (how == u"symbolic link") {
            QVERIFY(QFile::link(archive->path(), link));
            sameFile = link;
        }
        const auto removeLink = qScopeGuard([&link] { QFile::remove(link); });
        QStringList args = printArgs(sameFile);
        if (command == u"mask")
            args = {u"mask"_s, u"--archive"_s, archive->path(), u"--layout"_s, u"Tre assegni"_s, u"--pdf"_s, sameFile};
        else if (command == u"report")
            args = {u"report"_s, u"--archive"_s, archive->path(), u"--list"_s, QString::number(fullList),
                    u"--pdf"_s,  sameFile};
        const Outcome o = runCli(args);
        QCOMPARE(o.err, (u"Stampa assegni: "_s + Expected::FileArchivioInUso + u" <%1>\n"_s).arg(sameFile));
        QCOMPARE(o.exitCode, 1);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == before);
    }

    // The preview's pictures are named by the program inside the folder
    // given: one of those names that reaches the archive, or a link that
    // leads out of the folder, is refused before any picture is written.
    void previewOverTheArchiveIsRefused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        const QString archiveInUse = Expected::FileArchivioInUso;
        QTest::newRow("a link to the archive") << u"link to archive"_s << archiveInUse;
        QTest::newRow("a link to a link to the archive") << u"link to link"_s << archiveInUse;
        QTest::newRow("the archive named as a picture") << u"archive named so"_s << archiveInUse;
        QTest::newRow("a link out of the folder") << u"link out"_s << Expected::FileCollegamentoFuori;
    }
    void previewOverTheArchiveIsRefused()
    {
        FILE_ARCHIVE_ONLY("only an archive file can be overwritten by a picture");
        QFETCH(QString, how);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(u"anteprima"_s);
        QVERIFY(QDir().mkpath(folder));
        const QString second = QDir(folder).filePath(u"sheet-002.png"_s);
        QString archivePath = archive->path();
        QString guarded = archivePath;
        if (how == u"link to archive") {
            QVERIFY(QFile::link(archivePath, second));
        } else if (how == u"link to link") {
            QVERIFY(QFile::link(archivePath, dir.filePath(u"tramite"_s)));
            QVERIFY(QFile::link(dir.filePath(u"tramite"_s), second));
        } else if (how == u"archive named so") {
            QVERIFY(QFile::copy(archivePath, second));
            archivePath = second;
            guarded = second;
        } else {
            guarded = dir.filePath(u"altrove.txt"_s);
            QFile outside(guarded);
            QVERIFY(outside.open(QIODevice::WriteOnly));
            outside.write("altrove");
            outside.close();
            QVERIFY(QFile::link(guarded, second));
        }
        const QByteArray before = [&guarded] {
            QFile f(guarded);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(!before.isEmpty());
        QStringList args = printArgs(QString()).mid(0, 7);
        args[2] = archivePath;
        args << u"--preview-png"_s << folder << u"--first-sheet"_s << u"1"_s;
        const Outcome o = runCli(args);
        QCOMPARE(o.err, u"Stampa assegni: %1 <%2>\n"_s.arg(message, second));
        QCOMPARE(o.exitCode, 1);
        QFile f(guarded);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == before);
        // Nothing written: the first sheet's picture was not made either.
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(u"sheet-001.png"_s)));
    }

    // A stored amount no check can carry: named on standard error, left out,
    // the others printed in its place, and the exit says not all printed.
    void impossibleAmountIsNotPrinted()
    {
        const TempArchive checks;
        checks.addLayout(TempArchive::sampleLayout(u"Tre assegni"_s));
        const qint32 list = checks.addList(u"Misto"_s, {TempArchive::entry(-500000, QDate(1997, 3, 5), u"Alfa"_s),
                                                        TempArchive::entry(450000, QDate(1997, 3, 5), u"Bravo"_s)});
        const QString out = pdf("misto.pdf");
        const Outcome o = runCli({u"print"_s, u"--archive"_s, checks.path(), u"--layout"_s, u"Tre assegni"_s,
                                  u"--list"_s, QString::number(list), u"--pdf"_s, out});
        QCOMPARE(o.err, u"Stampa assegni: "_s + Expected::amountRefused(1, u"Alfa"_s, u"-50,00"_s) + u"\n"_s);
        QCOMPARE(o.exitCode, 1);
        const PdfContent pdf = readPdf(out);
        QCOMPARE(pdf.pageCount(), 1);
        QVERIFY(printedAt(pdf, 0, u"Bravo"_s, 70, 50));
        QVERIFY(printedAt(pdf, 0, u"45,00"_s, 160, 24));
        QVERIFY(printedAt(pdf, 0, u"quarantacinque/00"_s, 78, 38));
        QCOMPARE(pdf.find(0, u"Alfa"_s).page, -1);
    }

    // Seven checks on sheets of three: three pages, asked of nobody.
    void printsEverySheetAsAPage()
    {
        const QString out = pdf("sette.pdf");
        const Outcome o = runCli(printArgs(out));
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        const PdfContent pdf = readPdf(out);
        QVERIFY(pdf.ok);
        QCOMPARE(pdf.pageCount(), 3);
        // Payees at 70 mm, 38 mm below each check's top, below the 12 mm strip.
        QVERIFY(printedAt(pdf, 0, u"Alfa"_s, 70, 50));
        QVERIFY(printedAt(pdf, 0, u"Charlie"_s, 70, 50 + 2 * 85));
        QVERIFY(printedAt(pdf, 1, u"Delta"_s, 70, 50));
        QVERIFY(printedAt(pdf, 2, u"Golf"_s, 70, 50));
        QCOMPARE(pdf.wordsOnPage(2).size() * 3, pdf.wordsOnPage(0).size());
        QVERIFY(printedAt(pdf, 0, u"1.500,50"_s, 160, 24));
        QVERIFY(printedAt(pdf, 0, u"millecinquecento/50"_s, 78, 38));
        QVERIFY(printedAt(pdf, 0, u"05/03/1997"_s, 8, 26));
        QCOMPARE(pdf.find(0, u"05/03"_s).page, -1); // the day and month only with --date
    }

    void firstSheetOptions()
    {
        const QString out = pdf("primo.pdf");
        const Outcome o =
            runCli(printArgs(out) + QStringList{u"--first-sheet"_s, u"1"_s, u"--no-header"_s, u"--date"_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        const PdfContent pdf = readPdf(out);
        QCOMPARE(pdf.pageCount(), 3);                  // 1 + 3 + 3
        QVERIFY(printedAt(pdf, 0, u"Alfa"_s, 70, 38)); // no strip on the first sheet
        QVERIFY(printedAt(pdf, 0, u"05/03"_s, 112, 12));
        QVERIFY(printedAt(pdf, 1, u"Bravo"_s, 70, 50));
        QVERIFY(printedAt(pdf, 2, u"Golf"_s, 70, 50 + 2 * 85));
    }

    // Checks 2 to 4 of seven, one free place on the first sheet: Bravo alone
    // there, Charlie and Delta at the first two places of the next.
    void reprintOfSomeChecks()
    {
        const QString out = pdf("ristampa.pdf");
        const Outcome o =
            runCli(printArgs(out) + QStringList{u"--first-sheet"_s, u"1"_s, u"--from"_s, u"2"_s, u"--to"_s, u"4"_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        const PdfContent printed = readPdf(out);
        QCOMPARE(printed.pageCount(), 2);
        QVERIFY(printedAt(printed, 0, u"Bravo"_s, 70, 50));
        QVERIFY(printedAt(printed, 1, u"Charlie"_s, 70, 50));
        QVERIFY(printedAt(printed, 1, u"Delta"_s, 70, 50 + 85));
        QCOMPARE(printed.find(0, u"Alfa"_s).page, -1);
        QCOMPARE(printed.find(1, u"Echo"_s).page, -1);
    }

    void previewWritesOnePicturePerSheet()
    {
        const QString folder = archive->filePath(u"anteprima"_s);
        QStringList args = printArgs(QString()).mid(0, 7);
        args << u"--preview-png"_s << folder << u"--first-sheet"_s << u"1"_s;
        const Outcome o = runCli(args);
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 (QStringList{u"sheet-001.png"_s, u"sheet-002.png"_s, u"sheet-003.png"_s}));
        const QImage first(QDir(folder).filePath(u"sheet-001.png"_s));
        QCOMPARE(qRound(first.dotsPerMeterX() * 0.0254), 150);
        // Every sheet is 30 cm wide: at 150 dpi.
        QCOMPARE(qRound(first.width() * 25.4 / 150), 300);
    }

    // Words by --lang, figures and dates by the region of the environment.
    void languageAndRegion()
    {
        const QString out = pdf("english.pdf");
        const Outcome o = runCli(printArgs(out) + QStringList{u"--lang"_s, u"en"_s, u"--date"_s}, u"en_US.UTF-8"_s);
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        const PdfContent pdf = readPdf(out);
        QVERIFY(printedAt(pdf, 0, u"1,500.50"_s, 160, 24));
        QVERIFY(printedAt(pdf, 0, u"03/05"_s, 112, 24));
        QVERIFY(printedAt(pdf, 0, u"03/05/1997"_s, 8, 26));
        // The counterfoil amount, then the words.
        QCOMPARE(pdf.lineAt(0, 38), u"1,500.50 One Thousand Five Hundred AND 50"_s);
    }

    // A script learns that a check did not print whole: status 1 after
    // everything else was printed, the messages on standard error.
    void aCheckNotPrintedWholeExitsWithOne_data()
    {
        QTest::addColumn<QStringList>("args"); // "{L}": the layout, "{K}": the list code, "{O}": the PDF
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("pages");
        const QStringList print{u"print"_s,  u"--archive"_s, u"{A}"_s,   u"--layout"_s, u"{L}"_s,
                                u"--list"_s, u"{K}"_s,       u"--pdf"_s, u"{O}"_s,      u"--again"_s};
        const auto warning = [](int position) {
            return u"Marvolt - Stampa assegni: "_s + Expected::beyondSheet(position, u"36,7"_s) + u"\n"_s;
        };
        QString everyCheck;
        for (const int position : {1, 2, 3, 1, 2, 3, 1})
            everyCheck += warning(position);
        QTest::newRow("a field below the page") << print << everyCheck << 3;
        QTest::newRow("an amount without words") << print << u"Overflow in NumeroInLettere\n"_s << 1;
        QTest::newRow("the mask, a field below the page")
            << QStringList{u"mask"_s, u"--archive"_s, u"{A}"_s, u"--layout"_s, u"{L}"_s, u"--pdf"_s, u"{O}"_s}
            << warning(1) << 1;
    }
    void aCheckNotPrintedWholeExitsWithOne()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        QFETCH(int, pages);
        const bool overflow = err.startsWith(u"Overflow");
        const QString out = pdf("incompleto.pdf");
        QFile::remove(out);
        args.replaceInStrings(u"{A}"_s, archive->path());
        args.replaceInStrings(u"{L}"_s, overflow ? u"Tre assegni"_s : u"Fuori pagina"_s);
        args.replaceInStrings(u"{K}"_s, QString::number(overflow ? overflowList : fullList));
        args.replaceInStrings(u"{O}"_s, out);
        const Outcome o = runCli(args);
        QCOMPARE(o.err, err);
        QCOMPARE(o.exitCode, 1);
        const PdfContent printed = readPdf(out);
        QVERIFY(printed.ok);
        QCOMPARE(printed.pageCount(), pages);
        if (overflow)
            QVERIFY(printedAt(printed, 0, u"Bravo"_s, 70, 50 + 85));
    }

    // The output is a device that takes no bytes: reported, named, status 1,
    // and the device stays what it was.
    void aPdfThatCannotBeWrittenIsReported_data()
    {
        QTest::addColumn<bool>("mask");
        QTest::newRow("print") << false;
        QTest::newRow("mask") << true;
    }
    void aPdfThatCannotBeWrittenIsReported()
    {
        QFETCH(bool, mask);
        const QString full = u"/dev/full"_s;
        QVERIFY(QFileInfo::exists(full));
        const QStringList args =
            mask ? QStringList{u"mask"_s, u"--archive"_s, archive->path(), u"--layout"_s, u"Tre assegni"_s, u"--pdf"_s,
                               full}
                 : printArgs(full);
        const Outcome o = runCli(args);
        QCOMPARE(o.err, PdfFailure.arg(full));
        QCOMPARE(o.exitCode, 1);
        QVERIFY(!QFileInfo(full).isFile());
    }

    // A disk that fills up half way (a limit on the size of the files the
    // program may write): the PDF there before stays whole, nothing is left
    // beside it.
    void aFullDiskLeavesTheEarlierPdf()
    {
        const QString out = pdf("pieno.pdf");
        writeFile(out, "the earlier PDF");
        const QStringList before = namesIn(archive->dir());
        const Outcome o = runCli(printArgs(out), u"it_IT.UTF-8"_s, [] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{8192, 8192};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        QCOMPARE(o.err, PdfFailure.arg(out));
        QCOMPARE(o.exitCode, 1);
        QCOMPARE(contentOf(out), QByteArray("the earlier PDF"));
        QCOMPARE(namesIn(archive->dir()), before);
    }

    // A run killed half way: the PDF there before stays whole, nothing is
    // left beside it, and the register holds none of its checks. Their rows
    // went into a transaction while it drew: what SQLite keeps of it beside a
    // file archive (its journal, never committed) goes with the next write.
    void aKilledRunLeavesTheEarlierPdf()
    {
        QList<EntryRecord> many;
        for (int i = 0; i < 20000; ++i)
            many.append(TempArchive::entry(15005000, QDate(1997, 3, 5), Payees[i % Payees.size()]));
        const qint32 list = archive->addList(u"Molti assegni"_s, many);
        const QString out = pdf("interrotto.pdf");
        writeFile(out, "the earlier PDF");
        const QStringList before = namesIn(archive->dir());
        QStringList args = printArgs(out);
        args[args.indexOf(u"--list"_s) + 1] = QString::number(list);
        QProcess cli;
        prepare(cli, u"it_IT.UTF-8"_s);
        cli.start(QStringLiteral(ASSEGNI_CLI), args);
        QVERIFY(cli.waitForStarted());
        // Well into the run: many pages written, many more to come.
        QElapsedTimer waited;
        waited.start();
        while (bytesWritten(cli.processId()) < 500000 && cli.state() == QProcess::Running && waited.elapsed() < 60000)
            QThread::msleep(2);
        QCOMPARE(cli.state(), QProcess::Running);
        cli.kill();
        QVERIFY(cli.waitForFinished());
        QCOMPARE(contentOf(out), QByteArray("the earlier PDF"));
        {
            ArchiveConnection connection(archive->path());
            RegisterFilter ofList;
            ofList.list = list;
            const StoreResult<qint64> rows = CheckRegister::count(connection, ofList);
            QVERIFY(rows.isDone());
            QCOMPARE(rows.value(), 0);
        }
        archive->addList(u"Dopo"_s, {});
        QCOMPARE(namesIn(archive->dir()), before);
    }

    // One page of placeholders: the first check's, or with --all-checks those
    // of the sheet's three checks, one check height apart.
    void maskPrintsOnePageOfPlaceholders_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QList<int>>("cityRows");
        QTest::newRow("the first check") << QStringList() << QList<int>{24};
        QTest::newRow("every check") << QStringList{u"--all-checks"_s} << QList<int>{24, 109, 194};
    }
    void maskPrintsOnePageOfPlaceholders()
    {
        QFETCH(QStringList, flags);
        QFETCH(QList<int>, cityRows);
        const QString out = pdf("maschera.pdf");
        const Outcome o = runCli(
            QStringList{u"mask"_s, u"--archive"_s, archive->path(), u"--layout"_s, u"Tre assegni"_s, u"--pdf"_s, out} +
            flags);
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        const PdfContent pdf = readPdf(out);
        QCOMPARE(pdf.pageCount(), 1);
        const QString city = pdf.lineAt(0, 24).section(u' ', 0, 0);
        QVERIFY2(city.size() > 5 && city.count(u'x') == city.size(), qPrintable(city));
        for (int y : cityRows)
            QVERIFY2(printedAt(pdf, 0, city, 70, y), qPrintable(QString::number(y)));
        // No check more: the city's run, of a width no other field has, once a check.
        const auto cities =
            std::count_if(pdf.words.cbegin(), pdf.words.cend(), [&city](const auto &w) { return w.text == city; });
        QCOMPARE(int(cities), int(cityRows.size()));
    }
};

ASSEGNI_TEST_MAIN(TestCliPrint)
#include "tst_cliprint.moc"
