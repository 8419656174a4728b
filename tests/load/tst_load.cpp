// Several workstations at once: eight assegni-cli processes against one
// archive for a bounded time, adding and deleting checks in the same two
// lists, importing files into them and printing them; then the archive is
// checked whole. Run on an archive file, or (ASSEGNI_TEST_SERVER) on a
// database of the tests' server, where one import is also cut off by
// terminating its server process.

#include "archive/ArchiveConnection.h"
#include "support/Messages.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/TestServer.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <mutex>
#include <numeric>
#include <random>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

constexpr int Processes = 8;
constexpr unsigned Seed = 20260216;
constexpr int SeedChecks = 1000; // in each list before the run
constexpr int ImportLines = 1000;
// A list holds at most 32767 checks: the imports of a run stay well below.
constexpr int MaxImports = 20;
constexpr int DeleteRange = 200; // numbers picked for deletion: 1..200
constexpr int MissingNumber = 32000;
const QString Region = u"it_IT.UTF-8"_s;
const QString LayoutName = u"Carico"_s;

int runSeconds()
{
    bool ok = false;
    const int s = qEnvironmentVariableIntValue("ASSEGNI_LOAD_SECONDS", &ok);
    return ok && s > 0 ? s : 60;
}

enum Kind { Add, Delete, Import, Print, Report, KindCount };
const std::array<QString, KindCount> KindNames{u"add"_s, u"delete"_s, u"import"_s, u"print"_s, u"report"_s};

struct Outcome {
    int exitCode = -1; // -1: did not finish normally
    QString out;
    QString err;
};

QProcessEnvironment cliEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, Region);
    env.insert(u"LANG"_s, Region);
    return env;
}

void startCli(QProcess &cli, const QStringList &args)
{
    cli.setProcessEnvironment(cliEnvironment());
    cli.start(QStringLiteral(ASSEGNI_CLI), args);
}

Outcome finish(QProcess &cli)
{
    Outcome o;
    if (cli.state() != QProcess::NotRunning)
        cli.waitForFinished(120000);
    if (cli.state() != QProcess::NotRunning || cli.exitStatus() != QProcess::NormalExit)
        return o;
    o.exitCode = cli.exitCode();
    o.out = QString::fromUtf8(cli.readAllStandardOutput());
    o.err = QString::fromUtf8(cli.readAllStandardError());
    return o;
}

Outcome runCli(const QStringList &args)
{
    QProcess cli;
    startCli(cli, args);
    return finish(cli);
}

// A file archive's operation that waited past its busy timeout (5 s) for
// another process's lock and then failed: the program says only that the
// archive failed, so the wait tells a timeout from other faults.
bool isBusy(const QString &err, qint64 ms)
{
    static const QStringList archiveFailures{u"Errore di accesso ai dati"_s, u"archivio dati inaccessibile"_s,
                                             u"Impossibile eseguire l' istruzione SQL"_s,
                                             Expected::ErroreLetturaTrascrizione};
    return ms >= 5000 && std::any_of(archiveFailures.cbegin(), archiveFailures.cend(),
                                     [&err](const QString &text) { return err.contains(text); });
}

// An import of the run: its payees are `prefix` followed by the line number.
struct ImportFile {
    QString prefix;
    int lines = 0;
    bool completed = false;
};

// What one process saw.
struct Log {
    std::array<int, KindCount> done{};
    std::array<qint64, KindCount> ms{};
    QStringList added;
    QStringList deleted;
    QList<ImportFile> imports;
    int numbersNotThere = 0; // a number past the end of a list, refused as it must be
    int provoked = 0;        // errors the run provoked, seen as they must be
    int libraryNotices = 0;  // lines the client library wrote to standard error itself
    QStringList busy;        // file archive: busy past the timeout
    QStringList errors;      // anything else
};

class Run {
public:
    Run(const TempArchive &archive, const std::array<qint32, 2> &lists, int seconds)
        : archive_(archive)
        , lists_(lists)
        , seconds_(seconds)
    {}

