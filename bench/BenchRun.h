#pragma once

// What the benchmarks share: the list they print and the timed check run.

#include "cli/CliPrompt.h"
#include "printing/CheckRun.h"
#include "shell/AppState.h"
#include "support/TempArchive.h"

#include <QElapsedTimer>
#include <QList>
#include <cstdio>

// The checks the benchmarks print: amounts from cents to tens of millions, so
// the words vary in length. Linear in the number of checks.
inline QList<EntryRecord> benchChecks(int count)
{
    QList<EntryRecord> out;
    out.reserve(count);
    for (int i = 1; i <= count; ++i) {
        EntryRecord e;
        e.importo = (qint64(i) * 7919 % 100000) * qint64(i % 5 == 0 ? 1000000 : 10000) + i % 100 * 100;
        e.data = QDate(2026, 1, 1).addDays(i % 365);
        e.citta = QStringLiteral("Bologna");
        e.intestazione = QStringLiteral("Beneficiario numero %1 S.r.l.").arg(i);
        e.firma = QStringLiteral("Marvolt S.r.l.");
        e.causa = QStringLiteral("Fattura %1").arg(i);
        out.append(e);
    }
    return out;
}

// The number of checks asked for on the command line (the longest list an
// archive can hold when none is given); 0 after the usage line when wrong.
inline int benchCount(int argc, char *argv[], const char *usage)
{
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 32767;
    if (count < 1 || count > 32767) {
        std::fprintf(stderr, "%s [CHECKS]: 1 to 32767 checks\n", usage);
        return 0;
    }
    return count;
}

// A temporary archive with one layout and one list of benchmark checks, in
// use, the language Italian.
struct BenchArchive {
    explicit BenchArchive(int count)
        : layout(TempArchive::sampleLayout(QStringLiteral("Tre assegni")))
    {
        AppState::linguaCorrente = AppState::Italian;
        layoutKey = archive.addLayout(layout);
        listKey = archive.addList(QStringLiteral("Banco"), benchChecks(count));
    }
    TempArchive archive;
    LayoutRecord layout;
    qint32 layoutKey = 0;
    qint32 listKey = 0;
};

// Seconds the check run of the list takes, every sheet a page of the PDF
// file; negative when it did not print. Every new-sheet question is answered
// OK by the prompt; any other message shows on standard error.
// With `recorded` false, the same run with nothing written to the register.
inline double timeCheckRun(const BenchArchive &bench, const QString &pdf, CliPrompt &prompt, bool recorded = true)
{
    prompt.setPdfPath(pdf);
    setPrompt(&prompt);
    CheckRunRequest request;
    request.listCode = QString::number(bench.listKey);
    request.layoutText = bench.layout.descrizione;
    request.layoutKey = bench.layoutKey;
    request.printDate = true;
    // Round after round of the same list.
    request.printAgain = true;
    QElapsedTimer timer;
    timer.start();
    const RunResult result = recorded ? printChecks(request) : printChecksUnrecorded(request);
    const double seconds = timer.nsecsElapsed() / 1e9;
    return result.outcome == RunOutcome::Printed ? seconds : -1;
}
