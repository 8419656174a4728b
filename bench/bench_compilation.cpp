// Times the compilation window on the longest list an archive can hold (order
// numbers are 16-bit) and on a short one: opening it (reading the checks,
// filling the grid, the first paint), then deleting, changing and adding one
// check. Usage: bench_compilation [CHECKS]

#include "BenchRun.h"
#include "lists/ui/frmCompilaElenco.h"
#include "shell/AppState.h"
#include "shell/PrintDevice.h"
#include "shell/Texts.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

double millisecondsOf(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return timer.nsecsElapsed() / 1e6;
}

template <typename T> T *find(QWidget *window, const char *name)
{
    return window->findChild<T *>(QString::fromUtf8(name));
}

// Opens the window on a list of `count` checks and times each step; false on a fault.
bool run(int count, ScriptedPrompt &prompt)
{
    const TempArchive archive;
    const qint32 list = archive.addList(u"Banco"_s, benchChecks(count));
    frmCompilaElenco window;
    const double open = millisecondsOf([&] {
        if (!window.load(list))
            return;
        window.show();
        // Until the grid has painted its rows.
        QCoreApplication::processEvents();
        find<QTableView>(&window, "Grid1")->viewport()->repaint();
    });
    auto *grid = find<QTableView>(&window, "Grid1");
    if (grid->model()->rowCount() != count)
        return false;
    // A check in the middle; deleting it first leaves room in a full list for the one added.
    const int middle = count / 2;
    const auto pick = [&] {
        grid->scrollTo(grid->model()->index(middle, 3));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(middle, 3)).center());
    };
    prompt.expectMessage(Texts::get(Text::ConfermaEliminaRecord), Texts::get(Text::StampaAssegni), MsgIcon::None,
                         MsgButtons::YesNoDefaultNo, MsgAnswer::Yes);
    prompt.expectMessage(Texts::get(Text::CancellazioneEseguita), Texts::get(Text::StampaAssegni), MsgIcon::None);
    const double remove = millisecondsOf([&] {
        pick();
        find<QPushButton>(&window, "cmdElimina")->click();
        QCoreApplication::processEvents();
    });
    const double change = millisecondsOf([&] {
        pick();
        find<QPushButton>(&window, "cmdModifica")->click();
        find<QLineEdit>(&window, "txtCausale")->setText(u"Cambiata"_s);
        find<QPushButton>(&window, "cmdConferma")->click();
        QCoreApplication::processEvents();
    });
    const double add = millisecondsOf([&] {
        find<QPushButton>(&window, "cmdAggiungi")->click();
        find<QLineEdit>(&window, "txtIntestazione")->setText(u"Ultimo"_s);
        find<QLineEdit>(&window, "txtImporto")->setText(u"1"_s);
        find<QLineEdit>(&window, "txtCittà")->setText(u"Bologna"_s);
        find<QLineEdit>(&window, "txtData")->setText(u"05/03/2026"_s);
        find<QPushButton>(&window, "cmdConferma")->click();
        QCoreApplication::processEvents();
    });
    const QVariantList last = archive.column(u"SELECT max(Ordinale), count(*) FROM DettaglioElenco"_s);
    std::printf("%5d checks: open %6.1f ms, delete %5.1f ms, change %5.1f ms, add %5.1f ms (last number %s)\n", count,
                open, remove, change, add, qPrintable(last.value(0).toString()));
    window.hide();
    return prompt.pendingCount() == 0 && last.value(0).toInt() == count;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = benchCount(argc, argv, "bench_compilation");
    if (count == 0)
        return 2;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    AppState::linguaCorrente = AppState::Italian;
    // Any message but the deletion's question and notice is a fault.
    ScriptedPrompt prompt;
    const bool ok = run(5, prompt) && run(count, prompt);
    return ok && prompt.calls().size() == 4 ? 0 : 1;
}
