/*
 * Runs the report, print and register commands of the command line and checks the exit code, the
 * error text and what was written: a PDF read back word by word, or the register's rows split into
 * fields. In these checks 0 is success, 1 a refusal with a message and 2 bad usage. The test
 * functions share one archive, so those that count register rows add a list of their own and ask
 * for that list or for numbers only it has. The register tests build on earlier runs: a print must
 * come before the row it leaves can be shown, voided, replaced or reported.
 */
#include "CliRun.h"
#include "support/Messages.h"

// The report of a list, and the register of the runs, through assegni-cli as a user runs it.
class TestCliReport : public QObject, public CliFixture {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once, before the first test function, so what it prepares is shared by
    // them all.
    void initTestCase() { setUp(); }
    // Qt Test calls this before every test function and every data row, so a setting left by one
    // run cannot reach the next.
    void init() { clearSettings(); }

    // The list report: the same PDF the preview shows, by --lang and the region.
    void reportOfAList_data()
    {
        QTest::addColumn<QStringList>("lang");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("totals");
        // No --lang here: Italian is what the program uses unasked. The region decides the
        // separators, so the same total reads 10.503,50 here and 10,503.50 in the en row.
        QTest::newRow("it") << QStringList() << u"it_IT.UTF-8"_s << u"Elenco assegni n."_s
                            << u"Numero di assegni: 7 Totale: 10.503,50"_s;
        QTest::newRow("en") << QStringList{u"--lang"_s, u"en"_s} << u"en_US.UTF-8"_s << u"Check list no."_s
                            << u"Number of checks: 7 Total: 10,503.50"_s;
        QTest::newRow("es") << QStringList{u"--lang"_s, u"es"_s} << u"es_ES.UTF-8"_s << u"Lista de cheques n."_s
                            << u"Número de cheques: 7 Total: 10.503,50"_s;
    }
    void reportOfAList()
    {
        QFETCH(QStringList, lang);
        QFETCH(QString, region);
        QFETCH(QString, heading);
        QFETCH(QString, totals);
        const QString out = pdf("elenco.pdf");
        const Outcome o = runCli(QStringList{u"report"_s, u"--archive"_s, archive->path(), u"--list"_s,
                                             QString::number(fullList), u"--pdf"_s, out} +
                                     lang,
                                 region);
        // The error text is compared before the exit code, so a failing run shows its message and
        // not just a number.
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        const PdfContent pdf = readPdf(out);
        QCOMPARE(pdf.pageCount(), 1);
        // The first word finds the line and its height gives the whole line: "Elenco" leads to
        // "Elenco assegni n." followed by the list's code. The first word of the totals serves the
        // same way below.
        QCOMPARE(pdf.lineAt(0, pdf.find(0, heading.section(u' ', 0, 0)).y), heading + u' ' + QString::number(fullList));
        QCOMPARE(pdf.lineAt(0, pdf.find(0, totals.section(u' ', 0, 0)).y), totals);
        // The payees in their order.
        double y = 0;
        for (const QString &payee : Payees) {
            const PdfWord w = pdf.find(0, payee);
            QCOMPARE(w.page, 0);
            // Strictly greater, so each payee must stand lower on the page than the one before;
            // two on one line would fail.
            QVERIFY(w.y > y);
            y = w.y;
        }
    }

