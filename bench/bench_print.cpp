// Times the check run on the longest list an archive can hold (order numbers
// are 16-bit): a temporary archive, one layout, one list, every sheet a page
// of one PDF file. Beside it, in the same process, the floor: a bare
// QPdfWriter loop drawing the same eleven 8-point texts per check, with no
// archive, no fitting and no words, and the ratio of the two. Then the share
// of the run that is the register's: writing the run's rows, timed alone.
// Usage: bench_print [CHECKS]

#include "BenchRun.h"
#include "archive/ArchiveConnection.h"
#include "printing/CheckRegister.h"
#include "printing/NumberWords.h"
#include "printing/PaintPrintDevice.h"
#include "printing/PrintLayout.h"
#include "shell/TextForms.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// Wall and processor time of one stretch of work: on a busy machine the
// processor time compares the two more steadily.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

template <typename Work> Timing timed(Work work)
{
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuSeconds();
    work();
    return {timer.nsecsElapsed() / 1e9, cpuSeconds() - cpu};
}

// The eleven texts the run prints for a check, made beforehand: the floor
// draws them and does nothing else.
CheckTexts textsOf(const EntryRecord &e)
{
    const auto at = [](LayoutField f) { return static_cast<int>(f); };
    CheckTexts t;
    t[at(LayoutField::Citta)] = e.citta;
    t[at(LayoutField::Data)] = TextForms::dayMonthText(e.data);
    t[at(LayoutField::Anno)] = TextForms::yearText(e.data);
    t[at(LayoutField::Importo)] = AggiungiPunti(TextForms::amountText(e.importo));
    t[at(LayoutField::ImportoLettere)] = AmountInWords(double(e.importo) / 10000.0, AppState::linguaCorrente);
    t[at(LayoutField::Intestazione)] = e.intestazione;
    t[at(LayoutField::Firma)] = e.firma.value_or(QString());
    t[at(LayoutField::BisData)] = TextForms::fullDateText(e.data);
    t[at(LayoutField::BisImporto)] = t[at(LayoutField::Importo)];
    t[at(LayoutField::BisIntestazione)] = e.intestazione;
    t[at(LayoutField::BisCausa)] = e.causa.value_or(QString());
    return t;
}

// The floor: the sheets of the run as pages of a PDF at the run's
// resolution, each text drawn where the run puts it. Linear in the checks.
void printFloor(const PrintLayout &layout, const QList<CheckTexts> &texts, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    const double sheetMm = double(layout.checksPerSheet) * layout.checkHeight + layout.headerHeight + 100;
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(300, sheetMm), QPageSize::Millimeter), QPageLayout::Portrait,
                                     QMarginsF(), QPageLayout::Millimeter));
    QPainter painter(&writer);
    const QFont font = PaintPrintDevice::checkFont(8);
    painter.setFont(font);
    const double perMm = writer.logicalDpiX() / 25.4;
    const double ascent = QFontMetricsF(font, &writer).ascent();
    int position = 0;
    for (const CheckTexts &check : texts) {
        if (position == layout.checksPerSheet) {
            writer.newPage();
            position = 0;
        }
        const double top = double(position) * layout.checkHeight + layout.headerHeight;
        for (int i = 0; i < LayoutFieldCount; ++i)
            painter.drawText(QPointF(layout.fields[i].x * perMm, (layout.fields[i].y + top) * perMm + ascent),
                             check[i]);
        ++position;
    }
    painter.end();
}

} // namespace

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

    // The eleven texts of every check for the floor, made before any timing.
    QList<CheckTexts> texts;
    texts.reserve(count);
    for (const EntryRecord &e : benchChecks(count))
        texts.append(textsOf(e));
    const PrintLayout printLayout = PrintLayout::fromRecord(bench.layout);
    const QString floorPdf = bench.archive.filePath(u"floor.pdf"_s);
    // A few sheets first to warm the font caches both use; then the floor and
    // the run in turn, three times, the quickest of each kept: other work on
    // the machine only ever adds time.
    printFloor(printLayout, texts.mid(0, 300), floorPdf);
    Timing floor{1e9, 1e9};
    Timing run{1e9, 1e9};
    const auto keepQuickest = [](Timing &best, const Timing &t) {
        best.wall = std::min(best.wall, t.wall);
        best.cpu = std::min(best.cpu, t.cpu);
    };
    for (int round = 0; round < 3; ++round) {
        keepQuickest(floor, timed([&] { printFloor(printLayout, texts, floorPdf); }));
        double seconds = 0;
        keepQuickest(run, timed([&] { seconds = timeCheckRun(bench, pdf, prompt); }));
        if (seconds < 0) {
            std::fputs("the run did not print\n", stderr);
            return 1;
        }
    }
    const auto report = [count](const char *what, const Timing &t, const QString &file) {
        std::printf("%s %d checks in %.2f s (processor %.2f s): %.0f checks/s (PDF %.1f MB)\n", what, count, t.wall,
                    t.cpu, count / t.wall, QFileInfo(file).size() / 1e6);
    };
    // The register's part of a run: the rows of every check, one transaction.
    double registerSeconds = 1e9;
    {
        QList<RegisterRow> rows;
        rows.reserve(count);
        const QList<EntryRecord> checks = benchChecks(count);
        for (qsizetype i = 0; i < checks.size(); ++i) {
            RegisterRow r = CheckRegister::rowOf(checks[i]);
            r.elenco = bench.listKey;
            r.assegno = qint32(i + 1);
            r.ordinale = qint16(i + 1);
            r.modulo = bench.layoutKey;
            r.destinazione = pdf;
            r.foglio = qint32(i / 3 + 1);
            r.posizione = qint16(i % 3 + 1);
            r.stampatoIl = QDateTime::currentDateTimeUtc();
            r.stampa = u"bench"_s;
            r.postazione = CheckRegister::workstation();
            r.utente = CheckRegister::userName();
            rows.append(r);
        }
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer timer;
            timer.start();
            ArchiveConnection connection(AppState::databasePath);
            if (!CheckRegister::record(connection, rows).isDone()) {
                std::fputs("the register could not be written\n", stderr);
                return 1;
            }
            registerSeconds = std::min(registerSeconds, timer.nsecsElapsed() / 1e9);
        }
    }
    report("run:  ", run, pdf);
    report("floor:", floor, floorPdf);
    std::printf("ratio: %.2f (processor time), %.2f (wall clock)\n", run.cpu / floor.cpu, run.wall / floor.wall);
    std::printf("register: %.3f s of the run's %.2f s, %.1f%% over the run without it\n", registerSeconds, run.wall,
                100 * registerSeconds / (run.wall - registerSeconds));
    return 0;
}
