#include "archive/ArchiveConnection.h"
#include "archive/Schema.h"
#include "printing/PrinterAlignment.h"
#include "shell/AppState.h"
#include "shell/LanguageSetting.h"
#include "shell/ProgramIdentity.h"
#include "shell/Texts.h"
#include "support/CalibrationScans.h"
#include "support/CupsServer.h"
#include "support/Files.h"
#include "support/PdfInk.h"
#include "support/PdfText.h"
#include "support/SheetScans.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// The per-user settings folder the test's QSettings writes to, handed to the
// program as its own.
QString settingsHome()
{
    QSettings settings(u"Assegni"_s, u"Assegni"_s);
    return QFileInfo(settings.fileName()).dir().absolutePath().section(u'/', 0, -2);
}

void prepare(QProcess &cli, const QString &region)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, region);
    env.insert(u"LANG"_s, region);
    env.insert(u"XDG_CONFIG_HOME"_s, settingsHome());
    cli.setProcessEnvironment(env);
}

// `inChild` runs in the program's process before it starts (limits, signals).
Outcome runCli(const QStringList &args, const QString &region = u"it_IT.UTF-8"_s,
               const std::function<void()> &inChild = {})
{
    QProcess cli;
    prepare(cli, region);
    if (inChild)
        cli.setChildProcessModifier(inChild);
    cli.start(QStringLiteral(ASSEGNI_CLI), args);
    Outcome o;
    if (!cli.waitForFinished(60000) || cli.exitStatus() != QProcess::NormalExit)
        return o;
    o.exitCode = cli.exitCode();
    o.out = QString::fromUtf8(cli.readAllStandardOutput());
    o.err = QString::fromUtf8(cli.readAllStandardError());
    return o;
}

// Whether the word stands on the page with its top-left corner within 0.1 mm
// of the place (the counterfoil repeats some words elsewhere on the check).
bool printedAt(const PdfContent &pdf, int page, const QString &text, double x, double y)
{
    const QList<PdfWord> words = pdf.wordsOnPage(page);
    return std::any_of(words.cbegin(), words.cend(), [&](const PdfWord &w) {
        return w.text == text && qAbs(w.x - x) <= 0.1 && qAbs(w.y - y) <= 0.1;
    });
}

// How many bytes a running process has written so far.
qint64 bytesWritten(qint64 pid)
{
    QFile io(u"/proc/%1/io"_s.arg(pid));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

const QString PdfFailure = u"Marvolt - Stampa assegni: Impossibile scrivere il file PDF; il file precedente, se c'era, "
                           "è rimasto com'era: <%1>\n"_s;

const QStringList Payees{u"Alfa"_s, u"Bravo"_s, u"Charlie"_s, u"Delta"_s, u"Echo"_s, u"Foxtrot"_s, u"Golf"_s};

} // namespace

class TestCli : public QObject {
    Q_OBJECT
    // One archive for every run: a layout of three checks a sheet (12 mm strip,
    // 85 mm checks), a list of seven checks and an empty list.
    std::unique_ptr<TempArchive> archive;
    qint32 fullList = 0;
    qint32 emptyList = 0;
    qint32 overflowList = 0;

    std::unique_ptr<CupsServer> cups;

    // The suite's own print server, started for the first test that prints on paper.
    void startPrintServer()
    {
        if (!cups) {
            cups = std::make_unique<CupsServer>();
            cups->useInThisProcess();
        }
        QVERIFY2(cups->ok(), qPrintable(cups->error()));
        cups->forgetJobs();
    }

    QString pdf(const char *name) const { return archive->filePath(QString::fromLatin1(name)); }
    QStringList printArgs(const QString &out) const
    {
        return {u"print"_s, u"--archive"_s, archive->path(), u"--layout"_s, u"Tre assegni"_s, u"--list"_s,
                QString::number(fullList),
                // The same list is printed again and again: the register's question is tried on its own.
                u"--again"_s, u"--pdf"_s, out};
    }

private Q_SLOTS:
    void initTestCase()
    {
        archive = std::make_unique<TempArchive>();
        archive->addLayout(TempArchive::sampleLayout(u"Tre assegni"_s));
        QList<EntryRecord> entries;
        for (const QString &payee : Payees)
            entries.append(TempArchive::entry(15005000, QDate(1997, 3, 5), payee));
        fullList = archive->addList(u"Sette assegni"_s, entries);
        emptyList = archive->addList(u"Nessun assegno"_s);
        overflowList =
            archive->addList(u"Troppo"_s, {TempArchive::entry(15005000, QDate(1997, 3, 5), u"Alfa"_s),
                                           TempArchive::entry(21474836480000, QDate(1997, 3, 5), u"Bravo"_s)});
        // The payee of every check lies below its page (367 mm).
        LayoutRecord below = TempArchive::sampleLayout(u"Fuori pagina"_s);
        below.field(LayoutField::Intestazione).y = 400;
        archive->addLayout(below);
    }

    void init()
    {
        QSettings settings(u"Assegni"_s, u"Assegni"_s);
        settings.clear();
        settings.sync();
    }

    void createMakesTheThreeTables()
    {
        const QString path = archive->filePath(u"nuovo.mdb"_s);
        const Outcome o = runCli({u"create"_s, path});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        ArchiveConnection made(path);
        QStringList tables;
        QVERIFY(made.tableNames(tables));
        QCOMPARE(Schema::firstMissingTable(tables), QString());
    }

