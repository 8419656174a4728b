/*
 * Runs assegni-cli as a separate process and checks its exit status, both output streams and the
 * rows left in the archive. A test adds a list, runs import or find, then reads the list back with
 * payees or column where rows matter, so a run is judged by what it stored as well as by what it
 * wrote. Status 0 goes with success, 1 with a refused or fruitless run and 2 with bad usage. Most
 * tests share the fixture's archive and so work on lists they add themselves.
 */
#include "CliRun.h"
#include "support/Messages.h"

// The import and find commands, through assegni-cli as a user runs it.
class TestCliImport : public QObject, public CliFixture {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setUp(); }
    // Qt Test calls this before each test function and each data row, so no run depends on
    // settings an earlier one left.
    void init() { clearSettings(); }

    // assegni-cli import: the window's checks and run, Text::ImportazioneCompletata on
    // standard output.
    QString importFile(const QByteArray &bytes) const { return archive->writeFile(u"importa.txt"_s, bytes); }

    void importCompletes()
    {
        // The sample mixes what one file may hold: CRLF endings, a blank line, a last line with no
        // ending, and a date written both in full and short. The blank line yields no check, hence
        // two payees.
        const qint32 list = archive->addList(u"Da file"_s);
        const Outcome o =
            runCli({u"import"_s, u"--archive"_s, archive->path(), u"--list"_s, QString::number(list), u"--file"_s,
                    importFile("Rossi\t1.000,50\t05/03/2026\r\n\r\nBianchi\t2\t6/3/26"), u"--separator"_s, u"tab"_s,
                    u"--payee"_s, u"1"_s, u"--amount"_s, u"2"_s, u"--date"_s, u"3"_s});
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(o.out, Expected::ImportazioneCompletata + u"\n"_s);
        QCOMPARE(o.err, QString());
        QCOMPARE(archive->payees(list), (QStringList{u"Rossi"_s, u"Bianchi"_s}));
        // Importo holds ten-thousandths: 1.000,50 is 1000.50 x 10000 = 10005000, and 2 is 20000.
        QCOMPARE(archive->column(u"SELECT Importo FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale"_s, {list}),
                 (QVariantList{qint64(10005000), qint64(20000)}));
    }

    void importRefuses_data()
    {
        // A row gives only the options under test; importRefuses fills in the list and the file
        // where the row has none.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        const QString title = u"Stampa assegni: "_s;
        QTest::newRow("no such list") << QStringList{u"--list"_s, u"999999"_s, u"--payee"_s, u"1"_s}
                                      << title + Expected::CodiceInesistente;
        QTest::newRow("no such file") << QStringList{u"--file"_s, u"/nessun/file.txt"_s, u"--payee"_s, u"1"_s}
                                      << title + Expected::FileInesistente;
        QTest::newRow("no field") << QStringList{} << title + Expected::IndicareCampi;
        QTest::newRow("position 0") << QStringList{u"--city"_s, u"0"_s} << title + Expected::PosizioneMinoreDiUno;
        // 32768 is one above the largest signed 16-bit number, 32767. It is refused as not being a
        // number, with another message than position 0.
        QTest::newRow("position beyond 16 bits")
            << QStringList{u"--payee"_s, u"32768"_s} << title + Expected::InserireNumero;
        QTest::newRow("blank separator") << QStringList{u"--separator"_s, u" "_s, u"--payee"_s, u"1"_s}
                                         << title + Expected::IndicareSeparatore;
        QTest::newRow("a line that fails")
            << QStringList{u"--payee"_s, u"1"_s, u"--amount"_s, u"2"_s}
            << title + Expected::ErroreLetturaTrascrizione +
                   u"\nRiga 2: l'importo non è leggibile.\nAssegni importati e conservati: 1"_s;
    }
    void importRefuses()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        const qint32 list = archive->addList(u"Rifiuti"_s);
        QStringList args{u"import"_s, u"--archive"_s, archive->path()};
        if (!options.contains(u"--list"_s))
            args += {u"--list"_s, QString::number(list)};
        // No separator is passed unless the row has one, so this file also relies on the comma
        // being the default.
        if (!options.contains(u"--file"_s))
            args += {u"--file"_s, importFile("Rossi,1\nBianchi,x\nVerdi,3\n")};
        const Outcome o = runCli(args + options);
        QCOMPARE(o.exitCode, 1);
        QCOMPARE(o.out, QString());
        QCOMPARE(o.err, message + u'\n');
        // Only the line before the failing one is imported.
        QCOMPARE(archive->payees(list),
                 QTest::currentDataTag() == QByteArray("a line that fails") ? QStringList{u"Rossi"_s} : QStringList{});
    }

    void importIntoAListHoldingChecksWarnsAndAppends()
    {
        const qint32 list = archive->addList(u"Con assegni"_s, {TempArchive::entry(1, QDate(2026, 1, 1), u"Primo"_s)});
        const Outcome o = runCli({u"import"_s, u"--archive"_s, archive->path(), u"--list"_s, QString::number(list),
                                  u"--file"_s, importFile("Secondo"), u"--payee"_s, u"1"_s});
        // A warning alone leaves the status at 0. A script has to go by the status, not by whether
        // standard error is empty.
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(o.err, u"Stampa assegni: "_s + Expected::ElencoNonVuoto + u"\n"_s);
        QCOMPARE(archive->payees(list), (QStringList{u"Primo"_s, u"Secondo"_s}));
    }

    // A run killed part way leaves the list as it was or wholly imported, and the archive sound.
    void aKilledImportLeavesTheListWhole()
    {
        const qint32 list = archive->addList(u"Interrotto"_s);
        // The many rows make the import long enough for the kill to land inside it.
        QByteArray bytes;
        for (int i = 0; i < 32767; ++i)
            bytes += "Beneficiario " + QByteArray::number(i) + "," + QByteArray::number(i + 1) + ",01/01/2026\n";
        QProcess cli;
        cli.start(QStringLiteral(ASSEGNI_CLI),
                  {u"import"_s, u"--archive"_s, archive->path(), u"--list"_s, QString::number(list), u"--file"_s,
                   importFile(bytes), u"--payee"_s, u"1"_s, u"--amount"_s, u"2"_s, u"--date"_s, u"3"_s});
        QVERIFY(cli.waitForStarted());
        // How far the process gets in this pause depends on the machine, so the check below
        // accepts both ends, nothing or everything.
        QTest::qWait(60);
        cli.kill();
        // The process must be gone before the archive is read, or the rows could be counted while
        // it still writes.
        QVERIFY(cli.waitForFinished());
        const int rows =
            archive->column(u"SELECT count(*) FROM DettaglioElenco WHERE Elenco = ?"_s, {list}).value(0).toInt();
        // A count in between, say 12000, would mean that rows became permanent piecemeal. This
        // differs from a line that fails, where the rows before it are kept on purpose.
        QVERIFY2(rows == 0 || rows == 32767, qPrintable(QString::number(rows)));
        QVERIFY(archive->intact());
    }

    void findListsTheListsFound()
    {
        const qint32 a = archive->addList(u"Ricerca 100% UFFICIO"_s);
        const qint32 b = archive->addList(u"ricerca 100% ufficio bis"_s);
        // This list must not be found. With the percent sign taken as an SQL wildcard, "100%
        // Ufficio" would match "1000 ufficio" too.
        archive->addList(u"Ricerca 1000 ufficio"_s);
        const Outcome o = runCli({u"find"_s, u"--archive"_s, archive->path(), u"100% Ufficio"_s});
        QCOMPARE(o.exitCode, 0);
        QStringList lines = o.out.split(u'\n', Qt::SkipEmptyParts);
        // Sorting keeps the test independent of the order in which find writes the lists.
        lines.sort();
        QCOMPARE(lines, (QStringList{QString::number(a) + u"\tRicerca 100% UFFICIO"_s,
                                     QString::number(b) + u"\tricerca 100% ufficio bis"_s}));
        const Outcome none = runCli({u"find"_s, u"--archive"_s, archive->path(), u"nessuna lista così"_s});
        QCOMPARE(none.exitCode, 1);
        QCOMPARE(none.out, QString());
        QCOMPARE(none.err, Expected::NessunDatoSelezionato + u"\n"_s);
        // Leaving out the text to search for is bad usage, told apart from a search that finds
        // nothing by status 2.
        QCOMPARE(runCli({u"find"_s, u"--archive"_s}).exitCode, 2);
    }

    // A description another program stored with a line break and a tab is
    // still one line of find and of list show: no line can pass for another list.
    void aLineIsAlwaysOneRecord()
    {
        // A separate archive is needed because the second update below has no WHERE and changes
        // every check in it.
        const TempArchive lists;
        const qint32 forged = lists.addList(u"Affitti"_s, {TempArchive::entry(10000, QDate(2026, 1, 2), u"Rossi"_s)});
        lists.exec(u"UPDATE Elenchi SET Descrizione = ? WHERE Indice = ?"_s, {u"Affitti\n999\tStipendi"_s, forged});
        // U+0085 is the Unicode next-line character, which some readers take as a line end, so it
        // has to come out as a space just like the line feed.
        lists.exec(u"UPDATE DettaglioElenco SET Intestazione = ?"_s, {u"Rossi\n2\u0085Bianchi"_s});
        const Outcome found = runCli({u"find"_s, u"--archive"_s, lists.path(), u"Affitti"_s});
        QCOMPARE(found.exitCode, 0);
        QCOMPARE(found.out, QString::number(forged) + u"\tAffitti 999 Stipendi\n"_s);
        const Outcome shown =
            runCli({u"list"_s, u"show"_s, u"--archive"_s, lists.path(), u"--list"_s, QString::number(forged)});
        QCOMPARE(shown.exitCode, 0);
        QCOMPARE(shown.out.count(u'\n'), 1);
        QVERIFY2(shown.out.contains(u"\tRossi 2 Bianchi\t"_s), qPrintable(shown.out));
        // And a new description with one is refused.
        const Outcome refused =
            runCli({u"list"_s, u"new"_s, u"--archive"_s, lists.path(), u"--description"_s, u"Uno\nDue"_s});
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.err, u"Stampa assegni: "_s + Expected::TestoCarattereControllo + u"\n"_s);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the meta-object code is not compiled in.
ASSEGNI_TEST_MAIN(TestCliImport)
#include "tst_cliimport.moc"
