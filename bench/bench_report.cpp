// Times the list report against the check run of the same list, in one run:
// the longest list an archive can hold (order numbers are 16-bit), first
// printed as checks, every sheet a page of one PDF, then as the report to
// PDF. The report must take no longer than the checks: the exit code is 1
// when it does. Usage: bench_report [CHECKS]

#include "BenchRun.h"
#include "lists/ListReport.h"
#include "printing/PdfPrintDevice.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = benchCount(argc, argv, "bench_report");
    if (count == 0)
        return 2;

    const BenchArchive bench(count);
    CliPrompt prompt;
    const QString checksPdf = bench.archive.filePath(u"checks.pdf"_s);
    const double checkSeconds = timeCheckRun(bench, checksPdf, prompt);
    if (checkSeconds < 0) {
        std::fputs("the check run did not print\n", stderr);
        return 1;
    }

    // From the archive to the last page, as assegni-cli report does it (the
    // file is complete once the painting has ended).
    const QString reportPdf = bench.archive.filePath(u"report.pdf"_s);
    QElapsedTimer timer;
    timer.start();
    int pages = 0;
    double reportSeconds = 0;
    {
        const std::optional<ListReport> report = ListReport::prepare(bench.listKey);
        if (!report) {
            std::fputs("the report could not be prepared\n", stderr);
            return 1;
        }
        PdfPrintDevice pdf(reportPdf);
        if (!report->printOn(pdf)) {
            std::fputs("the report did not print\n", stderr);
            return 1;
        }
        reportSeconds = timer.nsecsElapsed() / 1e9;
        QBuffer nowhere;
        nowhere.open(QIODevice::WriteOnly);
        QPdfWriter measure(&nowhere);
        measure.setResolution(1200);
        pages = report->pageCount(measure);
    }

    std::printf("check run: %d checks in %.2f s (PDF %.1f MB)\n", count, checkSeconds,
                QFileInfo(checksPdf).size() / 1e6);
    std::printf("report:    %d checks, %d pages in %.2f s (PDF %.1f MB)\n", count, pages, reportSeconds,
                QFileInfo(reportPdf).size() / 1e6);
    std::printf("report / check run: %.2f\n", reportSeconds / checkSeconds);
    return reportSeconds <= checkSeconds ? 0 : 1;
}