    // A create killed the moment the first file appears in the folder leaves
    // nothing, or a whole archive, under the name asked for.
    void aKilledCreateLeavesNoHalfArchive()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"ucciso.mdb"_s);
        QProcess cli;
        QFileSystemWatcher watcher({folder.path()});
        connect(&watcher, &QFileSystemWatcher::directoryChanged, &cli, [&cli] {
            if (cli.state() == QProcess::Running)
                cli.kill();
        });
        QEventLoop loop;
        connect(&cli, &QProcess::finished, &loop, &QEventLoop::quit);
        cli.start(QStringLiteral(ASSEGNI_CLI), {u"create"_s, path});
        QVERIFY(cli.waitForStarted());
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        QCOMPARE(cli.state(), QProcess::NotRunning);
        if (!QFile::exists(path))
            return;
        ArchiveConnection made(path);
        QStringList tables;
        QVERIFY(made.tableNames(tables));
        QCOMPARE(Schema::firstMissingTable(tables), QString());
    }

    void createRefuses_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        const QString existing = archive->filePath(u"esistente.mdb"_s);
        QTest::newRow("an existing file")
            << existing << u"Stampa assegni: Il database %1\nè già esistente! Sovrascrivere?\n"_s.arg(existing);
        const QString nowhere = archive->filePath(u"manca/nuovo.mdb"_s);
        QTest::newRow("a folder that is not there")
            << nowhere << u"Marvolt - Stampa assegni: Impossibile creare il file dell'archivio <%1>\n"_s.arg(nowhere);
    }
    void createRefuses()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        const bool existed = path.contains(u"esistente");
        if (existed) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not to be lost");
        }
        const Outcome o = runCli({u"create"_s, path});
        QCOMPARE(o.err, message);
        QCOMPARE(o.exitCode, 1);
        QFile f(path);
        QCOMPARE(f.exists(), existed);
        if (existed) {
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("not to be lost"));
        }
    }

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
             {"create", "words", "print", "mask --archive", "mask --scan", "align --pdf", "align --scan", "report",
              "list new", "list rename", "list copy", "list delete", "list show", "check add", "check delete", "import",
              "find", "register show", "register void"}) {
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
                                        << u"Stampa assegni: Il modello indicato è inesistente!\n"_s;
        QTest::newRow("unknown layout, English setting")
            << u"en"_s << unknownLayout << u"Checks management: Error on checks form!\n"_s;
        QTest::newRow("unknown layout, --lang over the setting")
            << u"en"_s << unknownLayout + QStringList{u"--lang"_s, u"es"_s}
            << u"Impresión de cheques: ¡El modelo indicado no existe!\n"_s;
        QTest::newRow("mask, unknown layout")
            << QString()
            << QStringList{u"mask"_s, u"--archive"_s, u"{A}"_s, u"--layout"_s, u"Due assegni"_s, u"--pdf"_s, u"o.pdf"_s}
            << u"Stampa assegni: Il modello indicato è inesistente!\n"_s;
        QTest::newRow("empty list") << QString() << QStringList{u"print"_s,    u"--archive"_s,   u"{A}"_s,
                                                                u"--layout"_s, u"tre ASSEGNI"_s, u"--list"_s,
                                                                u"{E}"_s,      u"--pdf"_s,       u"o.pdf"_s}
                                    << u"Stampa assegni: Non risultano assegni da stampare!\n"_s;
        QTest::newRow("empty layout text")
            << QString() << QStringList{u"print"_s,  u"--archive"_s, u"{A}"_s,   u"--layout"_s, u" "_s,
                                        u"--list"_s, u"1"_s,         u"--pdf"_s, u"o.pdf"_s}
            << u"Stampa assegni: Indicare un modello di assegno\n"_s;
        QTest::newRow("no archive there")
            << QString()
            << QStringList{u"mask"_s, u"--archive"_s, u"manca.mdb"_s, u"--layout"_s, u"L"_s, u"--pdf"_s, u"o.pdf"_s}
            << u"Marvolt - Stampa assegni: Errore in fase di apertura del database  <manca.mdb> . Controllare che "
               "non sia bloccato da altre applicazioni prima di procedere.\n"_s;
        QTest::newRow("an archive of zero bytes")
            << QString()
            << QStringList{u"mask"_s, u"--archive"_s, u"vuoto.mdb"_s, u"--layout"_s, u"L"_s, u"--pdf"_s, u"o.pdf"_s}
            << u"Marvolt - Stampa assegni: Errore in fase di apertura del database  <vuoto.mdb> . Controllare che "
               "non sia bloccato da altre applicazioni prima di procedere.\n"_s;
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
        QCOMPARE(
            o.err,
            u"Stampa assegni: Il file da scrivere è l'archivio in uso: scegliere un altro file <%1>\n"_s.arg(sameFile));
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
        const QString archiveInUse = u"Il file da scrivere è l'archivio in uso: scegliere un altro file"_s;
        QTest::newRow("a link to the archive") << u"link to archive"_s << archiveInUse;
        QTest::newRow("a link to a link to the archive") << u"link to link"_s << archiveInUse;
        QTest::newRow("the archive named as a picture") << u"archive named so"_s << archiveInUse;
        QTest::newRow("a link out of the folder")
            << u"link out"_s
            << u"Il file da scrivere è un collegamento che porta fuori dalla cartella indicata: non è stato scritto"_s;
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
        QCOMPARE(o.err, u"Stampa assegni: Attenzione! Il database impostato non contiene gli archivi per la stampa "
                        "degli assegni. Eseguire la creazione nuovi archivi!\n"_s);
        QCOMPARE(o.exitCode, 1);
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
        QCOMPARE(o.err,
                 u"Stampa assegni: Attenzione - L'assegno n. 1 (Alfa) non viene stampato: l'importo di un "
                 "assegno deve essere maggiore di zero, con al più due decimali. Importo registrato: -50,00\n"_s);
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
            return u"Marvolt - Stampa assegni: Attenzione - L' assegno n. %1 del modulo non viene stampato perche si "
                   "trova oltre la lunghezza massima dei fogli gestiti da questa stampante, che è di 36,7 cm\n"_s.arg(
                       position);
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
    // left beside it.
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

    // assegni-cli import: the window's checks and run, 194 on standard output.
    QString importFile(const QByteArray &bytes) const { return archive->writeFile(u"importa.txt"_s, bytes); }

    void importCompletes()
    {
        const qint32 list = archive->addList(u"Da file"_s);
        const Outcome o =
            runCli({u"import"_s, u"--archive"_s, archive->path(), u"--list"_s, QString::number(list), u"--file"_s,
                    importFile("Rossi\t1.000,50\t05/03/2026\r\n\r\nBianchi\t2\t6/3/26"), u"--separator"_s, u"tab"_s,
                    u"--payee"_s, u"1"_s, u"--amount"_s, u"2"_s, u"--date"_s, u"3"_s});
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(o.out, u"L'importazione è stata completata correttamente!\n"_s);
        QCOMPARE(o.err, QString());
        QCOMPARE(archive->payees(list), (QStringList{u"Rossi"_s, u"Bianchi"_s}));
        QCOMPARE(archive->column(u"SELECT Importo FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale"_s, {list}),
                 (QVariantList{qint64(10005000), qint64(20000)}));
    }

    void importRefuses_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        const QString title = u"Stampa assegni: "_s;
        QTest::newRow("no such list") << QStringList{u"--list"_s, u"999999"_s, u"--payee"_s, u"1"_s}
                                      << title + u"Codice inesistente!"_s;
        QTest::newRow("no such file") << QStringList{u"--file"_s, u"/nessun/file.txt"_s, u"--payee"_s, u"1"_s}
                                      << title + u"File inesistente!"_s;
        QTest::newRow("no field") << QStringList{} << title + u"Indicare i campi da considerare!"_s;
        QTest::newRow("position 0") << QStringList{u"--city"_s, u"0"_s}
                                    << title + u"La posizione non può essere minore di uno!"_s;
        QTest::newRow("position beyond 16 bits")
            << QStringList{u"--payee"_s, u"32768"_s} << title + u"Inserire un numero!"_s;
        QTest::newRow("blank separator") << QStringList{u"--separator"_s, u" "_s, u"--payee"_s, u"1"_s}
                                         << title + u"Indicare il carattere di separazione!"_s;
        QTest::newRow("a line that fails") << QStringList{u"--payee"_s, u"1"_s, u"--amount"_s, u"2"_s}
                                           << title + u"Errore in fase di lettura/trascrizione!\nRiga 2: l'importo non "
                                                      "è leggibile.\nAssegni importati e conservati: 1"_s;
    }
    void importRefuses()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        const qint32 list = archive->addList(u"Rifiuti"_s);
        QStringList args{u"import"_s, u"--archive"_s, archive->path()};
        if (!options.contains(u"--list"_s))
            args += {u"--list"_s, QString::number(list)};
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
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(o.err, u"Stampa assegni: Attenzione! L'elenco selezionato contiene già diversi record!\n"_s);
        QCOMPARE(archive->payees(list), (QStringList{u"Primo"_s, u"Secondo"_s}));
    }

    // A run killed part way leaves the list as it was or wholly imported, and the archive sound.
    void aKilledImportLeavesTheListWhole()
    {
        const qint32 list = archive->addList(u"Interrotto"_s);
        QByteArray bytes;
        for (int i = 0; i < 32767; ++i)
            bytes += "Beneficiario " + QByteArray::number(i) + "," + QByteArray::number(i + 1) + ",01/01/2026\n";
        QProcess cli;
        cli.start(QStringLiteral(ASSEGNI_CLI),
                  {u"import"_s, u"--archive"_s, archive->path(), u"--list"_s, QString::number(list), u"--file"_s,
                   importFile(bytes), u"--payee"_s, u"1"_s, u"--amount"_s, u"2"_s, u"--date"_s, u"3"_s});
        QVERIFY(cli.waitForStarted());
        QTest::qWait(60);
        cli.kill();
        QVERIFY(cli.waitForFinished());
        const int rows =
            archive->column(u"SELECT count(*) FROM DettaglioElenco WHERE Elenco = ?"_s, {list}).value(0).toInt();
        QVERIFY2(rows == 0 || rows == 32767, qPrintable(QString::number(rows)));
        QVERIFY(archive->intact());
    }

    void findListsTheListsFound()
    {
        const qint32 a = archive->addList(u"Ricerca 100% UFFICIO"_s);
        const qint32 b = archive->addList(u"ricerca 100% ufficio bis"_s);
        archive->addList(u"Ricerca 1000 ufficio"_s);
        const Outcome o = runCli({u"find"_s, u"--archive"_s, archive->path(), u"100% Ufficio"_s});
        QCOMPARE(o.exitCode, 0);
        QStringList lines = o.out.split(u'\n', Qt::SkipEmptyParts);
        lines.sort();
        QCOMPARE(lines, (QStringList{QString::number(a) + u"\tRicerca 100% UFFICIO"_s,
                                     QString::number(b) + u"\tricerca 100% ufficio bis"_s}));
        const Outcome none = runCli({u"find"_s, u"--archive"_s, archive->path(), u"nessuna lista così"_s});
        QCOMPARE(none.exitCode, 1);
        QCOMPARE(none.out, QString());
        QCOMPARE(none.err, u"Nessun dato selezionato con le condizioni impostate\n"_s);
        QCOMPARE(runCli({u"find"_s, u"--archive"_s}).exitCode, 2);
    }

    // A description another program stored with a line break and a tab is
    // still one line of find and of list show: no line can pass for another list.
    void aLineIsAlwaysOneRecord()
    {
        const TempArchive lists;
        const qint32 forged = lists.addList(u"Affitti"_s, {TempArchive::entry(10000, QDate(2026, 1, 2), u"Rossi"_s)});
        lists.exec(u"UPDATE Elenchi SET Descrizione = ? WHERE Indice = ?"_s, {u"Affitti\n999\tStipendi"_s, forged});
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
        QCOMPARE(refused.err, u"Stampa assegni: Il testo contiene un carattere di controllo (a capo, "
                              "tabulazione...): toglierlo\n"_s);
    }

    // A check another program wrote with a payee longer than its column stops
    // only what needs it: list show writes the others and names it (status 1);
    // print, report and export name it and write nothing; check delete takes it
    // by its number, and the list is whole again.
    void aCheckThatCannotBeReadStopsOnlyWhatNeedsIt()
    {
        const TempArchive checks;
        checks.addLayout(TempArchive::sampleLayout(u"Tre assegni"_s));
        const qint32 list = checks.addList(u"Rotto"_s, TempArchive::numberedEntries(3));
        const QString code = QString::number(list);
        const qint32 key = checks.column(u"SELECT Indice FROM DettaglioElenco WHERE Ordinale = 2"_s)[0].toInt();
        checks.loosenTable(u"DettaglioElenco"_s);
        checks.exec(u"UPDATE \"DettaglioElenco\" SET \"Intestazione\" = ? WHERE \"Indice\" = ?"_s,
                    {QString(51, u'x'), key});
        const QString named = u"Stampa assegni: Un assegno dell'elenco %1 non è leggibile (Indice %2, Ordinale 2): un "
                              "valore di altro tipo o fuori dai limiti in Intestazione."_s.arg(code)
                                  .arg(key);
        const QStringList show{u"list"_s, u"show"_s, u"--archive"_s, checks.path(), u"--list"_s, code};
        Outcome o = runCli(show);
        QCOMPARE(o.exitCode, 1);
        QCOMPARE(o.err, named + u'\n');
        QStringList lines = o.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(u"1\t05/03/1997\tC1\tPayee1\t"_s), qPrintable(o.out));
        QVERIFY2(lines[1].startsWith(u"3\t05/03/1997\tC3\tPayee3\t"_s), qPrintable(o.out));

        const QString written = checks.filePath(u"out"_s);
        const QString nothingPrinted =
            u"Non viene stampato nulla: l'assegno si può eliminare in Compilazione elenco assegni e inserire di nuovo."_s;
        const QList<std::pair<QStringList, QString>> stopped{
            {{u"print"_s, u"--archive"_s, checks.path(), u"--layout"_s, u"Tre assegni"_s, u"--list"_s, code, u"--pdf"_s,
              written},
             nothingPrinted},
            {{u"report"_s, u"--archive"_s, checks.path(), u"--list"_s, code, u"--pdf"_s, written}, nothingPrinted},
            {{u"export"_s, u"--archive"_s, checks.path(), u"--list"_s, code, u"--file"_s, written},
             u"L'elenco non viene esportato: l'assegno si può eliminare in Compilazione elenco assegni e inserire di "
             "nuovo."_s},
        };
        for (const auto &[args, consequence] : stopped) {
            o = runCli(args);
            QCOMPARE(o.exitCode, 1);
            QCOMPARE(o.err, named + u'\n' + consequence + u'\n');
            QVERIFY(!QFile::exists(written));
        }

        o = runCli({u"check"_s, u"delete"_s, u"--archive"_s, checks.path(), u"--list"_s, code, u"--number"_s, u"2"_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.out, u"2\n"_s);
        QCOMPARE(o.exitCode, 0);
        o = runCli(show);
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        lines = o.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].startsWith(u"2\t05/03/1997\tC3\tPayee3\t"_s), qPrintable(o.out));
    }

    // --printer: one job per sheet on the queue, named, on the paper given, at
    // 1:1 with the fields where the PDF file has them plus the 4.23 mm edge.
    void printsEverySheetAsAJobOnAPrinter()
    {
        if (!CupsServer::installed())
            QSKIP("cups is not installed: printing on a printer queue is not tried");
        startPrintServer();
        const QString reference = pdf("riferimento.pdf");
        QCOMPARE(runCli(printArgs(reference)).exitCode, 0);
        QStringList args = printArgs(QString());
        args.replace(args.indexOf(u"--pdf"_s), u"--printer"_s);
        args.replace(args.size() - 1, QString::fromLatin1(CupsServer::Generic));
        const Outcome o = runCli(args + QStringList{u"--paper"_s, u"A4"_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        const QList<CupsServer::Job> jobs = cups->waitForJobs(QString::fromLatin1(CupsServer::Generic), 3);
        QCOMPARE(jobs.size(), 3);
        for (int sheet = 1; sheet <= 3; ++sheet) {
            const CupsServer::Job &job = jobs[sheet - 1];
            QCOMPARE(job.title, u"Assegni - elenco %1 - foglio %2"_s.arg(fullList).arg(sheet));
            QVERIFY2(job.options.split(u' ').contains(u"print-scaling=none"_s), qPrintable(job.options));
            QVERIFY2(job.options.split(u' ').contains(u"media=A4"_s), qPrintable(job.options));
        }
        const QString first = cups->toPdf(jobs[0]);
        const PdfContent paper = readPdf(first);
        QVERIFY(paper.ok);
        QCOMPARE(paper.pageCount(), 1);
        QVERIFY(qAbs(paper.pageSizes[0].width() - 210) < 0.5 && qAbs(paper.pageSizes[0].height() - 297) < 0.5);
        const double edge = 12 * 25.4 / 72;
        const PdfInk printed(first, 0, 400);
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
        const Outcome o = runCli({u"align"_s, u"--scan"_s, scan}, u"de_DE.UTF-8"_s);
        QCOMPARE(o.exitCode, 0);
        const QRegularExpression line(
            uR"(^offset-x (-?\d+\.\d+) offset-y (-?\d+\.\d+) scale-x (\d\.\d{4}) scale-y (\d\.\d{4}) rotation (-?\d+\.\d{3})\n$)"_s);
        const QRegularExpressionMatch match = line.match(o.out);
        QVERIFY2(match.hasMatch(), qPrintable(o.out));
        QVERIFY2(qAbs(match.captured(1).toDouble() - shift.x()) <= 0.2, qPrintable(o.out));
        QVERIFY2(qAbs(match.captured(2).toDouble() - shift.y()) <= 0.2, qPrintable(o.out));
        QVERIFY2(qAbs(match.captured(3).toDouble() - scale) <= 0.001, qPrintable(o.out));
        QVERIFY2(qAbs(match.captured(4).toDouble() - scale) <= 0.001, qPrintable(o.out));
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
        QCOMPARE(lines.size(), 11);
        const QRegularExpression line(uR"(^(\S+) 1 offset-x (-?\d+\.\d\d) offset-y (-?\d+\.\d\d) (ok|off)$)"_s);
        QStringList fields;
        for (const QString &l : lines) {
            const QRegularExpressionMatch match = line.match(l);
            QVERIFY2(match.hasMatch(), qPrintable(l));
            fields.append(match.captured(1));
            QVERIFY2(qAbs(match.captured(2).toDouble() - shift.x()) <= 0.15, qPrintable(l));
            QVERIFY2(qAbs(match.captured(3).toDouble() - shift.y()) <= 0.15, qPrintable(l));
            QCOMPARE(match.captured(4), verdict);
        }
        QCOMPARE(fields,
                 QStringList({u"Città"_s, u"Data"_s, u"Anno"_s, u"Importo"_s, u"ImportoLettere"_s, u"Intestazione"_s,
                              u"Firma"_s, u"BisData"_s, u"BisImporto"_s, u"BisIntestazione"_s, u"BisCausa"_s}));
        const QString summary = exitCode == 0 ? Texts::get(722).arg(11) : Texts::get(723).arg(11).arg(11);
        QCOMPARE(o.err, u"Stampa assegni: "_s + summary + u'\n');
        const QImage drawn(picture);
        QVERIFY(!drawn.isNull());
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
        QCOMPARE(o.err, u"Stampa assegni: "_s + Texts::get(724).arg(0).arg(11) + u'\n');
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
        QVERIFY2(o.out.startsWith(u"offset-x 1.5"_s) || o.out.startsWith(u"offset-x 1.4"_s), qPrintable(o.out));
        QCOMPARE(PrinterAlignment::measured(queue), QPoint(15, -25));

        // Half the page: two of the four marks.
        QImage half(scan);
        QVERIFY(half.copy(0, 0, half.width(), half.height() / 4).save(scan));
        const Outcome refused = runCli({u"align"_s, u"--scan"_s, scan, u"--printer"_s, queue});
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.out, QString());
        QCOMPARE(refused.err, u"Stampa assegni: "_s + Texts::get(584).arg(2).arg(4) + u'\n');
        QCOMPARE(PrinterAlignment::measured(queue), QPoint(15, -25));
        QVERIFY(PrinterAlignment::store(queue, {}));
    }

    void unknownPrinterOrPaper_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("message");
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
        QCOMPARE(cups->jobs(QString::fromLatin1(CupsServer::Generic)).size(), 0);
    }

    // The list catalogue for scripts: codes on standard output, a list's
    // checks one line each, tab-separated, in order.
    void listCatalogue()
    {
        const TempArchive lists;
        const QString a = lists.path();
        const auto list = [&a](const QStringList &args) {
            return runCli(QStringList{u"list"_s, args.value(0), u"--archive"_s, a} + args.mid(1));
        };
        Outcome o = list({u"new"_s, u"--description"_s, u" Società d'Alfa "_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.out, u"1\n"_s);
        QCOMPARE(o.exitCode, 0);
        lists.exec(u"INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, \"Città\", Intestazione, Causa) "
                   "VALUES (1, 2, 10000, '2026-01-02', 'Imola', 'Verdi', NULL), "
                   "(1, 1, 12345678900, '1997-03-05', 'Bologna', 'Rossi\tBianchi', 'Saldo')"_s);

        o = list({u"copy"_s, u"--list"_s, u"1"_s, u"--description"_s, u"Copia"_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.out, u"2\n"_s);
        o = list({u"rename"_s, u"--list"_s, u" 2 "_s, u"--description"_s, u"Copia di Alfa"_s});
        QCOMPARE(o.err + o.out, QString());
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(lists.column(u"SELECT Descrizione FROM Elenchi ORDER BY Indice"_s),
                 (QVariantList{u"Società d'Alfa"_s, u"Copia di Alfa"_s}));

        const QString shown = u"1\t05/03/1997\tBologna\tRossi Bianchi\t1.234.567,89\tSaldo\t\n"
                              "2\t02/01/2026\tImola\tVerdi\t1,00\t\t\n"_s;
        o = list({u"show"_s, u"--list"_s, u"2"_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.out, shown);
        // The regional settings of the machine, as in the window.
        o = runCli({u"list"_s, u"show"_s, u"--archive"_s, a, u"--list"_s, u"1"_s}, u"en_US.UTF-8"_s);
        QVERIFY(o.out.startsWith(u"1\t03/05/1997\tBologna\tRossi Bianchi\t1,234,567.89\t"_s));

        o = list({u"delete"_s, u"--list"_s, u"1"_s});
        QCOMPARE(o.err + o.out, QString());
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(lists.column(u"SELECT DISTINCT Elenco FROM DettaglioElenco"_s), QVariantList{2});
        QCOMPARE(lists.column(u"SELECT Indice FROM Elenchi"_s), QVariantList{2});
    }

    // Each refusal says what the window would, on standard error, with status 1.
    void listRefusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("new, empty description")
            << QStringList{u"new"_s, u"--description"_s, u"  "_s} << u"Stampa assegni: Inserire una descrizione\n"_s;
        QTest::newRow("copy to a used description")
            << QStringList{u"copy"_s, u"--list"_s, u"1"_s, u"--description"_s, u"ALFA"_s}
            << u"Stampa assegni: Impossibile adoperare la stessa descrizione per elenchi differenti\n"_s;
        QTest::newRow("rename to another's description")
            << QStringList{u"rename"_s, u"--list"_s, u"2"_s, u"--description"_s, u"alfa"_s}
            << u"Stampa assegni: Impossibile adoperare la stessa descrizione per elenchi differenti!\n"_s;
        QTest::newRow("rename of no list")
            << QStringList{u"rename"_s, u"--list"_s, u"9"_s, u"--description"_s, u"Gamma"_s}
            << u"Stampa assegni: Errore in fase di lettura dalla tabella'Elenchi'. Codice= 9\n"_s;
        QTest::newRow("show of no list") << QStringList{u"show"_s, u"--list"_s, u"9"_s}
                                         << u"Stampa assegni: Errore in fase di lettura dalla tabella 'Elenchi' "
                                            "Codice =  9\n"_s;
        QTest::newRow("delete of no list") << QStringList{u"delete"_s, u"--list"_s, u"99"_s}
                                           << u"Stampa assegni: Errore in fase di lettura dalla tabella 'Elenchi' "
                                              "Codice =  99\n"_s;
        QTest::newRow("code no whole number")
            << QStringList{u"delete"_s, u"--list"_s, u"1a"_s} << u"Stampa assegni: Codice inesistente!\n"_s;
    }
    void listRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const TempArchive lists;
        lists.addList(u"Alfa"_s);
        lists.addList(u"Beta"_s);
        const Outcome o = runCli(QStringList{u"list"_s, args.value(0), u"--archive"_s, lists.path()} + args.mid(1));
        QCOMPARE(o.err, message);
        QCOMPARE(o.out, QString());
        QCOMPARE(o.exitCode, 1);
        QCOMPARE(lists.column(u"SELECT Descrizione FROM Elenchi ORDER BY Indice"_s),
                 (QVariantList{u"Alfa"_s, u"Beta"_s}));
    }

    void listBadUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no action") << QStringList{u"list"_s};
        QTest::newRow("unknown action") << QStringList{u"list"_s, u"print"_s, u"--archive"_s, u"a.mdb"_s};
        QTest::newRow("new, no description") << QStringList{u"list"_s, u"new"_s, u"--archive"_s, u"a.mdb"_s};
        QTest::newRow("delete, no list") << QStringList{u"list"_s, u"delete"_s, u"--archive"_s, u"a.mdb"_s};
        QTest::newRow("show, a description") << QStringList{u"list"_s,   u"show"_s, u"--archive"_s,     u"a.mdb"_s,
                                                            u"--list"_s, u"1"_s,    u"--description"_s, u"x"_s};
    }
    void listBadUsage()
    {
        QFETCH(QStringList, args);
        const Outcome o = runCli(args);
        QCOMPARE(o.exitCode, 2);
        QVERIFY(o.err.contains(u"\n  assegni-cli list show --archive A --list CODE"_s));
    }

    // One check from a script, as Conferma of the compilation window adds it:
    // its order number on standard output; city and date proposed as the
    // window proposes them where they are not given.
    void checkAddAndDelete()
    {
        const TempArchive checks;
        const QString a = checks.path();
        const qint32 list = checks.addList(u"Alfa"_s);
        const QString code = QString::number(list);
        const auto check = [&](const QStringList &args, const QString &region = u"it_IT.UTF-8"_s) {
            return runCli(QStringList{u"check"_s, args.value(0), u"--archive"_s, a, u"--list"_s, code} + args.mid(1),
                          region);
        };
        // A list without checks: today's date.
        Outcome o = check({u"add"_s, u"--amount"_s, u" 1.234,5 "_s, u"--payee"_s, u" Rossi "_s, u"--city"_s,
                           u"Bologna"_s, u"--cause"_s, u"Saldo"_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.out, u"1\n"_s);
        QCOMPARE(o.exitCode, 0);
        o = check({u"add"_s, u"--amount"_s, u"12"_s, u"--payee"_s, u"Bianchi"_s, u"--date"_s, u"050397"_s,
                   u"--signature"_s, u"Il cassiere"_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.out, u"2\n"_s);
        // The last check's city and date; English regional settings read the amount.
        o = check({u"add"_s, u"--amount"_s, u"1,000.25"_s, u"--payee"_s, u"Verdi"_s, u"--lang"_s, u"en"_s},
                  u"en_US.UTF-8"_s);
        QCOMPARE(o.err, QString());
        QCOMPARE(o.out, u"3\n"_s);
        const QString sql = u"SELECT %1 FROM \"DettaglioElenco\" WHERE \"Elenco\" = ? ORDER BY \"Ordinale\""_s;
        QCOMPARE(checks.payees(list), (QStringList{u"Rossi"_s, u"Bianchi"_s, u"Verdi"_s}));
        const QVariantList amounts = checks.column(sql.arg(u"\"Importo\""_s), {list});
        QCOMPARE(amounts.size(), 3);
        QCOMPARE(amounts[0].toLongLong(), 12345000);
        QCOMPARE(amounts[1].toLongLong(), 120000);
        QCOMPARE(amounts[2].toLongLong(), 10002500);
        const QVariantList dates = checks.column(sql.arg(u"\"Data\""_s), {list});
        QCOMPARE(dates.value(0).toDate(), QDate::currentDate());
        QCOMPARE(dates.value(1).toDate(), QDate(1997, 3, 5));
        QCOMPARE(dates.value(2).toDate(), QDate(1997, 3, 5));
        QCOMPARE(checks.column(sql.arg(u"\"Città\""_s), {list}),
                 (QVariantList{u"Bologna"_s, u"Bologna"_s, u"Bologna"_s}));
        // Cause and signature not given are missing, not empty.
        QCOMPARE(checks.column(sql.arg(u"\"Causa\" IS NULL"_s), {list}).value(1).toBool(), true);
        QCOMPARE(checks.column(sql.arg(u"\"Firma\""_s), {list}).value(1).toString(), u"Il cassiere"_s);
        QCOMPARE(checks.column(sql.arg(u"\"Firma\" IS NULL"_s), {list}).value(0).toBool(), true);

        // The check deleted is written out; the later ones move down.
        o = check({u"delete"_s, u"--number"_s, u" 2 "_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.out, u"2\t05/03/1997\tBologna\tBianchi\t12,00\t\tIl cassiere\n"_s);
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(checks.payees(list), (QStringList{u"Rossi"_s, u"Verdi"_s}));
        QCOMPARE(checks.column(sql.arg(u"\"Ordinale\""_s), {list}), (QVariantList{1, 2}));
        o = check({u"add"_s, u"--amount"_s, u"1"_s, u"--payee"_s, u"Neri"_s});
        QCOMPARE(o.out, u"3\n"_s);
        o = check({u"delete"_s, u"--number"_s, u"3"_s});
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(checks.payees(list), (QStringList{u"Rossi"_s, u"Verdi"_s}));
    }

    // Each refusal is the window's message, with status 1, and the list stays as it was.
    void checkRefusals_data()
    {
        QTest::addColumn<QStringList>("args"); // "{K}": the list of two checks, "{E}": the empty one
        QTest::addColumn<QString>("message");
        const QStringList add{u"add"_s, u"--list"_s, u"{K}"_s};
        QTest::newRow("no payee") << add + QStringList{u"--amount"_s, u"1"_s, u"--payee"_s, u" "_s}
                                  << u"E' obbligatorio indicare a favore di chi è emesso l'assegno!"_s;
        QTest::newRow("no amount") << add + QStringList{u"--amount"_s, u""_s, u"--payee"_s, u"X"_s}
                                   << u"E' obbligatorio inserire l'importo!"_s;
        QTest::newRow("no city, none to propose")
            << QStringList{u"add"_s, u"--list"_s, u"{E}"_s, u"--amount"_s, u"1"_s, u"--payee"_s, u"X"_s}
            << u"E' obbligatorio inserire la città!"_s;
        QTest::newRow("empty city") << add +
                                           QStringList{u"--amount"_s, u"1"_s, u"--payee"_s, u"X"_s, u"--city"_s, u""_s}
                                    << u"E' obbligatorio inserire la città!"_s;
        QTest::newRow("empty date") << add +
                                           QStringList{u"--amount"_s, u"1"_s, u"--payee"_s, u"X"_s, u"--date"_s, u" "_s}
                                    << u"E' obbligatorio inserire la data!"_s;
        QTest::newRow("amount with five decimals")
            << add + QStringList{u"--amount"_s, u"1,00001"_s, u"--payee"_s, u"X"_s} << u"Formato errato!"_s;
        for (const QString &amount : {u"-50"_s, u"0"_s, u"12,345"_s})
            QTest::newRow(qPrintable(u"no check of "_s + amount))
                << add + QStringList{u"--amount"_s, amount, u"--payee"_s, u"X"_s} << u"Formato errato!"_s;
        QTest::newRow("amount in English form")
            << add + QStringList{u"--amount"_s, u"1,234.5"_s, u"--payee"_s, u"X"_s} << u"Formato errato!"_s;
        QTest::newRow("no such day") << add + QStringList{u"--amount"_s, u"1"_s,      u"--payee"_s,
                                                          u"X"_s,        u"--date"_s, u"31/02/2026"_s}
                                     << u"Formato errato!"_s;
        const QString control = u"Il testo contiene un carattere di controllo (a capo, tabulazione...): toglierlo"_s;
        for (const QString &option : {u"--payee"_s, u"--city"_s, u"--signature"_s, u"--cause"_s}) {
            QStringList args = add + QStringList{u"--amount"_s, u"1"_s, u"--payee"_s, u"X"_s};
            args << option << u"Rossi\n2\t05/03/2026\rX"_s;
            if (option == u"--payee")
                args = add + QStringList{u"--amount"_s, u"1"_s, u"--payee"_s, u"Rossi\tX"_s};
            QTest::newRow(qPrintable(u"a control character in "_s + option)) << args << control;
        }
        QTest::newRow("add to no list") << QStringList{u"add"_s, u"--list"_s,  u"999"_s, u"--amount"_s,
                                                       u"1"_s,   u"--payee"_s, u"X"_s}
                                        << u"Errore in fase di lettura dalla tabella 'Elenchi' Codice =  999"_s;
        QTest::newRow("code no whole number")
            << QStringList{u"add"_s, u"--list"_s, u"1a"_s, u"--amount"_s, u"1"_s, u"--payee"_s, u"X"_s}
            << u"Codice inesistente!"_s;
        const QStringList remove{u"delete"_s, u"--list"_s, u"{K}"_s, u"--number"_s};
        const QString notThere = u"Errore in fase di lettura dalla tabella 'DettaglioElenco' Ordinale = "_s;
        QTest::newRow("number past the last") << remove + QStringList{u"3"_s} << notThere + u'3';
        QTest::newRow("number 0") << remove + QStringList{u"0"_s} << notThere + u'0';
        QTest::newRow("number not whole") << remove + QStringList{u"1,5"_s} << notThere + u"1,5"_s;
        QTest::newRow("delete from the empty list")
            << QStringList{u"delete"_s, u"--list"_s, u"{E}"_s, u"--number"_s, u"1"_s} << notThere + u'1';
        QTest::newRow("delete from no list") << QStringList{u"delete"_s, u"--list"_s, u"999"_s, u"--number"_s, u"1"_s}
                                             << u"Errore in fase di lettura dalla tabella 'Elenchi' Codice =  999"_s;
    }
    void checkRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const TempArchive checks;
        const qint32 list = checks.addList(u"Due"_s, {TempArchive::entry(10000, QDate(2026, 1, 2), u"Primo"_s),
                                                      TempArchive::entry(20000, QDate(2026, 1, 3), u"Secondo"_s)});
        const qint32 empty = checks.addList(u"Vuoto"_s);
        args.replaceInStrings(u"{K}"_s, QString::number(list));
        args.replaceInStrings(u"{E}"_s, QString::number(empty));
        const Outcome o = runCli(QStringList{u"check"_s, args.value(0), u"--archive"_s, checks.path()} + args.mid(1));
        QCOMPARE(o.err, u"Stampa assegni: "_s + message + u'\n');
        QCOMPARE(o.out, QString());
        QCOMPARE(o.exitCode, 1);
        QCOMPARE(checks.payees(list), (QStringList{u"Primo"_s, u"Secondo"_s}));
        QCOMPARE(checks.column(u"SELECT count(*) FROM \"DettaglioElenco\""_s).value(0).toInt(), 2);
    }

    void checkBadUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no action") << QStringList{u"check"_s};
        QTest::newRow("unknown action") << QStringList{u"check"_s,  u"change"_s, u"--archive"_s, u"a.mdb"_s,
                                                       u"--list"_s, u"1"_s,      u"--number"_s,  u"1"_s};
        QTest::newRow("add, no payee") << QStringList{u"check"_s,  u"add"_s, u"--archive"_s, u"a.mdb"_s,
                                                      u"--list"_s, u"1"_s,   u"--amount"_s,  u"1"_s};
        QTest::newRow("add, a number") << QStringList{u"check"_s,   u"add"_s, u"--archive"_s, u"a.mdb"_s,
                                                      u"--list"_s,  u"1"_s,   u"--amount"_s,  u"1"_s,
                                                      u"--payee"_s, u"X"_s,   u"--number"_s,  u"1"_s};
        QTest::newRow("delete, no number")
            << QStringList{u"check"_s, u"delete"_s, u"--archive"_s, u"a.mdb"_s, u"--list"_s, u"1"_s};
        QTest::newRow("delete, a payee") << QStringList{u"check"_s,   u"delete"_s, u"--archive"_s, u"a.mdb"_s,
                                                        u"--list"_s,  u"1"_s,      u"--number"_s,  u"1"_s,
                                                        u"--payee"_s, u"X"_s};
    }
    void checkBadUsage()
    {
        QFETCH(QStringList, args);
        const Outcome o = runCli(args);
        QCOMPARE(o.exitCode, 2);
        QCOMPARE(o.out, QString());
        QVERIFY(o.err.contains(u"\n  assegni-cli check delete --archive A --list CODE --number N"_s));
    }

    // The list report: the same PDF the preview shows, by --lang and the region.
    void reportOfAList_data()
    {
        QTest::addColumn<QStringList>("lang");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("totals");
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
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        const PdfContent pdf = readPdf(out);
        QCOMPARE(pdf.pageCount(), 1);
        QCOMPARE(pdf.lineAt(0, pdf.find(0, heading.section(u' ', 0, 0)).y), heading + u' ' + QString::number(fullList));
        QCOMPARE(pdf.lineAt(0, pdf.find(0, totals.section(u' ', 0, 0)).y), totals);
        // The payees in their order.
        double y = 0;
        for (const QString &payee : Payees) {
            const PdfWord w = pdf.find(0, payee);
            QCOMPARE(w.page, 0);
            QVERIFY(w.y > y);
            y = w.y;
        }
    }

    void reportRefusals_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QByteArray>("startFolderTemplate"); // an ElAsse.html of the user's own
        QTest::addColumn<QString>("message");
        QTest::newRow("code not a number") << u"12a"_s << QByteArray() << u"Stampa assegni: Codice inesistente!"_s;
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
        const QString own = archive->filePath(u"ElAsse.html"_s);
        if (!startFolderTemplate.isEmpty()) {
            QFile f(own);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(startFolderTemplate);
        }
        // A file already there stays as it was.
        const QString out = pdf("rifiuto.pdf");
        {
            QFile f(out);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("before");
        }
        const Outcome o = runCli({u"report"_s, u"--archive"_s, archive->path(), u"--list"_s, list, u"--pdf"_s, out});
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
        const qint32 list =
            archive->addList(u"Registro"_s, {TempArchive::entry(1000000, QDate(1997, 3, 5), u"Rossi, \"Mario\""_s),
                                             TempArchive::entry(2000000, QDate(1997, 3, 5), u"Bianchi"_s)});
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
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0],
                 u"Indice\tStato\tElenco\tOrdinale\tNumeroAssegno\tData\tCittà\tIntestazione\tImporto\tCausa\t"
                 u"Modulo\tDestinazione\tFoglio\tPosizione\tStampatoIl\tPostazione\tUtente\tMotivo\t"
                 u"SostituitoDa"_s);
        const QStringList row = lines[1].split(u'\t');
        QCOMPARE(row.size(), 19);
        const QString id = row[0];
        QCOMPARE(row.mid(1, 4), (QStringList{u"stampato"_s, QString::number(list), u"1"_s, QString()}));
        QCOMPARE(row.mid(5, 4), (QStringList{u"05/03/1997"_s, u"Bologna"_s, u"Rossi, \"Mario\""_s, u"100,00"_s}));
        QCOMPARE(row.mid(11, 3), (QStringList{first, u"1"_s, u"1"_s}));
        QVERIFY(QDateTime::fromString(row[14], u"dd/MM/yyyy HH:mm:ss"_s).isValid());

        // Again: refused, the question written, nothing printed.
        const QString second = pdf("registro-2.pdf");
        o = runCli(print + QStringList{second});
        QCOMPARE(o.exitCode, 1);
        QVERIFY2(o.err.startsWith(u"Stampa assegni: 2 dei 2 assegni di questa stampa risultano già stampati:\n"
                                  u"n. 1 Rossi, \"Mario\" 100,00: stampato il "_s),
                 qPrintable(o.err));
        QVERIFY(o.err.endsWith(u"\n\nStamparli di nuovo? Ogni beneficiario verrebbe pagato due volte.\n"_s));
        QVERIFY(!QFileInfo::exists(second));
        o = runCli(print + QStringList{second, u"--again"_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        QVERIFY(QFileInfo::exists(second));
        QCOMPARE(runCli(showList).out.count(u'\n'), 5);

        // A reprint of the second check told --again: its last row replaced by the new one.
        o = runCli(print + QStringList{pdf("registro-3.pdf"), u"--from"_s, u"2"_s, u"--to"_s, u"2"_s, u"--again"_s});
        QCOMPARE(o.exitCode, 0);
        lines = runCli(showList + QStringList{u"--lang"_s, u"en"_s}).out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 6);
        const QStringList replaced = lines[4].split(u'\t');
        const QStringList reprinted = lines[5].split(u'\t');
        QCOMPARE(replaced[1], u"replaced"_s);
        QCOMPARE(replaced[17], u"ristampato"_s); // in the language of the run
        QCOMPARE(replaced[18], reprinted[0]);
        QCOMPARE(reprinted[1], u"printed"_s);
        QCOMPARE(reprinted[3], u"2"_s);

        // CSV: quoted where a field needs it, records ending in CR LF.
        o = runCli(showList + QStringList{u"--csv"_s});
        QCOMPARE(o.exitCode, 0);
        const QStringList records = o.out.split(u"\r\n"_s);
        QCOMPARE(records.size(), 6 + 1);
        QVERIFY(records.constLast().isEmpty());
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
        const QStringList row = runCli(showList).out.split(u'\n').value(1).split(u'\t');
        QCOMPARE(row.value(1), u"annullato"_s);
        QCOMPARE(row.value(17), u"inceppato"_s);
        const QString missing = QString::number(id.toInt() + 1000);
        struct Refusal {
            QString key, reason, err;
        };
        const QList<Refusal> refusals{
            {id, u"di nuovo"_s,
             u"Stampa assegni: La riga %1 del registro non risulta stampata: non viene annullata.\n"_s.arg(id)},
            {missing, u"x"_s, u"Stampa assegni: Nel registro degli assegni non c'è la riga %1.\n"_s.arg(missing)},
            {id, u"  "_s, u"Stampa assegni: Indicare il motivo dell'annullamento (al massimo 100 caratteri).\n"_s},
            {id, QString(101, u'x'),
             u"Stampa assegni: Indicare il motivo dell'annullamento (al massimo 100 caratteri).\n"_s},
        };
        for (const Refusal &r : refusals) {
            o = voidIt(r.key, r.reason);
            QCOMPARE(o.err, r.err);
            QCOMPARE(o.exitCode, 1);
        }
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
        Outcome o = print(one, {u"--first-number"_s, u"4711"_s});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(print(two, {}).exitCode, 0);
        const QStringList showNumber{u"register"_s, u"show"_s, u"--archive"_s, archive->path(), u"--number"_s};
        for (const auto &[number, payee] :
             {std::pair{u"4711"_s, u"A"_s}, std::pair{u"4712"_s, u"B"_s}, std::pair{u"4713"_s, u"C"_s}}) {
            const QStringList lines = runCli(showNumber + QStringList{number}).out.split(u'\n', Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines[1].section(u'\t', 7, 7), payee);
        }
        for (const QString &bad : {u"0"_s, u"12a"_s, u"-3"_s, u"1000000000000"_s}) {
            o = print(two, {u"--again"_s, u"--first-number"_s, bad});
            QCOMPARE(o.err, u"Stampa assegni: Formato errato!\n"_s);
            QCOMPARE(o.exitCode, 1);
        }
    }

    // A PDF that cannot be written is what failed, not the template.
    void reportThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("out");
        QTest::newRow("a folder that does not exist") << u"no-such-folder/elenco.pdf"_s;
        QTest::newRow("a full disk") << u"/dev/full"_s;
    }
    void reportThatCannotBeWritten()
    {
        QFETCH(QString, out);
        if (QDir::isRelativePath(out))
            out = archive->filePath(out);
        const Outcome o = runCli(
            {u"report"_s, u"--archive"_s, archive->path(), u"--list"_s, QString::number(fullList), u"--pdf"_s, out});
        QCOMPARE(o.err, u"Marvolt - Stampa assegni: Impossibile scrivere il file PDF; il file precedente, se c'era, è "
                        "rimasto com'era: <%1>\n"_s.arg(out));
        QCOMPARE(o.exitCode, 1);
        if (out.startsWith(archive->dir()))
            QVERIFY(!QFileInfo::exists(out));
    }

    void reportOfAListWithoutChecks()
    {
        const QString out = pdf("vuoto.pdf");
        const Outcome o = runCli(
            {u"report"_s, u"--archive"_s, archive->path(), u"--list"_s, QString::number(emptyList), u"--pdf"_s, out});
        QCOMPARE(o.exitCode, 0);
        const PdfContent pdf = readPdf(out);
        QCOMPARE(pdf.lineAt(0, pdf.find(0, u"Questo"_s).y), u"Questo elenco non contiene assegni."_s);
        QCOMPARE(pdf.lineAt(0, pdf.find(0, u"Numero"_s).y), u"Numero di assegni: 0 Totale: 0,00"_s);
    }
};

ASSEGNI_TEST_MAIN(TestCli)
#include "tst_cli.moc"
