// Times the list report of the longest list an archive can hold (order
// numbers are 16-bit), from the archive to the last page of its PDF as
// assegni-cli report does it, against the floor of Qt drawing the same
// eleven texts per check as glyph runs shaped beforehand, in the same
// process, the quickest of three rounds of each; and beside them the check
// run of the same list. The report must take no more than 1.2 times the
// floor: the exit code is 1 when it does. With "report" after the count, only
// the report, once: its peak memory alone. Usage: bench_report [CHECKS [report]]

#include "BenchRun.h"
#include "Floors.h"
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
    const QString reportPdf = bench.archive.filePath(u"report.pdf"_s);
    const QString floorPdf = bench.archive.filePath(u"floor.pdf"_s);

    const auto printReport = [&] {
        const std::optional<ListReport> prepared = ListReport::prepare(bench.listKey);
        if (!prepared)
            return false;
        PdfPrintDevice pdf(reportPdf);
        return prepared->printOn(pdf);
    };
    if (argc > 2 && qstrcmp(argv[2], "report") == 0) {
        setPrompt(&prompt);
        bool printed = false;
        const Timing t = timed([&] { printed = printReport(); });
        if (!printed) {
            std::fputs("the report did not print\n", stderr);
            return 1;
        }
        std::printf("report: %d checks in %.2f s (PDF %.1f MB)\n", count, t.wall, QFileInfo(reportPdf).size() / 1e6);
        return 0;
    }

    QList<CheckTexts> texts;
    texts.reserve(count);
    for (const EntryRecord &e : benchChecks(count))
        texts.append(textsOf(e));
    const PrintLayout printLayout = PrintLayout::fromRecord(bench.layout);
    QPdfWriter device(floorPdf);
    device.setResolution(int(Dpi));
    const ShapedChecks shaped(texts, device);

    Timing checks, report, floor;
    int pages = 0;
    for (int round = 0; round < 3; ++round) {
        double checkSeconds = 0;
        checks.keepQuickest(timed([&] { checkSeconds = timeCheckRun(bench, checksPdf, prompt); }));
        if (checkSeconds < 0) {
            std::fputs("the check run did not print\n", stderr);
            return 1;
        }
        floor.keepQuickest(timed([&] { printQtGlyphRuns(printLayout, shaped, floorPdf); }));
        bool printed = false;
        report.keepQuickest(timed([&] { printed = printReport(); }));
        if (!printed) {
            std::fputs("the report did not print\n", stderr);
            return 1;
        }
    }
    {
        const std::optional<ListReport> prepared = ListReport::prepare(bench.listKey);
        QBuffer nowhere;
        nowhere.open(QIODevice::WriteOnly);
        QPdfWriter measure(&nowhere);
        measure.setResolution(int(Dpi));
        pages = prepared ? prepared->pageCount(measure) : 0;
    }

    const auto line = [count](const char *what, const Timing &t, const QString &file) {
        std::printf("%s %d checks in %.2f s (processor %.2f s, PDF %.1f MB)\n", what, count, t.wall, t.cpu,
                    QFileInfo(file).size() / 1e6);
    };
    line("check run:          ", checks, checksPdf);
    line("floor Qt glyph runs:", floor, floorPdf);
    line("report:             ", report, reportPdf);
    std::printf("report: %d pages\n", pages);
    std::printf("report / floor Qt glyph runs: %.2f (processor time), %.2f (wall clock)\n", report.cpu / floor.cpu,
                report.wall / floor.wall);
    std::printf("report / check run: %.2f (processor time), %.2f (wall clock)\n", report.cpu / checks.cpu,
                report.wall / checks.wall);
    return report.cpu <= 1.2 * floor.cpu ? 0 : 1;
}
