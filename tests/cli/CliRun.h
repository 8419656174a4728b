#pragma once

// What the tests of assegni-cli share: the program run as a user runs it, and
// one archive of layouts and lists for every run of a test.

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
#include "support/Messages.h"
#include "support/PdfInk.h"
#include "support/PdfText.h"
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

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// The per-user settings folder the test's QSettings writes to, handed to the
// program as its own.
inline QString settingsHome()
{
    QSettings settings(u"Assegni"_s, u"Assegni"_s);
    return QFileInfo(settings.fileName()).dir().absolutePath().section(u'/', 0, -2);
}

inline void prepare(QProcess &cli, const QString &region)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, region);
    env.insert(u"LANG"_s, region);
    env.insert(u"XDG_CONFIG_HOME"_s, settingsHome());
    cli.setProcessEnvironment(env);
}

// `inChild` runs in the program's process before it starts (limits, signals).
inline Outcome runCli(const QStringList &args, const QString &region = u"it_IT.UTF-8"_s,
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
inline bool printedAt(const PdfContent &pdf, int page, const QString &text, double x, double y)
{
    const QList<PdfWord> words = pdf.wordsOnPage(page);
    return std::any_of(words.cbegin(), words.cend(), [&](const PdfWord &w) {
        return w.text == text && qAbs(w.x - x) <= 0.1 && qAbs(w.y - y) <= 0.1;
    });
}

// How many bytes a running process has written so far.
inline qint64 bytesWritten(qint64 pid)
{
    QFile io(u"/proc/%1/io"_s.arg(pid));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

inline const QString PdfFailure = u"Marvolt - Stampa assegni: "_s + Expected::PdfNonScritto + u" <%1>\n"_s;

inline const QStringList Payees{u"Alfa"_s, u"Bravo"_s, u"Charlie"_s, u"Delta"_s, u"Echo"_s, u"Foxtrot"_s, u"Golf"_s};

// The archive every run of a test works on, with the suite's print server
// started for the first test that prints on paper.
struct CliFixture {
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

    // The archive of the runs, made once a test.
    void setUp()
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

    // Every run starts from empty settings.
    static void clearSettings()
    {
        QSettings settings(u"Assegni"_s, u"Assegni"_s);
        settings.clear();
        settings.sync();
    }
};