    void reportRefusals_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QByteArray>("startFolderTemplate"); // an ElAsse.html of the user's own
        QTest::addColumn<QString>("message");
        // An empty template means that none is written, so this row fails on the list's code
        // alone.
        QTest::newRow("code not a number")
            << u"12a"_s << QByteArray() << u"Stampa assegni: "_s + Expected::CodiceInesistente;
        QTest::newRow("broken template")
            << u"1"_s << QByteArray("<html>\n<body>\n</html>\n")
            << u"Marvolt - Stampa assegni: Errore in fase di stampa. Probabile report mancante:ElAsse.html\n"
               "Il modello del report non è valido alla riga 3"_s;
    }
    void reportRefusals()
    {
        QFETCH(QString, list);
        QFETCH(QByteArray, startFolderTemplate);
        QFETCH(QString, message);
        // The user's template lies in the archive's folder under the name the error message gives,
        // ElAsse.html.
        const QString own = archive->filePath(u"ElAsse.html"_s);
        if (!startFolderTemplate.isEmpty()) {
            QFile f(own);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(startFolderTemplate);
        }
        // A file already there stays as it was.
        const QString out = pdf("rifiuto.pdf");
        {
            // The inner block ends the life of the file object, which closes the file and puts
            // "before" on disk ahead of the run.
            QFile f(out);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("before");
        }
        const Outcome o = runCli({u"report"_s, u"--archive"_s, archive->path(), u"--list"_s, list, u"--pdf"_s, out});
        // Removed before the checks: a QCOMPARE that fails leaves the function at once, and the
        // broken template would then stay for the reports of later tests.
        QFile::remove(own);
        QCOMPARE(o.err, message + u'\n');
        QCOMPARE(o.exitCode, 1);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("before"));
    }

    // The register through the command line: a run recorded, its repeat
    // refused with the question's text and exit 1 unless told --again, a
    // reprint of spoiled checks, and the rows shown in the language in use.
    void registerOfRuns()
    {
        // Amounts are in ten-thousandths, so 1000000 is shown as 100,00. The payee holds a comma
        // and quotes for the sake of the CSV check at the end.
        const qint32 list =
            archive->addList(u"Registro"_s, {TempArchive::entry(1000000, QDate(1997, 3, 5), u"Rossi, \"Mario\""_s),
                                             TempArchive::entry(2000000, QDate(1997, 3, 5), u"Bianchi"_s)});
        // Ends with --pdf, so the first thing each run adds must be the path of its output.
        const QStringList print{u"print"_s,       u"--archive"_s, archive->path(),       u"--layout"_s,
                                u"Tre assegni"_s, u"--list"_s,    QString::number(list), u"--pdf"_s};
        const QString first = pdf("registro-1.pdf");
        Outcome o = runCli(print + QStringList{first});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        const QString show = u"register"_s;
        const QStringList showList{
            show, u"show"_s, u"--archive"_s, archive->path(), u"--list"_s, QString::number(list)};
        o = runCli(showList);
        QCOMPARE(o.exitCode, 0);
        QStringList lines = o.out.split(u'\n', Qt::SkipEmptyParts);
        // The header and one row per check; the empty piece after the last line end is dropped by
        // the split.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0],
                 u"Indice\tStato\tElenco\tOrdinale\tNumeroAssegno\tData\tCittà\tIntestazione\tImporto\tCausa\t"
                 u"Modulo\tDestinazione\tFoglio\tPosizione\tStampatoIl\tPostazione\tUtente\tMotivo\t"
                 u"SostituitoDa"_s);
        const QStringList row = lines[1].split(u'\t');
        // The fields are counted first because the checks below address them by position, 0 for
        // the row's id up to 18 for the row that took its place.
        QCOMPARE(row.size(), 19);
        const QString id = row[0];
        // The fifth field, the check number, is empty because this layout was not given numbers.
        QCOMPARE(row.mid(1, 4), (QStringList{u"stampato"_s, QString::number(list), u"1"_s, QString()}));
        QCOMPARE(row.mid(5, 4), (QStringList{u"05/03/1997"_s, u"Bologna"_s, u"Rossi, \"Mario\""_s, u"100,00"_s}));
        QCOMPARE(row.mid(11, 3), (QStringList{first, u"1"_s, u"1"_s}));
        // The time of printing depends on the clock, so only its form is checked.
        QVERIFY(QDateTime::fromString(row[14], u"dd/MM/yyyy HH:mm:ss"_s).isValid());

        // Again: refused, the question written, nothing printed.
        const QString second = pdf("registro-2.pdf");
        o = runCli(print + QStringList{second});
        QCOMPARE(o.exitCode, 1);
        // Compared at its start and its end only, since the time of the first print stands between
        // them.
        QVERIFY2(o.err.startsWith(u"Stampa assegni: 2 dei 2 assegni di questa stampa risultano già stampati:\n"
                                  u"n. 1 Rossi, \"Mario\" 100,00: stampato il "_s),
                 qPrintable(o.err));
        QVERIFY(o.err.endsWith(u"\n\n"_s + Expected::StampareDiNuovo + u"\n"_s));
        QVERIFY(!QFileInfo::exists(second));
        o = runCli(print + QStringList{second, u"--again"_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        QVERIFY(QFileInfo::exists(second));
        // Five line ends are the header, two rows of the first run and two of the repeat told
        // --again; the refused run in between added none.
        QCOMPARE(runCli(showList).out.count(u'\n'), 5);

        // A reprint of the second check told --again: its last row replaced by the new one.
        o = runCli(print + QStringList{pdf("registro-3.pdf"), u"--from"_s, u"2"_s, u"--to"_s, u"2"_s, u"--again"_s});
        QCOMPARE(o.exitCode, 0);
        lines = runCli(showList + QStringList{u"--lang"_s, u"en"_s}).out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 6);
        const QStringList replaced = lines[4].split(u'\t');
        const QStringList reprinted = lines[5].split(u'\t');
        // The state is put into the language of the show command, here English, while the reason
        // was stored as text by the print run and stays Italian.
        QCOMPARE(replaced[1], u"replaced"_s);
        QCOMPARE(replaced[17], u"ristampato"_s); // in the language of the run
        // The replaced row ends with the id of the row that took its place, which links the two
        // prints of the same check.
        QCOMPARE(replaced[18], reprinted[0]);
        QCOMPARE(reprinted[1], u"printed"_s);
        QCOMPARE(reprinted[3], u"2"_s);

        // CSV: quoted where a field needs it, records ending in CR LF.
        o = runCli(showList + QStringList{u"--csv"_s});
        QCOMPARE(o.exitCode, 0);
        const QStringList records = o.out.split(u"\r\n"_s);
        // Header and five rows, plus the empty piece that follows the last CR LF.
        QCOMPARE(records.size(), 6 + 1);
        QVERIFY(records.constLast().isEmpty());
        // The payee is quoted with its own quotes doubled, and the amount is quoted because its
        // decimal comma is also the separator. The empty fields are the check number and the
        // cause.
        QVERIFY2(records[1].startsWith(id + u",stampato,"_s + QString::number(list) +
                                       u",1,,05/03/1997,Bologna,\"Rossi, \"\"Mario\"\"\",\"100,00\",,"_s),
                 qPrintable(records[1]));
    }

    // Voiding a row, and what is refused: a row not there, one no longer
    // printed, a reason missing or too long.
    void registerVoid()
    {
        const qint32 list =
            archive->addList(u"Da annullare"_s, {TempArchive::entry(1000000, QDate(1997, 3, 5), u"Verdi"_s)});
        QCOMPARE(runCli({u"print"_s, u"--archive"_s, archive->path(), u"--layout"_s, u"Tre assegni"_s, u"--list"_s,
                         QString::number(list), u"--pdf"_s, pdf("annullo.pdf")})
                     .exitCode,
                 0);
        const QStringList showList{u"register"_s,   u"show"_s,   u"--archive"_s,
                                   archive->path(), u"--list"_s, QString::number(list)};
        const QString id = runCli(showList).out.split(u'\n').value(1).section(u'\t', 0, 0);
        const auto voidIt = [&](const QString &key, const QString &reason) {
            return runCli(
                {u"register"_s, u"void"_s, u"--archive"_s, archive->path(), u"--id"_s, key, u"--reason"_s, reason});
        };
        Outcome o = voidIt(id, u"inceppato"_s);
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        // The row is still there after voiding: its state changes and the reason is kept beside
        // it.
        const QStringList row = runCli(showList).out.split(u'\n').value(1).split(u'\t');
        QCOMPARE(row.value(1), u"annullato"_s);
        QCOMPARE(row.value(17), u"inceppato"_s);
        // Far above the few ids this archive has handed out, so no row can have it.
        const QString missing = QString::number(id.toInt() + 1000);
        struct Refusal {
            QString key, reason, err;
        };
        // By now the row is void. A good reason is therefore refused for the row's state, but a
        // blank one and one of 101 characters are refused for the reason itself, so the reason is
        // judged before the state.
        const QList<Refusal> refusals{
            {id, u"di nuovo"_s, u"Stampa assegni: "_s + Expected::RigaNonStampata.arg(id) + u"\n"_s},
            {missing, u"x"_s, u"Stampa assegni: Nel registro degli assegni non c'è la riga %1.\n"_s.arg(missing)},
            {id, u"  "_s, u"Stampa assegni: "_s + Expected::IndicareMotivoAnnullamento + u"\n"_s},
            {id, QString(101, u'x'), u"Stampa assegni: "_s + Expected::IndicareMotivoAnnullamento + u"\n"_s},
        };
        for (const Refusal &r : refusals) {
            o = voidIt(r.key, r.reason);
            QCOMPARE(o.err, r.err);
            QCOMPARE(o.exitCode, 1);
        }
        // Leaving --reason out is bad usage, exit 2, unlike a blank reason, which is understood
        // and refused with exit 1.
        QCOMPARE(runCli({u"register"_s, u"void"_s, u"--archive"_s, archive->path(), u"--id"_s, id}).exitCode, 2);
    }

    // --first-number gives the first check's number and makes the layout one
    // of numbered checks: the next run starts where the last stopped; the
    // register finds a check by its number.
    void firstNumberAndNumberedLayouts()
    {
        LayoutRecord layout = TempArchive::sampleLayout(u"Numerati"_s);
        archive->addLayout(layout);
        const qint32 one =
            archive->addList(u"Primo blocchetto"_s, {TempArchive::entry(1000000, QDate(1997, 3, 5), u"A"_s),
                                                     TempArchive::entry(1000000, QDate(1997, 3, 5), u"B"_s)});
        const qint32 two =
            archive->addList(u"Secondo blocchetto"_s, {TempArchive::entry(1000000, QDate(1997, 3, 5), u"C"_s)});
        const auto print = [&](qint32 list, const QStringList &more) {
            return runCli(QStringList{u"print"_s, u"--archive"_s, archive->path(), u"--layout"_s, u"Numerati"_s,
                                      u"--list"_s, QString::number(list), u"--pdf"_s, pdf("numerati.pdf")} +
                          more);
        };
        // Two checks from 4711 take 4711 and 4712. The next run gives no number and must go on
        // with 4713, the number payee C is looked up by below.
        Outcome o = print(one, {u"--first-number"_s, u"4711"_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(print(two, {}).exitCode, 0);
        const QStringList showNumber{u"register"_s, u"show"_s, u"--archive"_s, archive->path(), u"--number"_s};
        for (const auto &[number, payee] :
             {std::pair{u"4711"_s, u"A"_s}, std::pair{u"4712"_s, u"B"_s}, std::pair{u"4713"_s, u"C"_s}}) {
            const QStringList lines = runCli(showNumber + QStringList{number}).out.split(u'\n', Qt::SkipEmptyParts);
            // The header and a single row: each number belongs to one check only. Field 7 of that
            // row is the payee.
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines[1].section(u'\t', 7, 7), payee);
        }
        // Zero, a text that is not a number, a negative one and one of 13 digits.
        for (const QString &bad : {u"0"_s, u"12a"_s, u"-3"_s, u"1000000000000"_s}) {
            // The list was printed above, so --again keeps the question about a repeat from being
            // the reason for the refusal.
            o = print(two, {u"--again"_s, u"--first-number"_s, bad});
            QCOMPARE(o.err, u"Stampa assegni: "_s + Expected::FormatoErrato + u"\n"_s);
            QCOMPARE(o.exitCode, 1);
        }
    }

    // A PDF that cannot be written is what failed, not the template.
    void reportThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("out");
        QTest::newRow("a folder that does not exist") << u"no-such-folder/elenco.pdf"_s;
        // On Linux this device can be opened, but every write to it fails for want of space, so
        // the failure comes later than with the missing folder.
        QTest::newRow("a full disk") << u"/dev/full"_s;
    }
    void reportThatCannotBeWritten()
    {
        QFETCH(QString, out);
        // The relative path is placed in the archive's folder, so the missing folder is looked for
        // there and not wherever the tests are started.
        if (QDir::isRelativePath(out))
            out = archive->filePath(out);
        const Outcome o = runCli(
            {u"report"_s, u"--archive"_s, archive->path(), u"--list"_s, QString::number(fullList), u"--pdf"_s, out});
        QCOMPARE(o.err, PdfFailure.arg(out));
        QCOMPARE(o.exitCode, 1);
        // The device exists before and after the run, so only a path inside the archive's folder
        // can be checked for absence.
        if (out.startsWith(archive->dir()))
            QVERIFY(!QFileInfo::exists(out));
    }

    void reportOfAListWithoutChecks()
    {
        const QString out = pdf("vuoto.pdf");
        const Outcome o = runCli(
            {u"report"_s, u"--archive"_s, archive->path(), u"--list"_s, QString::number(emptyList), u"--pdf"_s, out});
        // A list without checks is no error: the report is still written, with a sentence in place
        // of the rows and a total of zero.
        QCOMPARE(o.exitCode, 0);
        const PdfContent pdf = readPdf(out);
        QCOMPARE(pdf.lineAt(0, pdf.find(0, u"Questo"_s).y), u"Questo elenco non contiene assegni."_s);
        QCOMPARE(pdf.lineAt(0, pdf.find(0, u"Numero"_s).y), u"Numero di assegni: 0 Totale: 0,00"_s);
    }

