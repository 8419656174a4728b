// Times the check run on the longest list an archive can hold (order numbers
// are 16-bit): a temporary archive, one layout, one list, every sheet a page
// of one PDF file. Usage: bench_print [CHECKS]

#include "BenchRun.h"

#include <QFileInfo>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = benchCount(argc, argv, "bench_print");
    if (count == 0)
        return 2;

    const BenchArchive bench(count);
    CliPrompt prompt;
    const QString pdf = bench.archive.filePath(u"bench.pdf"_s);
    const double seconds = timeCheckRun(bench, pdf, prompt);
    if (seconds < 0) {
        std::fputs("the run did not print\n", stderr);
        return 1;
    }
    std::printf("%d checks in %.2f s: %.0f checks/s (PDF %.1f MB)\n", count, seconds, count / seconds,
                QFileInfo(pdf).size() / 1e6);
    return 0;
}