    void worker(int w, Log &log);
    qint64 elapsedMs() const { return clock_.elapsed(); }
    void start() { clock_.start(); }

private:
    QStringList base(const QString &command) const { return {command, u"--archive"_s, archive_.path()}; }
    QString writeImportFile(const QString &name, const QString &prefix, int lines) const;
    QStringList importArgs(qint32 list, const QString &fileName, const ImportFile &file) const;
    bool mayImport();
    void killAnImport(int w, Log &log);
    void note(Log &log, Kind kind, const QStringList &args, const Outcome &o, qint64 ms);

    const TempArchive &archive_;
    std::array<qint32, 2> lists_;
    int seconds_;
    QElapsedTimer clock_;

    // Imports: at most MaxImports in a run.
    std::mutex importLock_;
    int importsStarted_ = 0;
};

QString Run::writeImportFile(const QString &name, const QString &prefix, int lines) const
{
    QString text;
    // One line per check: linear in the lines.
    for (int l = 1; l <= lines; ++l)
        text += u"%1,%2|05/03/2026|Imola|%3%4\n"_s.arg(l).arg(l % 100, 2, 10, QChar(u'0')).arg(prefix).arg(l);
    return archive_.writeFile(name, text.toUtf8());
}

QStringList Run::importArgs(qint32 list, const QString &fileName, const ImportFile &file) const
{
    return base(u"import"_s) + QStringList{u"--list"_s,      QString::number(list),
                                           u"--file"_s,      writeImportFile(fileName, file.prefix, file.lines),
                                           u"--separator"_s, u"pipe"_s,
                                           u"--amount"_s,    u"1"_s,
                                           u"--date"_s,      u"2"_s,
                                           u"--city"_s,      u"3"_s,
                                           u"--payee"_s,     u"4"_s};
}

bool Run::mayImport()
{
    std::lock_guard lock(importLock_);
    // Spread over the run: the k-th import waits for its share of the time.
    const qint64 due = clock_.elapsed() * MaxImports / (seconds_ * 1000LL);
    if (importsStarted_ >= MaxImports || importsStarted_ > due)
        return false;
    ++importsStarted_;
    return true;
}

void Run::note(Log &log, Kind kind, const QStringList &args, const Outcome &o, qint64 ms)
{
    const QString what = KindNames[kind] + u": "_s + args.join(u' ') + u" -> "_s + QString::number(o.exitCode) +
                         u" after "_s + QString::number(ms) + u" ms: "_s + o.err.trimmed();
    if (!archive_.onServer() && isBusy(o.err, ms))
        log.busy.append(what);
    else
        log.errors.append(what);
}

