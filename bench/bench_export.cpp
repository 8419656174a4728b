// Times the export of the longest list an archive can hold (32767 checks) to
// a CSV file, from the archive to the file renamed into place, the quickest of
// five rounds; fails beyond 0.5 s. The same list to an XLSX workbook is timed
// beside it for information. Usage: bench_export [CHECKS]

#include "BenchRun.h"
#include "lists/ListExport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int Rounds = 5;
constexpr qint64 CsvLimitMs = 500;

// The quickest of the rounds, in milliseconds; -1 when an export failed.
qint64 quickest(const ListExport::Request &request, int count)
{
    qint64 best = -1;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const ListExport::Result result = ListExport::write(request);
        const qint64 ms = timer.elapsed();
        if (result.outcome != ListExport::Outcome::Written || result.checks != count)
            return -1;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const int count = benchCount(argc, argv, "bench_export");
    if (count == 0)
        return 2;
    BenchArchive bench(count);
    CliPrompt prompt;
    setPrompt(&prompt);
    AppState::databasePath = bench.archive.path();

    ListExport::Request csv;
    csv.list = bench.listKey;
    csv.path = bench.archive.filePath(u"elenco.csv"_s);
    ListExport::Request xlsx = csv;
    xlsx.path = bench.archive.filePath(u"elenco.xlsx"_s);
    xlsx.format = ListExport::Format::Xlsx;
    const qint64 csvMs = quickest(csv, count);
    const qint64 xlsxMs = quickest(xlsx, count);
    if (csvMs < 0 || xlsxMs < 0) {
        std::fputs("the export did not complete\n", stderr);
        return 1;
    }
    std::printf("%d checks, quickest of %d: CSV %lld ms (%lld kB), XLSX %lld ms (%lld kB); CSV limit %lld ms\n", count,
                Rounds, static_cast<long long>(csvMs), static_cast<long long>(QFileInfo(csv.path).size() / 1024),
                static_cast<long long>(xlsxMs), static_cast<long long>(QFileInfo(xlsx.path).size() / 1024),
                static_cast<long long>(CsvLimitMs));
    return csvMs <= CsvLimitMs ? 0 : 1;
}
