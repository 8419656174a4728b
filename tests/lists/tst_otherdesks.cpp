/*
 * Drives a compilation window while assegni-cli, run as a child process, changes the same list,
 * and checks what the window then shows and what the archive holds. A test builds a Desk, puts the
 * window in some state, lets the other process finish, and then polls until the window has caught
 * up. Only after that wait are rows, highlight, fields and stored payees compared, because the
 * window follows the change in its own time. Message boxes are announced to the scripted prompt
 * before the step that raises them, and a pending count of zero shows they came.
 */
#include "lists/ui/frmCompilaElenco.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "support/Controls.h"
#include "support/Messages.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

// The compilation window of one desk while another program (assegni-cli, a
// process of its own) writes the same list, on a file and on the server.
namespace {

// Long enough for a file archive's look every few seconds, or a server
// connection made again, on a machine under load; a change seen sooner ends the wait.
constexpr int SeenWithin = 20000;

// Runs assegni-cli to its end; its standard error when it failed.
QString otherDesk(const QStringList &args)
{
    // The child inherits the whole environment with only its locale replaced; the test process
    // keeps its own.
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, u"it_IT.UTF-8"_s);
    env.insert(u"LANG"_s, u"it_IT.UTF-8"_s);
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(ASSEGNI_CLI), args);
    // A program that cannot start, one still running after 60 seconds and one that crashes all
    // give this same text.
    if (!cli.waitForFinished(60000) || cli.exitStatus() != QProcess::NormalExit)
        return u"assegni-cli did not end"_s;
    // An empty string means success, which is why callers compare with QString(). The suffix keeps
    // a failure from looking like success when nothing was written to standard error.
    return cli.exitCode() == 0 ? QString() : QString::fromUtf8(cli.readAllStandardError()) + u" (exit status)"_s;
}

// The order matters: fieldTexts() and the typed values of a test follow it by position, so index 2
// is the payee, txtIntestazione.
const char *const Fields[] = {"txtCittà", "txtData", "txtIntestazione", "txtImporto", "txtCausale", "txtFirma"};

struct Desk {
    Desk()
    {
        // The date is fixed before load(), so that what the window does with today does not depend
        // on the day the test runs. It is set through a static call and would outlast this Desk if
        // the destructor did not clear it.
        Clock::setToday(QDate(2026, 12, 20));
        QList<EntryRecord> entries;
        // i = 2 gives the amount 200000, the date 2 March 2026 and the payee "Beneficiario 2"; the
        // tests rely on these names and on there being three.
        for (int i = 1; i <= 3; ++i) // three checks
            entries.append(
                TempArchive::entry(i * 100000, QDate(2026, 3, i), u"Beneficiario %1"_s.arg(i), u"Bologna"_s));
        code = archive.addList(u"Fornitori"_s, entries);
        // qFatal ends the whole program. A QVERIFY here would only return from the constructor,
        // and the test would go on with a half-built Desk.
        if (!window.load(code))
            qFatal("the list cannot be opened");
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the compilation window never became active");
    }
    ~Desk() { Clock::setToday(QDate()); }

    QTableView *grid() const { return control<QTableView>(&window, "Grid1"); }
    QLineEdit *field(const char *name) const { return control<QLineEdit>(&window, name); }
    QPushButton *button(const char *name) const { return control<QPushButton>(&window, name); }
    int rows() const { return grid()->model()->rowCount(); }
    // Order number and payee of every grid row.
    QStringList shown() const
    {
        QStringList out;
        for (int r = 0; r < rows(); ++r) // a few rows
            out.append(grid()->model()->index(r, 0).data().toString() + u' ' +
                       grid()->model()->index(r, 3).data().toString());
        return out;
    }
    QStringList fieldTexts() const
    {
        QStringList out;
        for (const char *f : Fields)
            out.append(field(f)->text());
        return out;
    }
    // Zero-based row of the highlight; -1 when no row is selected, or more than one.
    int highlighted() const
    {
        const QModelIndexList rows = grid()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }
    // Blocks until the other process has ended, and returns its error or an empty string. The
    // test's event loop does not turn meanwhile, so a window living in this thread reacts only in
    // the wait that follows.
    QString add(const QString &payee) const
    {
        return otherDesk({u"check"_s, u"add"_s, u"--archive"_s, archive.path(), u"--list"_s, QString::number(code),
                          u"--amount"_s, u"12,50"_s, u"--payee"_s, payee, u"--date"_s, u"05/03/2026"_s, u"--city"_s,
                          u"Imola"_s});
    }

    // Declaration order counts: the window comes last, so it is destroyed first, while the archive
    // and the prompt still exist.
    TempArchive archive;
    ScriptedPrompt prompt;
    qint32 code = 0;
    frmCompilaElenco window;
};

} // namespace

