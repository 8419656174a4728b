#include "CliRun.h"
#include "support/Messages.h"

// The program's usage, help and version, the messages that stop a run, the words of an amount, and the archive a
// command is given, through assegni-cli as a user runs it.
class TestCli : public QObject, public CliFixture {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setUp(); }
    void init() { clearSettings(); }

    void words_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("it") << u"it"_s << u"1234.5"_s << u"milleduecentotrentaquattro\n"_s;
        QTest::newRow("en") << u"en"_s << u"21"_s << u"  Twenty One AND 00\n"_s;
        QTest::newRow("es, accented") << u"es"_s << u"1000000"_s << u" Un millón   ,00\n"_s;
        QTest::newRow("en, four decimals") << u"en"_s << u"12.3456"_s << u"  Twelve AND 345\n"_s;
        QTest::newRow("it, below one") << u"it"_s << u".5"_s << u"\n"_s;
        QTest::newRow("it, four nines stay below the next unit")
            << u"it"_s << u"1234.9999"_s << u"milleduecentotrentaquattro\n"_s;
        QTest::newRow("en, the largest") << u"en"_s << u"2147483647"_s
                                         << u"  Two Billions One Hundred Forty Seven Millions Four Hundred Eighty "
                                            "Three Thousand Six Hundred Forty Seven AND 00\n"_s;
    }
    void words()
    {
        QFETCH(QString, language);
        QFETCH(QString, amount);
        QFETCH(QString, words);
        // The decimal point of the command line holds whatever the region.
        const Outcome o = runCli({u"words"_s, language, amount}, u"de_DE.UTF-8"_s);
        QCOMPARE(o.err, QString());
        QCOMPARE(o.out, words);
        QCOMPARE(o.exitCode, 0);
    }

    void wordsOverflow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("it") << u"it"_s << u"Overflow in NumeroInLettere\n"_s;
        QTest::newRow("en") << u"en"_s << u"Overflow - number too big\n"_s;
        QTest::newRow("es") << u"es"_s << u"Overflow in NUmeroInLettere\n"_s;
    }
    void wordsOverflow()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        // Just above the largest, and beyond what an amount can hold at all.
        for (const QString &amount : {u"2147483647.01"_s, u"2147483647.0001"_s, u"99999999999999999999"_s}) {
            const Outcome o = runCli({u"words"_s, language, amount});
            QCOMPARE(o.err, message);
            QCOMPARE(o.out, QString());
            QCOMPARE(o.exitCode, 1);
        }
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("firstLine");
        const QString a = u"a.mdb"_s;
        QTest::newRow("nothing") << QStringList{} << u"Uso:"_s;
        QTest::newRow("unknown command") << QStringList{u"stampa"_s} << u"Uso:"_s;
        QTest::newRow("--version with more") << QStringList{u"--version"_s, u"print"_s} << u"Uso:"_s;
        QTest::newRow("create, no archive") << QStringList{u"create"_s} << u"Uso:"_s;
        QTest::newRow("create, two archives") << QStringList{u"create"_s, a, a} << u"Uso:"_s;
        QTest::newRow("words, French") << QStringList{u"words"_s, u"fr"_s, u"5"_s} << u"Uso:"_s;
        QTest::newRow("words, decimal comma") << QStringList{u"words"_s, u"it"_s, u"1,5"_s} << u"Uso:"_s;
        QTest::newRow("words, exponent") << QStringList{u"words"_s, u"it"_s, u"1e5"_s} << u"Uso:"_s;
        QTest::newRow("words, five decimals") << QStringList{u"words"_s, u"it"_s, u"1234.99999"_s} << u"Uso:"_s;
        QTest::newRow("words, more decimals than a double holds")
            << QStringList{u"words"_s, u"it"_s, u"1234.9999999999999999"_s} << u"Uso:"_s;
        QTest::newRow("words, a point alone") << QStringList{u"words"_s, u"it"_s, u"."_s} << u"Uso:"_s;
        QTest::newRow("words, no amount") << QStringList{u"words"_s, u"it"_s} << u"Uso:"_s;
        QTest::newRow("print, no pdf") << QStringList{u"print"_s, u"--archive"_s, a,     u"--layout"_s,
                                                      u"L"_s,     u"--list"_s,    u"1"_s}
                                       << u"Uso:"_s;
        QTest::newRow("print, value missing")
            << QStringList{u"print"_s, u"--archive"_s, a, u"--layout"_s, u"L"_s, u"--list"_s, u"1"_s, u"--pdf"_s}
            << u"Uso:"_s;
        QTest::newRow("print, twice") << QStringList{u"print"_s, u"--archive"_s, a,         u"--archive"_s,
                                                     a,          u"--layout"_s,  u"L"_s,    u"--list"_s,
                                                     u"1"_s,     u"--pdf"_s,     u"o.pdf"_s}
                                      << u"Uso:"_s;
        QTest::newRow("print, unknown option")
            << QStringList{u"print"_s, u"--archive"_s, a,          u"--layout"_s, u"L"_s, u"--list"_s,
                           u"1"_s,     u"--pdf"_s,     u"o.pdf"_s, u"--copies"_s, u"2"_s}
            << u"Uso:"_s;
        QTest::newRow("print, French") << QStringList{u"print"_s, u"--archive"_s, a,      u"--layout"_s,
                                                      u"L"_s,     u"--list"_s,    u"1"_s, u"--pdf"_s,
                                                      u"o.pdf"_s, u"--lang"_s,    u"fr"_s}
                                       << u"Uso:"_s;
        QTest::newRow("mask, a print flag")
            << QStringList{u"mask"_s, u"--archive"_s, a, u"--layout"_s, u"L"_s, u"--pdf"_s, u"o.pdf"_s, u"--date"_s}
            << u"Uso:"_s;
        QTest::newRow("print, the mask's flag")
            << QStringList{u"print"_s,  u"--archive"_s, a,          u"--layout"_s, u"L"_s,
                           u"--list"_s, u"1"_s,         u"--pdf"_s, u"o.pdf"_s,    u"--all-checks"_s}
            << u"Uso:"_s;
        // Options are "--name value", whole words each, and nothing else.
        const QStringList mask{u"mask"_s, u"--archive"_s, a, u"--layout"_s, u"L"_s};
        QTest::newRow("mask, name=value") << mask + QStringList{u"--pdf=o.pdf"_s} << u"Uso:"_s;
        QTest::newRow("mask, name=value then --") << mask + QStringList{u"--pdf=o.pdf"_s, u"--"_s} << u"Uso:"_s;
        QTest::newRow("mask, a word of no option") << mask + QStringList{u"--pdf"_s, u"o.pdf"_s, u"x"_s} << u"Uso:"_s;
        QTest::newRow("mask, a lone --") << mask + QStringList{u"--pdf"_s, u"o.pdf"_s, u"--"_s} << u"Uso:"_s;
        QTest::newRow("mask, a short option") << mask + QStringList{u"--pdf"_s, u"o.pdf"_s, u"-p"_s} << u"Uso:"_s;
        QTest::newRow("mask, one dash") << QStringList{u"mask"_s, u"-archive"_s, a,         u"--layout"_s,
                                                       u"L"_s,    u"--pdf"_s,    u"o.pdf"_s}
                                        << u"Uso:"_s;
        QTest::newRow("print, a flag with a value")
            << QStringList{u"print"_s,  u"--archive"_s, a,          u"--layout"_s, u"L"_s,
                           u"--list"_s, u"1"_s,         u"--pdf"_s, u"o.pdf"_s,    u"--date=1"_s}
            << u"Uso:"_s;
        QTest::newRow("in the language set") << QStringList{u"mask"_s, u"--lang"_s, u"en"_s} << u"Usage:"_s;
        QTest::newRow("mask, a PDF and a printer")
            << QStringList{u"mask"_s,  u"--archive"_s, a,     u"--layout"_s, u"L"_s, u"--pdf"_s,
                           u"o.pdf"_s, u"--printer"_s, u"P"_s}
            << u"Uso:"_s;
        QTest::newRow("mask, a paper for a PDF")
            << QStringList{u"mask"_s,  u"--archive"_s, a,      u"--layout"_s, u"L"_s, u"--pdf"_s,
                           u"o.pdf"_s, u"--paper"_s,   u"A4"_s}
            << u"Uso:"_s;
        QTest::newRow("print, a PDF and a preview")
            << QStringList{u"print"_s, u"--archive"_s, a,          u"--layout"_s,      u"L"_s, u"--list"_s,
                           u"1"_s,     u"--pdf"_s,     u"o.pdf"_s, u"--preview-png"_s, u"d"_s}
            << u"Uso:"_s;
        QTest::newRow("print, a first check and no last")
            << QStringList{u"print"_s, u"--archive"_s, a,          u"--layout"_s, u"L"_s, u"--list"_s,
                           u"1"_s,     u"--pdf"_s,     u"o.pdf"_s, u"--from"_s,   u"2"_s}
            << u"Uso:"_s;
        QTest::newRow("mask, a preview") << QStringList{u"mask"_s, u"--archive"_s,     a,     u"--layout"_s,
                                                        u"L"_s,    u"--preview-png"_s, u"d"_s}
                                         << u"Uso:"_s;
        QTest::newRow("mask, a scan and a PDF")
            << QStringList{u"mask"_s,   u"--archive"_s, a,          u"--layout"_s, u"L"_s,
                           u"--scan"_s, u"s.png"_s,     u"--pdf"_s, u"o.pdf"_s}
            << u"Uso:"_s;
        QTest::newRow("mask, a picture without a scan")
            << QStringList{u"mask"_s,  u"--archive"_s, a,         u"--layout"_s, u"L"_s, u"--pdf"_s,
                           u"o.pdf"_s, u"--picture"_s, u"p.png"_s}
            << u"Uso:"_s;
        QTest::newRow("align, nothing") << QStringList{u"align"_s} << u"Uso:"_s;
        QTest::newRow("align, a file and a queue")
            << QStringList{u"align"_s, u"--pdf"_s, u"o.pdf"_s, u"--printer"_s, u"Q"_s} << u"Uso:"_s;
        QTest::newRow("align, a scan and a file")
            << QStringList{u"align"_s, u"--scan"_s, u"s.png"_s, u"--pdf"_s, u"o.pdf"_s} << u"Uso:"_s;
        QTest::newRow("align, a paper and no queue")
            << QStringList{u"align"_s, u"--scan"_s, u"s.png"_s, u"--paper"_s, u"A4"_s} << u"Uso:"_s;
        QTest::newRow("align, an archive")
            << QStringList{u"align"_s, u"--archive"_s, a, u"--pdf"_s, u"o.pdf"_s} << u"Uso:"_s;
        QTest::newRow("print, a paper and no printer")
            << QStringList{u"print"_s, u"--archive"_s, a,      u"--layout"_s, u"L"_s, u"--list"_s,
                           u"1"_s,     u"--paper"_s,   u"A4"_s}
            << u"Uso:"_s;
    }
    void badUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, firstLine);
        // The usage comes in the language of the per-user setting.
        QVERIFY(LanguageSetting::write(firstLine == u"Usage:" ? AppState::English : AppState::Italian));
        const Outcome o = runCli(args);
        QCOMPARE(o.exitCode, 2);
        QCOMPARE(o.out, QString());
        QCOMPARE(o.err.section(u'\n', 0, 0), firstLine);
        QVERIFY(o.err.contains(u"\n  assegni-cli print --archive A --layout DESCRIPTION --list CODE --pdf OUT"));
    }

    void helpGoesToStandardOutput()
    {
        const Outcome o = runCli({u"--help"_s});
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(o.err, QString());
        QVERIFY(o.out.startsWith(u"Uso:\n  assegni-cli create ARCHIVE\n"));
        // Every command is listed, once.
        for (const char *command :
             {"create",      "words",        "print",         "mask --archive",  "mask --scan",
              "align --pdf", "align --scan", "report",        "list new",        "list rename",
              "list copy",   "list delete",  "list show",     "check add",       "check delete",
              "import",      "find",         "register show", "register report", "register void"}) {
            const QString line = u"\n  assegni-cli "_s + QString::fromLatin1(command) + u' ';
            QVERIFY2(o.out.count(line) == 1, command);
        }
    }

    void versionGoesToStandardOutput()
    {
        const Outcome o = runCli({u"--version"_s});
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(o.err, QString());
        QCOMPARE(o.out, u"assegni-cli "_s + ProgramIdentity::version() + u'\n');
        QVERIFY(QRegularExpression(u"^assegni-cli [0-9]+\\.[0-9][0-9]\n$"_s).match(o.out).hasMatch());
    }

    void stoppedByAMessage_data()
    {
        QTest::addColumn<QString>("setting");  // it, en or empty
        QTest::addColumn<QStringList>("args"); // "{A}": the archive, "{E}": the empty list
        QTest::addColumn<QString>("message");
        const QStringList unknownLayout{u"print"_s,  u"--archive"_s, u"{A}"_s,   u"--layout"_s, u"Due assegni"_s,
                                        u"--list"_s, u"1"_s,         u"--pdf"_s, u"o.pdf"_s};
        QTest::newRow("unknown layout") << QString() << unknownLayout
                                        << u"Stampa assegni: "_s + Expected::ModelloInesistente + u"\n"_s;
        QTest::newRow("unknown layout, English setting")
            << u"en"_s << unknownLayout << u"Checks management: Error on checks form!\n"_s;
        QTest::newRow("unknown layout, --lang over the setting")
            << u"en"_s << unknownLayout + QStringList{u"--lang"_s, u"es"_s}
            << u"Impresión de cheques: ¡El modelo indicado no existe!\n"_s;
        QTest::newRow("mask, unknown layout")
            << QString()
            << QStringList{u"mask"_s, u"--archive"_s, u"{A}"_s, u"--layout"_s, u"Due assegni"_s, u"--pdf"_s, u"o.pdf"_s}
            << u"Stampa assegni: "_s + Expected::ModelloInesistente + u"\n"_s;
        QTest::newRow("empty list") << QString() << QStringList{u"print"_s,    u"--archive"_s,   u"{A}"_s,
                                                                u"--layout"_s, u"tre ASSEGNI"_s, u"--list"_s,
                                                                u"{E}"_s,      u"--pdf"_s,       u"o.pdf"_s}
                                    << u"Stampa assegni: "_s + Expected::NessunAssegnoDaStampare + u"\n"_s;
        QTest::newRow("empty layout text")
            << QString() << QStringList{u"print"_s,  u"--archive"_s, u"{A}"_s,   u"--layout"_s, u" "_s,
                                        u"--list"_s, u"1"_s,         u"--pdf"_s, u"o.pdf"_s}
            << u"Stampa assegni: "_s + Expected::IndicareModello + u"\n"_s;
        QTest::newRow("no archive there")
            << QString()
            << QStringList{u"mask"_s, u"--archive"_s, u"manca.mdb"_s, u"--layout"_s, u"L"_s, u"--pdf"_s, u"o.pdf"_s}
            << u"Marvolt - Stampa assegni: "_s + Expected::ErroreAperturaDatabase + u" <manca.mdb> "_s +
                   Expected::ControllareBlocco + u"\n"_s;
        QTest::newRow("an archive of zero bytes")
            << QString()
            << QStringList{u"mask"_s, u"--archive"_s, u"vuoto.mdb"_s, u"--layout"_s, u"L"_s, u"--pdf"_s, u"o.pdf"_s}
            << u"Marvolt - Stampa assegni: "_s + Expected::ErroreAperturaDatabase + u" <vuoto.mdb> "_s +
                   Expected::ControllareBlocco + u"\n"_s;
    }
    void stoppedByAMessage()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        if (!setting.isEmpty())
            QVERIFY(LanguageSetting::write(setting == u"en" ? AppState::English : AppState::Italian));
        args.replaceInStrings(u"{A}"_s, archive->path());
        args.replaceInStrings(u"{E}"_s, QString::number(emptyList));
        if (args.contains(u"vuoto.mdb"_s)) {
            // The program is started in the archive's folder, where the empty file is.
            QCOMPARE(QDir::currentPath(), archive->dir());
            QFile empty(archive->filePath(u"vuoto.mdb"_s));
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        const Outcome o = runCli(args);
        QCOMPARE(o.err, message);
        QCOMPARE(o.exitCode, 1);
    }

    // A password written into an address, in any form, is in no message:
    // neither when the address cannot be read nor when no server answers.
    void aPasswordInAnAddressIsInNoMessage_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("a slash in it") << u"postgresql://assegni:Se/Xcret1@127.0.0.1:1/assegni"_s;
        QTest::newRow("a question mark in it") << u"postgresql://assegni:Se?Xcret1@127.0.0.1:1/assegni"_s;
        QTest::newRow("key in capitals") << u"postgresql://assegni@127.0.0.1:1/assegni?PASSWORD=SeXcret1"_s;
        QTest::newRow("port not a number") << u"postgresql://assegni:SeXcret1@127.0.0.1:x/assegni"_s;
    }
    void aPasswordInAnAddressIsInNoMessage()
    {
        QFETCH(QString, address);
        const Outcome o = runCli({u"list"_s, u"show"_s, u"--archive"_s, address, u"--list"_s, u"1"_s});
        QCOMPARE(o.exitCode, 1);
        QVERIFY(!o.err.isEmpty());
        QVERIFY2(!o.err.contains(u"Xcret"_s), qPrintable(o.err));
    }

    void archiveWithoutTheTablesIsRefused()
    {
        const QString path = archive->filePath(u"vuoto.mdb"_s);
        {
            ArchiveConnection made(path, ArchiveConnection::Mode::Create);
            QSqlQuery q = made.query();
            QVERIFY(made.exec(q, Schema::createStatement(Archive::LayoutTable)));
        }
        const Outcome o = runCli({u"mask"_s, u"--archive"_s, path, u"--layout"_s, u"L"_s, u"--pdf"_s, u"o.pdf"_s});
        QCOMPARE(o.err, u"Stampa assegni: "_s + Expected::ArchiviMancanti + u"\n"_s);
        QCOMPARE(o.exitCode, 1);
    }
};

ASSEGNI_TEST_MAIN(TestCli)
#include "tst_cli.moc"