private:
    // The list of the register's report, printed once and one of its rows voided.
    qint32 reportedList = 0;
    // Kept out of the slots so that Qt Test does not run it as a test. A code of 0 means not
    // recorded yet; the data rows run on one object, so the first one prints the list and the
    // others reuse it.
    void recordReportedList()
    {
        if (reportedList != 0)
            return;
        reportedList =
            archive->addList(u"Registro in PDF"_s, {TempArchive::entry(1000000, QDate(1997, 3, 5), u"Alfa"_s),
                                                    TempArchive::entry(2000000, QDate(1997, 3, 5), u"Beta"_s)});
        QCOMPARE(runCli({u"print"_s, u"--archive"_s, archive->path(), u"--layout"_s, u"Tre assegni"_s, u"--list"_s,
                         QString::number(reportedList), u"--pdf"_s, pdf("registro-pdf.pdf")})
                     .exitCode,
                 0);
        const QString beta = runCli({u"register"_s, u"show"_s, u"--archive"_s, archive->path(), u"--list"_s,
                                     QString::number(reportedList)})
                                 .out.section(u'\n', 2, 2)
                                 .section(u'\t', 0, 0);
        QCOMPARE(runCli({u"register"_s, u"void"_s, u"--archive"_s, archive->path(), u"--id"_s, beta, u"--reason"_s,
                         u"inceppato"_s})
                     .exitCode,
                 0);
    }

