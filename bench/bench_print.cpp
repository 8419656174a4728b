// Times the check run on the longest list an archive can hold (order numbers
// are 16-bit): a temporary archive, one layout, one list, every sheet a page
// of one PDF file. Usage: bench_print [CHECKS]

#include "BenchCount.h"
#include "cli/CliPrompt.h"
#include "printing/CheckRun.h"
#include "shell/AppState.h"
#include "support/TempArchive.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Amounts from cents to tens of millions, so the words vary in length.
QList<EntryRecord> checks(int count)
{
    QList<EntryRecord> out;
    out.reserve(count);
    // Linear in the number of checks.
    for (int i = 1; i <= count; ++i) {
        EntryRecord e;
        e.importo = (qint64(i) * 7919 % 100000) * qint64(i % 5 == 0 ? 1000000 : 10000) + i % 10000;
        e.data = QDate(2026, 1, 1).addDays(i % 365);
        e.citta = u"Bologna"_s;
        e.intestazione = u"Beneficiario numero %1 S.r.l."_s.arg(i);
        e.firma = u"Marvolt S.r.l."_s;
        e.causa = u"Fattura %1"_s.arg(i);
        out.append(e);
    }
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::optional<int> asked = benchCount(argc, argv, 1, "bench_print [CHECKS]");
    if (!asked)
        return 2;
    const int count = *asked;

    const TempArchive archive;
    AppState::linguaCorrente = AppState::Italian;
    const LayoutRecord layout = TempArchive::sampleLayout(u"Tre assegni"_s);
    const qint32 layoutKey = archive.addLayout(layout);
    const qint32 listKey = archive.addList(u"Banco"_s, checks(count));

    // Every new-sheet question answered OK; any other message shows on stderr.
    CliPrompt prompt;
    const QString pdf = archive.filePath(u"bench.pdf"_s);
    prompt.setPdfPath(pdf);
    setPrompt(&prompt);

    CheckRunRequest request;
    request.listCode = QString::number(listKey);
    request.layoutText = layout.descrizione;
    request.layoutKey = layoutKey;
    request.printDate = true;

    QElapsedTimer timer;
    timer.start();
    const RunResult result = PrintChecks(request);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (result.outcome != RunOutcome::Printed) {
        std::fputs("the run did not print\n", stderr);
        return 1;
    }
    std::printf("%d checks in %.2f s: %.0f checks/s (PDF %.1f MB)\n", count, seconds, count / seconds,
                QFileInfo(pdf).size() / 1e6);
    return 0;
}
