// assegni-cli with the files offices exchange: import of spreadsheet exports
// (header, quotes, the separator found in the file) and export of a list to
// CSV and XLSX, read back as another program would.

#include "archive/ArchiveConnection.h"
#include "lists/EntryStore.h"
#include "shell/AppState.h"
#include "support/Messages.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run cli(const QStringList &args, const QString &region = u"it_IT.UTF-8"_s)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, region);
    env.insert(u"LANG"_s, region);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ASSEGNI_CLI), args);
    Run run;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
    }
    return run;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One member of a zip file, as unzip gives it.
QByteArray zipMember(const QString &zip, const QString &member)
{
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, zip, member});
    return unzip.waitForFinished(30000) ? unzip.readAllStandardOutput() : QByteArray();
}

EntryRecord check(qint64 amount, const QDate &date, const QString &payee, const QString &city,
                  std::optional<QString> cause, std::optional<QString> signature)
{
    EntryRecord e = TempArchive::entry(amount, date, payee, city);
    e.causa = std::move(cause);
    e.firma = std::move(signature);
    return e;
}

} // namespace

class TestCliFiles : public QObject {
    Q_OBJECT
    std::unique_ptr<TempArchive> archive;

    QList<EntryRecord> entries(qint32 list) const
    {
        ArchiveConnection connection(archive->path());
        StoreResult<EntryStore::ListEntries> read = EntryStore::entriesOfList(connection, list);
        if (!read.isDone() || !read.value().unreadable.isEmpty())
            return {};
        return std::move(read).value().entries;
    }

    QStringList importArgs(qint32 list, const QString &file) const
    {
        return {u"import"_s, u"--archive"_s, archive->path(), u"--list"_s, QString::number(list), u"--file"_s, file};
    }
    QStringList exportArgs(qint32 list, const QString &file) const
    {
        return {u"export"_s, u"--archive"_s, archive->path(), u"--list"_s, QString::number(list), u"--file"_s, file};
    }

private Q_SLOTS:
    void init() { archive = std::make_unique<TempArchive>(); }
    void cleanup() { archive.reset(); }

