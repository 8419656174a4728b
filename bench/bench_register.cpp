// Times the register window over a register of 100,000 rows: opening it to
// its first paint, then a filter by payee that finds a few rows among them
// all, each against the 0.3 s a user waits without noticing.
// Usage: bench_register [ROWS]

#include "archive/ArchiveConnection.h"
#include "cli/CliPrompt.h"
#include "printing/CheckRegister.h"
#include "printing/ui/frmRegistroAssegni.h"
#include "shell/AppState.h"
#include "support/TempArchive.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    // The platform plugin is picked when QApplication is constructed, so the variable has to be
    // set before it; a value the user gave is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is no number converts to 0, which the range check below refuses.
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    if (count < 1 || count > 10000000) {
        std::fputs("bench_register [ROWS]: 1 to 10000000 rows\n", stderr);
        return 2;
    }
    const TempArchive archive;
    CliPrompt prompt;
    setPrompt(&prompt);
    AppState::linguaCorrente = AppState::Italian;
    {
        // Runs of 3000 checks, as many lists, every hundredth payee a Rossi.
        QList<RegisterRow> rows;
        rows.reserve(count);
        const QDateTime when(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
        for (int i = 0; i < count; ++i) {
            RegisterRow r;
            // Row 2999 is the last of list 1, with ordinale 3000; row 3000 opens list 2 at
            // ordinale 1, so ordinale never outgrows its 16 bits.
            r.elenco = i / 3000 + 1;
            r.assegno = i + 1;
            r.ordinale = qint16(i % 3000 + 1);
            r.numero = 1000000 + i;
            r.intestazione = i % 100 == 0 ? u"Rossi Mario %1"_s.arg(i) : u"Beneficiario numero %1 S.r.l."_s.arg(i);
            r.importo = qint64(i % 100000 + 1) * 100;
            r.data = QDate(2026, 1, 1).addDays(i % 365);
            r.citta = u"Bologna"_s;
            r.modulo = 1;
            r.destinazione = u"Ufficio-Laser"_s;
            // Three checks to a sheet, counted afresh in each list: row 4 falls on sheet 2,
            // position 2.
            r.foglio = i % 3000 / 3 + 1;
            r.posizione = qint16(i % 3 + 1);
            r.stampatoIl = when.addSecs(i);
            r.stampa = u"run-%1"_s.arg(i / 3000);
            r.postazione = u"ufficio-1"_s;
            r.utente = u"anna"_s;
            rows.append(r);
        }
        // Connection and rows both end with this block, so neither is still held while the window
        // is timed.
        ArchiveConnection connection(archive.path());
        if (!CheckRegister::record(connection, rows).isDone()) {
            std::fputs("the register could not be written\n", stderr);
            return 1;
        }
    }

    QElapsedTimer timer;
    timer.start();
    frmRegistroAssegni window;
    window.show();
    // show() only queues the paint; without handling events here the time would leave it out.
    QCoreApplication::processEvents(); // the grid painted
    const qint64 openMs = timer.elapsed();
    auto *grid = window.findChild<QTableView *>(u"grdRegistro"_s);
    const int firstRows = grid->model()->rowCount();

    // Typed before the clock restarts, so only the search is timed. The capitals differ from the
    // stored "Rossi", so the expected count also needs a match that ignores case.
    window.findChild<QLineEdit *>(u"txtIntestazione"_s)->setText(u"ROSSI"_s);
    timer.restart();
    window.findChild<QPushButton *>(u"cmdCerca"_s)->click();
    QCoreApplication::processEvents();
    const qint64 filterMs = timer.elapsed();
    const int found = grid->model()->rowCount();
    std::printf("%d rows: open %lld ms (%d rows read), filter by payee %lld ms (%d found)\n", count,
                static_cast<long long>(openMs), firstRows, static_cast<long long>(filterMs), found);
    // Rows 0, 100, 200 and so on match, hence the rounding up: 250 rows give 3. The count expected
    // in the grid stops at 500, so the default 100,000 rows, with 1,000 matches, still expect 500.
    const int expected = std::min((count + 99) / 100, 500);
    return found == expected && openMs <= 300 && filterMs <= 300 ? 0 : 1;
}