private Q_SLOTS:
    // The register to PDF as its window prints it, in the language asked: the
    // filter named at the top, every row register show gives for the same
    // options, a void check left out of the total.
    void registerReport_data()
    {
        QTest::addColumn<QStringList>("lang");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QStringList>("filter");   // after --list CODE
        QTest::addColumn<QStringList>("expected"); // %1 the list's code, %2 the rows as show gives them
        // Both rows are listed, but Beta is void: of 100,00 and 200,00 only Alfa's 100,00 enters
        // the total.
        QTest::newRow("it, the list")
            << QStringList() << u"it_IT.UTF-8"_s << QStringList()
            << QStringList{u"Registro assegni"_s,
                           u"Elenco: %1"_s,
                           u"Riga Elenco N. Assegno n. Data Beneficiario Importo Stampato il Stato"_s,
                           u"%2"_s,
                           u"Righe: 2 Totale degli assegni stampati (annullati e ristampati esclusi): 100,00"_s,
                           u"Pagina 1 / 1"_s};
        // The filter starts from yesterday, so the rows still match if midnight passes between
        // this line and the print.
        QTest::newRow("en, the list from a day")
            << QStringList{u"--lang"_s, u"en"_s} << u"en_GB.UTF-8"_s
            << QStringList{u"--from-date"_s, QDate::currentDate().addDays(-1).toString(u"dd/MM/yyyy"_s)}
            << QStringList{u"Check register"_s,
                           u"List: %1; Printed from: "_s + QDate::currentDate().addDays(-1).toString(u"dd/MM/yyyy"_s),
                           u"Row List No. Check no. Date Payee Amount Printed at State"_s,
                           u"%2"_s,
                           u"Rows: 2 Total of the checks printed (void and reprinted left out): 100.00"_s,
                           u"Page 1 / 1"_s};
        // The rows are printed today, so an end in 2000 leaves none: no %2 here, but a sentence, a
        // count of 0 and a total of 0,00.
        QTest::newRow("es, a day without checks")
            << QStringList{u"--lang"_s, u"es"_s} << u"es_ES.UTF-8"_s << QStringList{u"--to-date"_s, u"01/01/2000"_s}
            << QStringList{u"Registro de cheques"_s,
                           u"Lista: %1; hasta: 01/01/2000"_s,
                           u"Fila Lista N.º N.º de cheque Fecha Beneficiario Importe Impreso el Estado"_s,
                           u"Ningún cheque del registro corresponde a los filtros."_s,
                           u"Filas: 0 Total de los cheques impresos (anulados y reimpresos excluidos): 0,00"_s,
                           u"Página 1 / 1"_s};
    }
    void registerReport()
    {
        QFETCH(QStringList, lang);
        QFETCH(QString, region);
        QFETCH(QStringList, filter);
        QFETCH(QStringList, expected);
        recordReportedList();
        // The same options go to report and to show, so both are asked for the same rows in the
        // same language.
        const QStringList options =
            QStringList{u"--archive"_s, archive->path(), u"--list"_s, QString::number(reportedList)} + filter + lang;
        const QString out = pdf("registro-report.pdf");
        // The data rows share this path; without the removal a PDF left by the row before could
        // pass for this one's.
        QFile::remove(out);
        const Outcome o = runCli(QStringList{u"register"_s, u"report"_s, u"--pdf"_s, out} + options, region);
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        // The rows as register show writes them: id, state, list, order, number,
        // date, city, payee, amount, ... printed at.
        QStringList rows;
        const QStringList shown =
            runCli(QStringList{u"register"_s, u"show"_s} + options, region).out.split(u'\n', Qt::SkipEmptyParts);
        for (const QString &line : shown.mid(1)) {
            const QStringList f = line.split(u'\t');
            // Puts the fields of show in the order of the PDF's columns, with the state last. The
            // time is cut at its last colon, so 10:20:30 becomes 10:20.
            QStringList cells{f[0], f[2], f[3], f[4], f[5], f[7], f[8], f[14].left(f[14].lastIndexOf(u':')), f[1]};
            // An empty cell, here the check number, leaves no word on the page; kept, it would
            // give two blanks in a row.
            cells.removeAll(QString());
            rows << cells.join(u' ');
        }
        // The expected rows come from the program itself, so their number is fixed here; otherwise
        // a filter wrong in both commands alike would pass.
        QCOMPARE(rows.size(), expected.contains(u"%2"_s) ? 2 : 0);
        QStringList lines;
        // %2 stands for as many lines as there are rows, so it is replaced by a list and not
        // within the text.
        for (const QString &line : expected)
            if (line == u"%2")
                lines << rows;
            else
                lines << QString(line).replace(u"%1"_s, QString::number(reportedList));
        const PdfContent pdf = readPdf(out);
        QVERIFY(pdf.ok);
        QStringList got = pdf.lines(0);
        // The day of printing, today.
        QVERIFY2(got.size() == lines.size() + 1, qPrintable(got.join(u'\n')));
        // The line with the day of printing is the third, after title and filter. It is taken out
        // because the expected lines do not hold it, hence the one line more allowed above.
        got.removeAt(2);
        QCOMPARE(got.join(u'\n'), lines.join(u'\n'));
    }

    // What the report refuses leaves the file as it was: a filter that is no
    // filter, a PDF that cannot be written; a missing --pdf is bad usage.
    void registerReportRefusals_data()
    {
        QTest::addColumn<QStringList>("args"); // after --archive A
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("exitCode");
        const QString formato = u"Stampa assegni: Formato errato!\n"_s;
        QTest::newRow("a number that is none") << QStringList{u"--number"_s, u"12a"_s} << formato << 1;
        // February 2020 had 29 days, so the form is right but the day does not exist.
        QTest::newRow("a date that is none") << QStringList{u"--from-date"_s, u"31/02/2020"_s} << formato << 1;
        QTest::newRow("no PDF") << QStringList{u"--list"_s, u"1"_s} << QString() << 2;
    }
    void registerReportRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        QFETCH(int, exitCode);
        const QString out = pdf("registro-rifiuto.pdf");
        {
            QFile f(out);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("before");
        }
        QStringList all{u"register"_s, u"report"_s, u"--archive"_s, archive->path()};
        all += args;
        // Exit 2 marks the row about the missing option, so --pdf is given in the others only.
        if (exitCode != 2)
            all += QStringList{u"--pdf"_s, out};
        const Outcome o = runCli(all);
        // For bad usage only the exit code is checked, not the wording.
        if (exitCode != 2)
            QCOMPARE(o.err, err);
        QCOMPARE(o.exitCode, exitCode);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("before"));
    }
};

// Supplies the program's entry point. The moc file included after it is needed because a class
// with Q_OBJECT is declared in a .cpp.
ASSEGNI_TEST_MAIN(TestCliReport)
#include "tst_clireport.moc"