void Run::worker(int w, Log &log)
{
    std::mt19937 random(Seed + static_cast<unsigned>(w));
    const auto pick = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const QString pdf = archive_.filePath(u"stampa-%1.pdf"_s.arg(w));
    bool missingTried = false;
    bool cutTried = !archive_.onServer() || w != 0;
    int serial = 0;
    while (clock_.elapsed() < seconds_ * 1000LL) {
        ++serial;
        if (!cutTried && clock_.elapsed() > 5000) {
            cutTried = true;
            killAnImport(w, log);
            continue;
        }
        const qint32 list = lists_[pick(0, 1)];
        const QString code = QString::number(list);
        const int roll = pick(1, 100);
        Kind kind = roll <= 40 ? Add : roll <= 60 ? Delete : roll <= 70 ? Import : roll <= 85 ? Print : Report;
        if (kind == Import && !mayImport())
            kind = Add;
        QStringList args;
        QString payee;
        ImportFile file;
        int number = 0;
        switch (kind) {
        case Add:
            payee = u"a-%1-%2"_s.arg(w).arg(serial);
            args = base(u"check"_s) +
                   QStringList{u"--list"_s,   code,
                               u"--amount"_s, u"%1,%2"_s.arg(pick(1, 99999)).arg(pick(0, 99), 2, 10, QChar(u'0')),
                               u"--payee"_s,  payee,
                               u"--city"_s,   u"Bologna"_s};
            args.insert(1, u"add"_s);
            if (pick(0, 1) == 1) // else the last check's date stands
                args << u"--date"_s << u"%1/01/2026"_s.arg(pick(1, 28), 2, 10, QChar(u'0'));
            break;
        case Delete:
            number = missingTried ? pick(1, DeleteRange) : MissingNumber;
            missingTried = true;
            args = base(u"check"_s) + QStringList{u"--list"_s, code, u"--number"_s, QString::number(number)};
            args.insert(1, u"delete"_s);
            break;
        case Import:
            file.prefix = u"i-%1-%2-"_s.arg(w).arg(serial);
            file.lines = ImportLines;
            args = importArgs(list, u"import-%1-%2.txt"_s.arg(w).arg(serial), file);
            break;
        case Print:
            // The same checks again and again: each run a reprint of spoiled ones.
            args = base(u"print"_s) + QStringList{u"--layout"_s, LayoutName, u"--list"_s, code, u"--from"_s, u"1"_s,
                                                  u"--to"_s,     u"9"_s,     u"--pdf"_s,  pdf,  u"--again"_s};
            break;
        case Report: args = base(u"report"_s) + QStringList{u"--list"_s, code, u"--pdf"_s, pdf}; break;
        case KindCount: break;
        }
        QElapsedTimer took;
        took.start();
        const Outcome o = runCli(args);
        const qint64 ms = took.elapsed();
        const QString notThere = u"Stampa assegni: "_s + Expected::ErroreLetturaTabella +
                                 u" 'DettaglioElenco' Ordinale = "_s + QString::number(number) + u'\n';
        if (kind == Delete && o.exitCode == 1 && o.err == notThere) {
            if (number == MissingNumber)
                ++log.provoked;
            else
                ++log.numbersNotThere;
            continue;
        }
        if (kind == Import)
            log.imports.append(file);
        // An import into a list holding checks warns, and appends.
        const QString warning = kind == Import ? u"Stampa assegni: "_s + Expected::ElencoNonVuoto + u"\n"_s : QString();
        bool ok = o.exitCode == 0 && o.err == warning;
        if (ok && kind == Add) {
            bool whole = false;
            ok = o.out.trimmed().toInt(&whole) > 0 && whole;
            if (ok)
                log.added.append(payee);
        } else if (ok && kind == Delete) {
            const QStringList fields = o.out.trimmed().split(u'\t');
            ok = fields.size() >= 4 && fields[0] == QString::number(number);
            if (ok)
                log.deleted.append(fields[3]);
        } else if (ok && kind == Import) {
            log.imports.last().completed = true;
        } else if (ok) {
            ok = QFile(pdf).size() > 0;
        }
        if (!ok) {
            note(log, kind, args, o, ms);
            continue;
        }
        ++log.done[kind];
        log.ms[kind] += ms;
    }
}

// Terminates the server process of a running import and expects that import
// to stop with the system's message, having written none of its rows. Its
// connection carries a name of its own, so that no other process's is ended;
// an import that ends before it is caught is tried again.
void Run::killAnImport(int w, Log &log)
{
    const QString name = u"Assegni-cut"_s;
    for (int attempt = 1; attempt <= 5; ++attempt) {
        ImportFile file;
        file.prefix = u"k-%1-%2-"_s.arg(w).arg(attempt);
        file.lines = 5000;
        // The URI's own parameter names the connection.
        QStringList args = importArgs(lists_[attempt % 2], u"cut-%1.txt"_s.arg(attempt), file);
        args[2] += (args[2].contains(u'?') ? u"&"_s : u"?"_s) + u"application_name="_s + name;
        QProcess cli;
        startCli(cli, args);
        int terminated = 0;
        // Polls until the import's transaction has been writing for a while,
        // then ends its server process.
        while (terminated == 0 && cli.state() != QProcess::NotRunning) {
            cli.waitForFinished(20);
            ArchiveConnection admin(archive_.path());
            QSqlQuery q = admin.query();
            if (!admin.exec(q,
                            u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                            u"WHERE application_name = ? AND datname = current_database() "
                            u"AND backend_xid IS NOT NULL AND now() - xact_start > interval '100 milliseconds'"_s,
                            {name})) {
                log.errors.append(u"terminating the import's server process: "_s + admin.errorText());
                break;
            }
            while (q.next())
                terminated += q.value(0).toBool() ? 1 : 0;
        }
        const Outcome o = finish(cli);
        ArchiveConnection count(archive_.path());
        QSqlQuery q = count.query();
        const bool read = count.exec(q, u"SELECT count(*) FROM \"DettaglioElenco\" WHERE \"Intestazione\" LIKE ?"_s,
                                     {file.prefix + u'%'}) &&
                          q.next();
        const int rows = read ? q.value(0).toInt() : -1;
        if (terminated == 0) { // finished first: it counts as an import of the run
            file.completed = o.exitCode == 0;
            log.imports.append(file);
            if (!file.completed)
                log.errors.append(u"import not cut off: "_s + QString::number(o.exitCode) + u": "_s + o.err);
            continue;
        }
        log.imports.append(file);
        // The client library itself may write the server's farewell to
        // standard error before the program's message: it is let through,
        // and counted.
        const QString warning = u"Stampa assegni: "_s + Expected::ElencoNonVuoto + u"\n"_s;
        // The import says how many checks it kept: none, its transaction undone.
        const QString stopped =
            u"Stampa assegni: "_s + Expected::ErroreLetturaTrascrizione + u"\nAssegni importati e conservati: 0\n"_s;
        const QString farewell = u"FATAL:  terminating connection due to administrator command\n"_s;
        if (o.err == warning + farewell + stopped)
            ++log.libraryNotices;
        if (o.exitCode == 1 && (o.err == warning + stopped || o.err == warning + farewell + stopped) &&
            (rows == 0 || rows == file.lines)) {
            ++log.provoked;
            qInfo().noquote() << u"import cut off: %1 of its %2 rows there; it said: %3"_s.arg(rows)
                                     .arg(file.lines)
                                     .arg(o.err.trimmed().replace(u'\n', u" / "_s));
        } else
            log.errors.append(u"import cut off: exit %1, %2 rows of %3 there, said: %4"_s.arg(o.exitCode)
                                  .arg(rows)
                                  .arg(file.lines)
                                  .arg(o.err));
        return;
    }
    log.errors.append(u"no import lasted long enough to be cut off"_s);
}

} // namespace

class TestLoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eightProcessesOnOneArchive()
    {
        const TempArchive archive;
        const QString kind = archive.onServer() ? u"server"_s : u"file"_s;
        archive.addLayout(TempArchive::sampleLayout(LayoutName));
        std::array<qint32, 2> lists{};
        QSet<QString> expected;
        for (int i = 0; i < 2; ++i) {
            QList<EntryRecord> seed;
            for (int n = 1; n <= SeedChecks; ++n) { // linear in the seed
                const QString payee = u"s-%1-%2"_s.arg(i).arg(n);
                seed.append(TempArchive::entry(n * 100, QDate(2026, 2, 1), payee));
                expected.insert(payee);
            }
            lists[i] = archive.addList(u"Carico %1"_s.arg(i + 1), seed);
        }

        const int seconds = runSeconds();
        Run run(archive, lists, seconds);
        std::array<Log, Processes> logs;
        run.start();
        {
            std::vector<std::jthread> workers;
            for (int w = 0; w < Processes; ++w)
                workers.emplace_back([&run, &logs, w] { run.worker(w, logs[w]); });
        }
        const double elapsed = run.elapsedMs() / 1000.0;

        // What the processes saw, summed.
        Log all;
        QHash<QString, int> cutImports; // prefix -> lines, of the imports that failed
        for (const Log &l : logs) {
            for (int k = 0; k < KindCount; ++k) {
                all.done[k] += l.done[k];
                all.ms[k] += l.ms[k];
            }
            all.added += l.added;
            all.deleted += l.deleted;
            all.imports += l.imports;
            all.numbersNotThere += l.numbersNotThere;
            all.provoked += l.provoked;
            all.libraryNotices += l.libraryNotices;
            all.busy += l.busy;
            all.errors += l.errors;
        }

        // Every list numbered 1..n, once each.
        QStringList faults;
        for (const qint32 list : lists) {
            const QVariantList numbers = archive.column(
                u"SELECT \"Ordinale\" FROM \"DettaglioElenco\" WHERE \"Elenco\" = ? ORDER BY \"Ordinale\""_s, {list});
            for (qsizetype i = 0; i < numbers.size(); ++i)
                if (numbers[i].toInt() != i + 1) {
                    faults.append(
                        u"list %1: order number %2 where %3 was due"_s.arg(list).arg(numbers[i].toInt()).arg(i + 1));
                    break;
                }
        }

        // Every check there once: the seed, each import that completed, each
        // check added, less each one deleted; a failed import all or nothing.
        QHash<QString, int> stored;
        for (const QVariant &payee : archive.column(u"SELECT \"Intestazione\" FROM \"DettaglioElenco\""_s))
            ++stored[payee.toString()];
        int importedRows = 0;
        for (const ImportFile &f : all.imports) {
            int there = 0;
            // Linear in the file's lines.
            for (int l = 1; l <= f.lines; ++l)
                there += stored.contains(f.prefix + QString::number(l)) ? 1 : 0;
            if (f.completed || there == f.lines) {
                importedRows += f.lines;
                for (int l = 1; l <= f.lines; ++l)
                    expected.insert(f.prefix + QString::number(l));
            } else if (there != 0) {
                faults.append(u"import %1: %2 rows of %3 written"_s.arg(f.prefix).arg(there).arg(f.lines));
            }
        }
        for (const QString &p : all.added)
            expected.insert(p);
        // Two processes may both delete one check: the second finds it gone,
        // and is done. Every check deleted must have been there once.
        const QSet<QString> everThere = expected;
        for (const QString &p : all.deleted) {
            if (!everThere.contains(p))
                faults.append(u"deleted a check that was never there: "_s + p);
            expected.remove(p);
        }
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) { // linear in the checks
            if (it.value() > 1)
                faults.append(u"%1 stored %2 times"_s.arg(it.key()).arg(it.value()));
            if (!expected.contains(it.key()))
                faults.append(u"%1 stored, but not expected"_s.arg(it.key()));
        }
        for (const QString &p : std::as_const(expected))
            if (!stored.contains(p))
                faults.append(u"%1 missing"_s.arg(p));

        // The summary, printed and kept in the build tree.
        QStringList rates;
        for (int k = 0; k < KindCount; ++k)
            rates.append(u"%1 %2/s (%3 ms each)"_s.arg(KindNames[k])
                             .arg(all.done[k] / elapsed, 0, 'f', 2)
                             .arg(all.done[k] ? all.ms[k] / all.done[k] : 0));
        const QString summary =
            u"load_%1: %2 processes, %3 s, %4 ops/s: %5; %6 import rows (at most %12 imports a run); errors: %7 busy "
            u"past the timeout, %8 other; "
            "%9 provoked and seen as due (%14 with the client library's own line); %10 deletions of a number past the list's end; %11 checks at the end; %13 deletions found their check deleted by another process"_s
                .arg(kind)
                .arg(Processes)
                .arg(elapsed, 0, 'f', 1)
                .arg(std::accumulate(all.done.cbegin(), all.done.cend(), 0) / elapsed, 0, 'f', 2)
                .arg(rates.join(u", "_s))
                .arg(importedRows)
                .arg(all.busy.size())
                .arg(all.errors.size())
                .arg(all.provoked)
                .arg(all.numbersNotThere)
                .arg(stored.size())
                .arg(MaxImports)
                .arg(all.deleted.size() - QSet<QString>(all.deleted.cbegin(), all.deleted.cend()).size())
                .arg(all.libraryNotices);
        qInfo().noquote() << summary;
        for (const QString &b : std::as_const(all.busy).mid(0, 5))
            qInfo().noquote() << "busy:" << b;
        for (const QString &e : std::as_const(all.errors).mid(0, 20))
            qWarning().noquote() << "error:" << e;
        for (const QString &f : std::as_const(faults).mid(0, 20))
            qWarning().noquote() << "fault:" << f;
        const QString summaryFile = qEnvironmentVariable("ASSEGNI_LOAD_SUMMARY");
        if (!summaryFile.isEmpty()) {
            QSaveFile f(summaryFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write((summary + u'\n').toUtf8());
            QVERIFY(f.commit());
        }

        QVERIFY2(faults.isEmpty(), qPrintable(faults.value(0)));
        QVERIFY2(all.errors.isEmpty(), qPrintable(all.errors.value(0)));
        // Every process provoked a refused deletion; on the server one import was cut off.
        QCOMPARE(all.provoked, Processes + (archive.onServer() ? 1 : 0));
        for (int k = 0; k < KindCount; ++k)
            QVERIFY2(all.done[k] > 0, qPrintable(KindNames[k]));
    }
};

ASSEGNI_TEST_MAIN(TestLoad)
#include "tst_load.moc"