class TestOtherDesks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test, hence before its window is built; the expected texts, such as
    // "(illeggibile)", are Italian.
    void init() { AppState::linguaCorrente = AppState::Italian; }

    void aCheckAddedElsewhereAppearsAndTheChosenRowStays()
    {
        Desk d;
        // Rows count from zero, so row 1 is check number 2.
        d.grid()->selectRow(1);
        QCOMPARE(d.fieldTexts().at(2), u"Beneficiario 2"_s);
        QCOMPARE(d.add(u"Da un'altra postazione"_s), QString());
        QTRY_COMPARE_WITH_TIMEOUT(d.rows(), 4, SeenWithin);
        QCOMPARE(d.shown(), (QStringList{u"1 Beneficiario 1"_s, u"2 Beneficiario 2"_s, u"3 Beneficiario 3"_s,
                                         u"4 Da un'altra postazione"_s}));
        QCOMPARE(d.highlighted(), 1);
        QCOMPARE(d.fieldTexts().at(2), u"Beneficiario 2"_s);
    }

    void aCheckBeingTypedIsKeptAndStoredAfterTheOthers()
    {
        Desk d;
        d.button("cmdAggiungi")->click();
        const QStringList typed{u"Bologna"_s, u"06/03/2026"_s, u"Scritto qui"_s, u"7,00"_s, u"Fattura 9"_s, u"Rossi"_s};
        for (int i = 0; i < 6; ++i)
            d.field(Fields[i])->setText(typed[i]);
        // The other desk takes number 4 while this check is still being typed, so the one typed
        // here must end up as number 5.
        QCOMPARE(d.add(u"Da un'altra postazione"_s), QString());
        QTRY_COMPARE_WITH_TIMEOUT(d.rows(), 4, SeenWithin);
        // The refresh that brought in the fourth row must not have touched any of the six fields.
        QCOMPARE(d.fieldTexts(), typed);
        QVERIFY(d.button("cmdConferma")->isEnabled());
        d.button("cmdConferma")->click();
        QCOMPARE(d.prompt.pendingCount(), 0);
        QCOMPARE(d.archive.payees(d.code), (QStringList{u"Beneficiario 1"_s, u"Beneficiario 2"_s, u"Beneficiario 3"_s,
                                                        u"Da un'altra postazione"_s, u"Scritto qui"_s}));
        QCOMPARE(d.shown().last(), u"5 Scritto qui"_s);
    }

    void aCheckDeletedElsewhereGoesAndTheOthersMoveUp()
    {
        Desk d;
        // Row 2 holds check 3. Once number 1 is gone it becomes number 2, on row 1.
        d.grid()->selectRow(2);
        QCOMPARE(otherDesk({u"check"_s, u"delete"_s, u"--archive"_s, d.archive.path(), u"--list"_s,
                            QString::number(d.code), u"--number"_s, u"1"_s}),
                 QString());
        QTRY_COMPARE_WITH_TIMEOUT(d.rows(), 2, SeenWithin);
        QCOMPARE(d.shown(), (QStringList{u"1 Beneficiario 2"_s, u"2 Beneficiario 3"_s}));
        // The check chosen keeps its highlight and its fields under its new number.
        QCOMPARE(d.highlighted(), 1);
        QCOMPARE(d.fieldTexts().at(2), u"Beneficiario 3"_s);
    }

    void theChosenCheckDeletedElsewhereLeavesTheFields()
    {
        Desk d;
        d.grid()->selectRow(1);
        QCOMPARE(d.fieldTexts().at(2), u"Beneficiario 2"_s);
        QCOMPARE(otherDesk({u"check"_s, u"delete"_s, u"--archive"_s, d.archive.path(), u"--list"_s,
                            QString::number(d.code), u"--number"_s, u"2"_s}),
                 QString());
        QTRY_COMPARE_WITH_TIMEOUT(d.rows(), 2, SeenWithin);
        QCOMPARE(d.highlighted(), -1);
        // One empty text for each of the six entries of Fields.
        QCOMPARE(d.fieldTexts(), QStringList(6, QString()));
        // Nothing chosen: Elimina deletes nothing more.
        d.prompt.expectMessage(Expected::SelezionareRiga, TitleProgram, MsgIcon::Exclamation);
        d.button("cmdElimina")->click();
        QCOMPARE(d.prompt.pendingCount(), 0);
        QCOMPARE(d.archive.payees(d.code), (QStringList{u"Beneficiario 1"_s, u"Beneficiario 3"_s}));
    }

    void aCheckChangedHereAfterItWasDeletedElsewhereIsNotWrittenBack()
    {
        Desk d;
        d.grid()->selectRow(0);
        d.button("cmdModifica")->click();
        d.field("txtIntestazione")->setText(u"Cambiato qui"_s);
        QCOMPARE(otherDesk({u"check"_s, u"delete"_s, u"--archive"_s, d.archive.path(), u"--list"_s,
                            QString::number(d.code), u"--number"_s, u"1"_s}),
                 QString());
        // Waiting for two rows makes sure the window already knows of the deletion when Conferma
        // is clicked, while the text being edited is still there.
        QTRY_COMPARE_WITH_TIMEOUT(d.rows(), 2, SeenWithin);
        QCOMPARE(d.field("txtIntestazione")->text(), u"Cambiato qui"_s);
        d.prompt.expectMessage(Expected::ErroreLetturaTabella + u" 'DettaglioElenco'"_s, TitleProgram,
                               MsgIcon::Critical);
        d.button("cmdConferma")->click();
        QCOMPARE(d.prompt.pendingCount(), 0);
        QCOMPARE(d.archive.payees(d.code), (QStringList{u"Beneficiario 2"_s, u"Beneficiario 3"_s}));
    }

    void aCheckThatCannotBeReadStaysMarkedAmongTheOthers()
    {
        Desk d;
        // The table is loosened first, then check 2 gets a payee of 51 characters, which the grid
        // shows as "(illeggibile)". That update leaves the row count at three, so the check added
        // next gives the wait something to see. The marked row keeps its number and its place.
        d.archive.loosenTable(u"DettaglioElenco"_s);
        d.archive.exec(u"UPDATE \"DettaglioElenco\" SET \"Intestazione\" = ? WHERE \"Ordinale\" = 2"_s,
                       {QString(51, u'x')});
        QCOMPARE(d.add(u"Da un'altra postazione"_s), QString());
        QTRY_COMPARE_WITH_TIMEOUT(d.rows(), 4, SeenWithin);
        QCOMPARE(d.shown(), (QStringList{u"1 Beneficiario 1"_s, u"2 (illeggibile)"_s, u"3 Beneficiario 3"_s,
                                         u"4 Da un'altra postazione"_s}));
        QCOMPARE(d.prompt.pendingCount(), 0);
    }

    void aListDeletedElsewhereClosesTheCompilation()
    {
        Desk d;
        d.prompt.expectMessage(
            u"L'elenco %1 è stato eliminato da un'altra postazione: la compilazione si chiude."_s.arg(d.code),
            TitleProgram, MsgIcon::Exclamation);
        QCOMPARE(
            otherDesk({u"list"_s, u"delete"_s, u"--archive"_s, d.archive.path(), u"--list"_s, QString::number(d.code)}),
            QString());
        // The window is a member of Desk, so it can still be questioned after it has closed.
        QTRY_VERIFY_WITH_TIMEOUT(!d.window.isVisible(), SeenWithin);
        QCOMPARE(d.prompt.pendingCount(), 0);
    }

    void aListRenamedElsewhereShowsItsNewDescription()
    {
        Desk d;
        QCOMPARE(otherDesk({u"list"_s, u"rename"_s, u"--archive"_s, d.archive.path(), u"--list"_s,
                            QString::number(d.code), u"--description"_s, u"Fornitori 2027"_s}),
                 QString());
        // The label is looked up and read again at each try; a new description changes no row
        // count that could be waited for.
        QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(&d.window, "lblSottotitolo")->text(), u"Fornitori 2027"_s,
                                  SeenWithin);
        QCOMPARE(d.rows(), 3);
    }

    void aLostServerConnectionIsMadeAgainAndReadOnce()
    {
        // The statement below uses PostgreSQL's own functions and views, so the rest makes sense
        // only on a server.
        SERVER_ARCHIVE_ONLY("the connection that hears the other desks is a server's");
        Desk d;
        // Every connection to the archive but the test's own: the window's listening one.
        d.archive.exec(u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() "
                       u"AND pid <> pg_backend_pid()"_s);
        // Written right after the cut, when the window may have no connection to hear it on.
        // Exactly four rows means the list was read again without doubling any check.
        QCOMPARE(d.add(u"Mentre era scollegato"_s), QString());
        QTRY_COMPARE_WITH_TIMEOUT(d.rows(), 4, SeenWithin);
        QCOMPARE(d.shown().last(), u"4 Mentre era scollegato"_s);
        // Heard again after that: the next check is seen as the first was.
        QCOMPARE(d.add(u"Dopo"_s), QString());
        // Three initial checks plus the two added elsewhere.
        QTRY_COMPARE_WITH_TIMEOUT(d.rows(), 5, SeenWithin);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
ASSEGNI_TEST_MAIN(TestOtherDesks)
#include "tst_otherdesks.moc"
