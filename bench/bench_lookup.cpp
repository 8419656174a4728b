// Times the list lookup over the most lists a grid shows (32767): the search
// and the filling of the window's grid, from Avvia Ricerca to the rows shown.
// Usage: bench_lookup [LISTS]

#include "cli/CliPrompt.h"
#include "lookup/ui/frmHelp.h"
#include "shell/AppState.h"
#include "support/TempArchive.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 32767;
    if (count < 1 || count > 32767) {
        std::fputs("bench_lookup [LISTS]: 1 to 32767 lists\n", stderr);
        return 2;
    }
    const TempArchive archive;
    // Any message shows on standard error.
    CliPrompt prompt;
    setPrompt(&prompt);
    AppState::linguaCorrente = AppState::Italian;
    archive.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                 u"INSERT INTO Elenchi (Descrizione) SELECT 'Pagamenti di città, numero ' || i FROM n"_s,
                 {count});

    frmHelp window(
        {archive.path(), u"Elenchi"_s, {u"Indice"_s, u"Descrizione"_s}, {u"Indice"_s, u"Descrizione"_s}, {}});
    window.show();
    QCoreApplication::processEvents();
    // Every list holds the root, in another letter case.
    window.findChild<QLineEdit *>(u"txtRadice"_s)->setText(u"CITTÀ"_s);
    QElapsedTimer timer;
    timer.start();
    window.findChild<QPushButton *>(u"cmdAvvia"_s)->click();
    QCoreApplication::processEvents(); // the grid painted
    const qint64 ms = timer.elapsed();
    const int rows = window.findChild<QTableView *>(u"Griglia"_s)->model()->rowCount();
    std::printf("%d lists: %d rows in the grid in %lld ms\n", count, rows, static_cast<long long>(ms));
    return rows == count && ms <= 500 ? 0 : 1;
}
