// Times the import of the longest list an archive can hold (32767 lines) into
// an empty list, against sqlite3's own .import of the same rows into the same
// table, both on this machine in this run; fails beyond 1.3 times sqlite3's
// time. sqlite3 is the Debian package of that name, needed by this benchmark
// alone. Usage: bench_import [LINES]

#include "cli/CliPrompt.h"
#include "lists/ImportRun.h"
#include "shell/AppState.h"
#include "support/TempArchive.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int Rounds = 5;

struct Row {
    QString citta, data, intestazione, importo, firma, causa; // as the import file has them
    QString isoDate;
    qint64 tenThousandths = 0;
};

Row rowFor(int i)
{
    Row r;
    const QDate date = QDate(2026, 1, 1).addDays(i % 365);
    r.citta = u"Bologna"_s;
    r.data = date.toString(u"dd/MM/yyyy"_s);
    r.isoDate = date.toString(Qt::ISODate);
    r.intestazione = u"Beneficiario numero %1 S.r.l."_s.arg(i);
    const qint64 cents = qint64(i) * 7919 % 10000000 + 1; // a check is above zero
    r.tenThousandths = cents * 100;
    r.importo = QString::number(cents / 100) + u',' + QString::number(cents % 100).rightJustified(2, u'0');
    r.firma = u"Marvolt S.r.l."_s;
    r.causa = u"Fattura %1"_s.arg(i);
    return r;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 32767;
    if (count < 1 || count > 32767) {
        std::fputs("bench_import [LINES]: 1 to 32767 lines\n", stderr);
        return 2;
    }
    const QString sqlite3 = QStandardPaths::findExecutable(u"sqlite3"_s);
    if (sqlite3.isEmpty()) {
        std::fputs("bench_import needs sqlite3 (Debian package sqlite3)\n", stderr);
        return 2;
    }

    const TempArchive archive;
    AppState::linguaCorrente = AppState::Italian;
    CliPrompt prompt;
    setPrompt(&prompt);
    const qint32 list = archive.addList(u"Importato"_s);
    // The same rows as a copy of the archive takes them: the import file for the
    // program, and every column of DettaglioElenco for sqlite3.
    QByteArray importFile, sqliteFile;
    // Linear in the number of lines.
    for (int i = 1; i <= count; ++i) {
        const Row r = rowFor(i);
        importFile +=
            (QStringList{r.citta, r.data, r.intestazione, r.importo, r.firma, r.causa}.join(u'|') + u"\r\n"_s).toUtf8();
        sqliteFile +=
            (QStringList{QString::number(i), QString::number(list), QString::number(i),
                         QString::number(r.tenThousandths), r.isoDate, r.citta, r.intestazione, r.firma, r.causa}
                 .join(u'|') +
             u'\n')
                .toUtf8();
    }
    const QString importPath = archive.filePath(u"elenco.txt"_s);
    const QString sqlitePath = archive.filePath(u"righe.psv"_s);
    const QString empty = archive.filePath(u"vuoto.mdb"_s);
    if (!writeFile(importPath, importFile) || !writeFile(sqlitePath, sqliteFile) ||
        !QFile::copy(archive.path(), empty)) {
        std::fputs("cannot write the benchmark's files\n", stderr);
        return 1;
    }

    // Each side imports into a fresh copy of the same empty archive, taking
    // turns, five times: the best of each is compared, so that another job on
    // the machine weighs on neither.
    qint64 programMs = -1, sqliteMs = -1;
    for (int round = 0; round < Rounds; ++round) {
        const QString ours = archive.filePath(u"programma-%1.mdb"_s.arg(round));
        const QString theirs = archive.filePath(u"sqlite3-%1.mdb"_s.arg(round));
        if (!QFile::copy(empty, ours) || !QFile::copy(empty, theirs)) {
            std::fputs("cannot copy the archive\n", stderr);
            return 1;
        }
        AppState::databasePath = ours;
        ImportRun::Request request;
        request.path = importPath;
        request.list = list;
        request.separator = u'|';
        request.positions.at = {4, 2, 1, 3, 5, 6};
        QElapsedTimer timer;
        timer.start();
        const ImportRun::Result result = ImportRun::run(request);
        const qint64 ms = timer.elapsed();
        if (result.outcome != ImportRun::Outcome::Completed || result.imported != count) {
            std::fputs("the import did not complete\n", stderr);
            return 1;
        }
        programMs = programMs < 0 ? ms : std::min(programMs, ms);

        QProcess shell;
        timer.restart();
        shell.start(sqlite3,
                    {theirs, u".mode list"_s, u".separator |"_s, u".import "_s + sqlitePath + u" DettaglioElenco"_s});
        if (!shell.waitForFinished(120000) || shell.exitCode() != 0) {
            std::fputs(qPrintable(u"sqlite3 failed: "_s + QString::fromUtf8(shell.readAllStandardError())), stderr);
            return 1;
        }
        const qint64 theirMs = timer.elapsed();
        sqliteMs = sqliteMs < 0 ? theirMs : std::min(sqliteMs, theirMs);
    }
    std::printf("%d lines, best of %d: import %lld ms, sqlite3 .import %lld ms, ratio %.2f\n", count, Rounds,
                static_cast<long long>(programMs), static_cast<long long>(sqliteMs),
                sqliteMs > 0 ? double(programMs) / double(sqliteMs) : 0.0);
    // At most 1.3 times sqlite3's own time.
    return programMs * 10 <= sqliteMs * 13 ? 0 : 1;
}