    // A spreadsheet's export as it comes: header, ";" found in the file,
    // quoted texts holding the separator and quotes, ISO dates with a time,
    // amounts with the euro sign. --header alone finds every column by name.
    void importsASpreadsheetExportByItsHeadings()
    {
        const qint32 list = archive->addList(u"Da foglio"_s);
        const QString file = archive->writeFile(
            u"export.csv"_s, "\xef\xbb\xbf"
                             "Data;Beneficiario;Importo;Citt\xc3\xa0;Note\r\n"
                             "1997-03-05T10:30:00;\"Ferramenta \"\"Da Pippo\"\"; Srl\";\"\xe2\x82\xac "
                             "1.234,50\";Forl\xc3\xac;\"due\r\nrighe\"\r\n"
                             "06/03/1997 09:00;Rossi;+12,00;Roma;\r\n");
        const Run run = cli(importArgs(list, file) + QStringList{u"--header"_s});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const QList<EntryRecord> got = entries(list);
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[0].intestazione, u"Ferramenta \"Da Pippo\"; Srl"_s);
        QCOMPARE(got[0].importo, qint64(12345000));
        QCOMPARE(got[0].data, QDate(1997, 3, 5));
        QCOMPARE(got[0].citta, u"Forl\u00ec"_s);
        QCOMPARE(got[1].intestazione, u"Rossi"_s);
        QCOMPARE(got[1].importo, qint64(120000));
        QCOMPARE(got[1].data, QDate(1997, 3, 6));
    }

    // A position given still wins over the heading; --no-quotes reads as the
    // program always did.
    void givenPositionsAndNoQuotes()
    {
        const qint32 list = archive->addList(u"Misto"_s);
        const QString file = archive->writeFile(u"export.csv"_s, "Beneficiario,Importo,Altro\r\n"
                                                                 "\"Bianchi, Luigi\",5,Uno\r\n");
        Run run = cli(importArgs(list, file) + QStringList{u"--header"_s, u"--payee"_s, u"3"_s});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(archive->payees(list), QStringList{u"Uno"_s});
        const qint32 plain = archive->addList(u"Senza virgolette"_s);
        run = cli(importArgs(plain, file) +
                  QStringList{u"--header"_s, u"--no-quotes"_s, u"--payee"_s, u"1"_s, u"--amount"_s, u"3"_s});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(archive->payees(plain), QStringList{u"Bianchi"_s});
        QCOMPARE(archive->column(u"SELECT Importo FROM DettaglioElenco WHERE Elenco = ?"_s, {plain}),
                 QVariantList{qint64(50000)});
    }

    // The CSV as written, byte for byte: mark, header, quoting, the regional
    // forms, CRLF line ends.
    void exportWritesCsv_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Italian, the defaults")
            << u"it_IT.UTF-8"_s << QStringList{}
            << QByteArray("\xef\xbb\xbf"
                          "Data;Citt\xc3\xa0;Intestazione;Importo;Causale;Firma\r\n"
                          "05/03/1997;Forl\xc3\xac;\"Ferramenta \"\"Da Pippo\"\"; Srl\";1.234,50;;\r\n"
                          "30/12/1899;;\" Rossi \";0,1234;acconto;M. Bianchi\r\n");
        QTest::newRow("English, comma, Windows-1252, no header")
            << u"en_US.UTF-8"_s << QStringList{u"--separator"_s, u"comma"_s,  u"--encoding"_s, u"windows-1252"_s,
                                               u"--no-header"_s, u"--lang"_s, u"en"_s}
            << QByteArray("03/05/1997,Forl\xec,\"Ferramenta \"\"Da Pippo\"\"; Srl\",\"1,234.50\",,\r\n"
                          "12/30/1899,,\" Rossi \",0.1234,acconto,M. Bianchi\r\n");
        QTest::newRow("English headings")
            << u"it_IT.UTF-8"_s << QStringList{u"--lang"_s, u"en"_s, u"--separator"_s, u"|"_s}
            << QByteArray("\xef\xbb\xbf"
                          "Date|City|Payee|Amount|Reason|Signature\r\n"
                          "05/03/1997|Forl\xc3\xac|\"Ferramenta \"\"Da Pippo\"\"; Srl\"|1.234,50||\r\n"
                          "30/12/1899||\" Rossi \"|0,1234|acconto|M. Bianchi\r\n");
    }
    void exportWritesCsv()
    {
        QFETCH(QString, region);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, bytes);
        const qint32 list =
            archive->addList(u"Da esportare"_s,
                             {check(12345000, QDate(1997, 3, 5), u"Ferramenta \"Da Pippo\"; Srl"_s, u"Forl\u00ec"_s,
                                    std::nullopt, std::nullopt),
                              check(1234, QDate(1899, 12, 30), u"Rossi"_s, QString(), u"acconto"_s, u"M. Bianchi"_s)});
        // Blanks at the ends, as another program may store them, are kept by quoting.
        archive->exec(u"UPDATE DettaglioElenco SET Intestazione = ' Rossi ' WHERE Intestazione = 'Rossi'"_s);
        const QString out = archive->filePath(u"elenco.csv"_s);
        const Run run = cli(exportArgs(list, out) + options, region);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.endsWith(u" 2\n"_s));
        QCOMPARE(fileBytes(out), bytes);
    }

    // Written out and read into a new list, every check comes back exactly:
    // texts holding quotes, separators and accents, the largest and smallest
    // amounts; a missing signature or cause comes back empty.
    void exportThenImportGivesBackEveryCheck_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("separator");
        QTest::newRow("UTF-8, the regional separator") << u"utf-8"_s << QString();
        QTest::newRow("Windows-1252, comma") << u"windows-1252"_s << u"comma"_s;
        QTest::newRow("UTF-8, tab") << u"utf-8"_s << u"tab"_s;
    }
    void exportThenImportGivesBackEveryCheck()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, separator);
        const QList<EntryRecord> written{
            check(12345000, QDate(1997, 3, 5), u"Ferramenta \"Da Pippo\""_s, u"Citt\u00e0, \"vecchia\""_s,
                  u"rata; \u00e8 la 1\u00aa"_s, u"Fran\u00e7ois"_s),
            check(21474836470000, QDate(2026, 12, 31), u"\"Tra virgolette\""_s, u"Milano"_s, std::nullopt,
                  std::nullopt),
            check(100, QDate(1899, 12, 30), u"Ni\u00f1o \u00e8 qui"_s, u"S\u00e3o Paulo"_s, u" spazi "_s, u"x"_s),
            check(500000, QDate(2000, 2, 29), u"a|b;c,d"_s, u"Roma"_s, std::nullopt, u"Firma"_s),
        };
        const qint32 from = archive->addList(u"Origine"_s, written);
        const QString out = archive->filePath(u"giro.csv"_s);
        QStringList options{u"--encoding"_s, encoding};
        if (!separator.isEmpty())
            options += {u"--separator"_s, separator};
        Run run = cli(exportArgs(from, out) + options);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const qint32 to = archive->addList(u"Copia"_s);
        run = cli(importArgs(to, out) + QStringList{u"--header"_s});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        // Against what the archive holds: texts are stored trimmed.
        const QList<EntryRecord> held = entries(from);
        const QList<EntryRecord> back = entries(to);
        QCOMPARE(back.size(), held.size());
        for (qsizetype i = 0; i < held.size(); ++i) {
            QCOMPARE(back[i].ordinale, qint16(i + 1));
            QCOMPARE(back[i].importo, held[i].importo);
            QCOMPARE(back[i].data, held[i].data);
            QCOMPARE(back[i].citta, held[i].citta);
            QCOMPARE(back[i].intestazione, held[i].intestazione);
            // A missing cause or signature is written as an empty field and
            // read back as an empty text, which every window and sheet shows alike.
            QCOMPARE(back[i].causa.value_or(QString()), held[i].causa.value_or(QString()));
            QCOMPARE(back[i].firma.value_or(QString()), held[i].firma.value_or(QString()));
        }
        QCOMPARE(held[1].intestazione, written[1].intestazione);
        QCOMPARE(back[0].causa, written[0].causa);
    }

    // Amounts as numbers with two decimals, dates as dates, texts as texts.
    void exportWritesAWorkbook()
    {
        const qint32 list = archive->addList(u"Foglio"_s, {check(15005000, QDate(1997, 3, 5), u"Rossi & \"figli\""_s,
                                                                 u"Forl\u00ec"_s, u"rata"_s, std::nullopt)});
        const QString out = archive->filePath(u"elenco.xlsx"_s);
        const Run run = cli(exportArgs(list, out) + QStringList{u"--format"_s, u"xlsx"_s});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(fileBytes(out).startsWith("PK"));
        const QByteArray sheet = zipMember(out, u"xl/worksheets/sheet1.xml"_s);
        const QByteArray strings = zipMember(out, u"xl/sharedStrings.xml"_s);
        const QByteArray styles = zipMember(out, u"xl/styles.xml"_s);
        // 5 March 1997 is day 35494 of the spreadsheet's calendar.
        QVERIFY2(sheet.contains("<v>35494</v>"), sheet.constData());
        QVERIFY2(sheet.contains("<v>1500.5</v>"), sheet.constData());
        QVERIFY(strings.contains("Rossi &amp; &quot;figli&quot;") || strings.contains("Rossi &amp; \"figli\""));
        QVERIFY(strings.contains("Forl\xc3\xac"));
        QVERIFY(strings.contains("Intestazione"));
        QVERIFY(styles.contains("formatCode=\"#,##0.00\""));
        QVERIFY2(styles.contains("formatCode=\"dd/mm/yyyy\""), styles.constData());
    }

    // A layout listed, shown, written to a file and read into another archive
    // under a description of its own; a file that is no layout is refused.
    void layoutsTravelBetweenArchives()
    {
        archive->addLayout(TempArchive::sampleLayout(u"Banca del Monte"_s));
        Run run = cli({u"layout"_s, u"list"_s, u"--archive"_s, archive->path()});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, u"Banca del Monte\n"_s);
        run = cli({u"layout"_s, u"show"_s, u"--archive"_s, archive->path(), u"--layout"_s, u"banca del monte"_s});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains(u"\"checksPerSheet\": 3"_s));
        const QString file = archive->filePath(u"modulo.json"_s);
        run = cli({u"layout"_s, u"export"_s, u"--archive"_s, archive->path(), u"--layout"_s, u"Banca del Monte"_s,
                   u"--file"_s, file});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, Expected::ModuloEsportato + u" Banca del Monte\n"_s);
        TempArchive other;
        run = cli({u"layout"_s, u"import"_s, u"--archive"_s, other.path(), u"--file"_s, file, u"--description"_s,
                   u"Filiale"_s});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, Expected::ModuloImportato + u" Filiale\n"_s);
        run = cli({u"layout"_s, u"list"_s, u"--archive"_s, other.path()});
        QCOMPARE(run.out, u"Filiale\n"_s);
        run = cli({u"layout"_s, u"import"_s, u"--archive"_s, other.path(), u"--file"_s,
                   archive->writeFile(u"altro.json"_s, "{\"format\": \"assegni-layout\", \"version\": 9}")});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, u"Stampa assegni: "_s + Expected::ModuloNonValido + u" version\n"_s);
    }

    // Refused: nothing written, an earlier file left as it was.
    void exportRefuses_data()
    {
        QTest::addColumn<QStringList>("options"); // "{L}": the list, "{A}": the archive
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message"); // the first line of standard error
        QTest::newRow("no such list") << QStringList{u"--list"_s, u"999"_s} << 1
                                      << u"Stampa assegni: "_s + Expected::CodiceInesistente;
        QTest::newRow("list code not a number")
            << QStringList{u"--list"_s, u"abc"_s} << 1 << u"Stampa assegni: "_s + Expected::CodiceInesistente;
        QTest::newRow("a character Windows-1252 has not")
            << QStringList{u"--encoding"_s, u"windows-1252"_s} << 1
            << u"Stampa assegni: Un testo dell'elenco contiene caratteri che la codifica Windows-1252 non può "
               u"scrivere: scegliere UTF-8!"_s;
        QTest::newRow("the archive itself") << QStringList{u"--file"_s, u"{A}"_s} << 1
                                            << u"Stampa assegni: "_s + Expected::FileArchivioInUso + u" <{A}>"_s;
        QTest::newRow("unknown format") << QStringList{u"--format"_s, u"ods"_s} << 2 << u"Uso:"_s;
        QTest::newRow("a quote for separator") << QStringList{u"--separator"_s, u"\""_s} << 2 << u"Uso:"_s;
        QTest::newRow("unknown encoding") << QStringList{u"--encoding"_s, u"latin1"_s} << 2 << u"Uso:"_s;
        QTest::newRow("a folder that is not there")
            << QStringList{u"--file"_s, u"/nessuna/cartella/elenco.csv"_s} << 1
            << u"Stampa assegni: "_s + Expected::ImpossibileScrivereFile + u" /nessuna/cartella/elenco.csv"_s;
    }
    void exportRefuses()
    {
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        if (options.contains(u"{A}"_s) && archive->onServer())
            QSKIP("a server archive is no file to overwrite");
        const qint32 list =
            archive->addList(u"Polacco"_s, {TempArchive::entry(10000, QDate(2026, 1, 1), u"\u0141\u00f3d\u017a"_s)});
        const QString out = archive->writeFile(u"prima.csv"_s, "earlier");
        QStringList args{u"export"_s, u"--archive"_s, archive->path()};
        if (!options.contains(u"--list"_s))
            args += {u"--list"_s, QString::number(list)};
        if (!options.contains(u"--file"_s))
            args += {u"--file"_s, out};
        args += options;
        args.replaceInStrings(u"{A}"_s, archive->path());
        message.replace(u"{A}"_s, archive->path());
        const Run run = cli(args);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err.section(u'\n', 0, 0), message);
        QCOMPARE(fileBytes(out), QByteArray("earlier"));
        QVERIFY(archive->intact());
    }

    // --dry-run reads the whole file as the import would, names every line
    // that would stop it and what the import would keep, and writes nothing.
    void aTrialImportWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        const QString trial =
            u"Prova senza scrivere: nulla è stato importato. Assegni che l'importazione scriverebbe: "_s;
        QTest::newRow("every line a check")
            << QByteArray(
                   "Beneficiario;Importo;Data\r\nRossi;1.000;1997-03-05T10:30:00\r\n\r\nBianchi;2,5;06/03/1997\r\n")
            << 0
            << u"Riga 1: (nomi delle colonne)\nRiga 2: Rossi | 1.000,00 | 05/03/1997\n"
               u"Riga 4: Bianchi | 2,50 | 06/03/1997\n"_s +
                   trial + u"2\n"_s;
        QTest::newRow("lines that would stop it")
            << QByteArray("Beneficiario;Importo;Data\nRossi;1;05/03/1997\nBianchi;x;05/03/1997\n"
                          "\"Verdi\tsrl\";3;05/03/1997\nNeri;4;31/02/1997\nGialli;5;05/03/1997\n")
            << 1
            << u"Riga 1: (nomi delle colonne)\nRiga 2: Rossi | 1,00 | 05/03/1997\n"
               u"Riga 3: l'importo non è leggibile.\nRiga 4: un testo contiene un carattere di controllo.\n"
               u"Riga 5: la data non è leggibile.\nRiga 6: Gialli | 5,00 | 05/03/1997\n"_s +
                   trial + u"1\nRighe che fermerebbero l'importazione: 3\n"_s;
    }
    void aTrialImportWritesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        const qint32 list = archive->addList(u"Prova"_s);
        const QString file = archive->writeFile(u"prova.csv"_s, bytes);
        const Run run = cli(importArgs(list, file) + QStringList{u"--header"_s, u"--dry-run"_s});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, out);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(archive->column(u"SELECT count(*) FROM DettaglioElenco"_s), QVariantList{0});
        QVERIFY(!archive->hasTable(u"FileImportati"_s));
        // The same file imported for real after its trial is no second import.
        if (exitCode == 0) {
            const Run real = cli(importArgs(list, file) + QStringList{u"--header"_s});
            QCOMPARE(real.err, QString());
            QCOMPARE(real.exitCode, 0);
            QCOMPARE(archive->payees(list), (QStringList{u"Rossi"_s, u"Bianchi"_s}));
        }
    }

    // The same bytes into the same list again only with --again; a trial of
    // them says so and fails too.
    void theSameFileAgainNeedsAgain()
    {
        const qint32 list = archive->addList(u"Due volte"_s);
        const QString file = archive->writeFile(u"pagamenti.txt"_s, "Rossi,1\nBianchi,2\n");
        const QStringList args = importArgs(list, file) + QStringList{u"--payee"_s, u"1"_s, u"--amount"_s, u"2"_s};
        QCOMPARE(cli(args).exitCode, 0);
        archive->exec(u"UPDATE FileImportati SET ImportatoIl = '2026-03-05T09:30:00Z'"_s);
        const QString when =
            QDateTime(QDate(2026, 3, 5), QTime(9, 30), Qt::UTC).toLocalTime().toString(u"dd/MM/yyyy HH:mm"_s);
        const QString refused = u"Stampa assegni: "_s + Expected::ElencoNonVuoto + u"\nStampa assegni: "_s +
                                Expected::GiaImportato.arg(when, u"pagamenti.txt"_s).arg(2) + u"\n\n"_s +
                                Expected::ImportareDiNuovo +
                                u"\nNulla è stato importato: --again lo importa di nuovo.\n"_s;
        // Renamed, the same bytes are the same file.
        const QString renamed = archive->writeFile(u"copia.txt"_s, "Rossi,1\nBianchi,2\n");
        QStringList again = args;
        again[again.indexOf(file)] = renamed;
        for (const QString &flag : {QString(), u"--dry-run"_s}) {
            const Run run = cli(flag.isEmpty() ? again : again + QStringList{flag});
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err == refused, qPrintable(run.err));
        }
        QCOMPARE(archive->payees(list), (QStringList{u"Rossi"_s, u"Bianchi"_s}));
        const Run run = cli(again + QStringList{u"--again"_s});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(archive->payees(list), (QStringList{u"Rossi"_s, u"Bianchi"_s, u"Rossi"_s, u"Bianchi"_s}));
        QCOMPARE(archive->column(u"SELECT NomeFile FROM FileImportati ORDER BY Indice"_s),
                 (QVariantList{u"pagamenti.txt"_s, u"copia.txt"_s}));
    }
};

ASSEGNI_TEST_MAIN(TestCliFiles)
#include "tst_clifiles.moc"
