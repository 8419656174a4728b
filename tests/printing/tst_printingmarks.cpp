#include "app/ui/frmAssegni.h"
#include "printing/CheckRegister.h"
#include "printing/PrintingMark.h"
#include "shell/AppState.h"
#include "support/Controls.h"
#include "support/MainWindowOnArchive.h"
#include "support/TestMain.h"

#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSocketNotifier>
#include <unistd.h>

using namespace Qt::StringLiterals;

// A desk printing a list, as the others see it: a program of its own (this
// test run again as a child, holding the mark the check run takes) beside
// the main window and assegni-cli, on a file and on the server.
namespace {

// Long enough for a file's mark to be found unrenewed, or a server's
// connection found closed, on a machine under load; seen sooner, the wait ends.
constexpr int GoneWithin = 3 * PrintingMarks::ExpirySeconds * 1000;

QString cliRun(const QStringList &args, QString *errors = nullptr)
{
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, u"it_IT.UTF-8"_s);
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(ASSEGNI_CLI), args);
    if (!cli.waitForFinished(60000) || cli.exitStatus() != QProcess::NormalExit)
        return u"did not end"_s;
    if (errors)
        *errors = QString::fromUtf8(cli.readAllStandardError());
    return QString::number(cli.exitCode());
}

// The other desk: holds the mark of `list` until its standard input closes or it is killed.
struct OtherDesk {
    OtherDesk(const QString &archive, qint32 list)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"ASSEGNI_HOLD_MARK"_s, QString::number(list));
        env.insert(u"ASSEGNI_HOLD_ARCHIVE"_s, archive);
        desk.setProcessEnvironment(env);
        desk.start(QCoreApplication::applicationFilePath(), {u"holdsAMarkAsAnotherDesk"_s});
        QByteArray said;
        while (!said.contains("held\n") && desk.waitForReadyRead(30000))
            said += desk.readAllStandardOutput();
        if (!said.contains("held\n"))
            qFatal("the other desk took no mark: %s", said.constData());
    }
    ~OtherDesk()
    {
        desk.kill();
        desk.waitForFinished();
    }
    QProcess desk;
};

struct Office : MainWindowOnArchive {
    Office()
    {
        archive.addLayout(TempArchive::sampleLayout(u"Banca"_s));
        list = archive.addList(u"Fornitori"_s, TempArchive::numberedEntries(2));
        main.load(frmAssegni::LanguageChoice::KeepStored);
        showActive();
    }
    // The status bar's line of the runs under way at other desks.
    QLabel *line() const { return control<QLabel>(&main, "lblInStampa"); }
    QStringList print(const QString &pdf, bool again) const
    {
        QStringList args{u"print"_s, u"--archive"_s, archive.path(),        u"--layout"_s,
                         u"Banca"_s, u"--list"_s,    QString::number(list), u"--pdf"_s,
                         pdf};
        if (again)
            args << u"--again"_s;
        QString errors;
        const QString status = cliRun(args, &errors);
        return {status, errors.trimmed()};
    }

    qint32 list = 0;
};

} // namespace

class TestPrintingMarks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { AppState::linguaCorrente = AppState::Italian; }

    // Run by the other cases as a program of its own; skipped otherwise.
    void holdsAMarkAsAnotherDesk()
    {
        const QString list = qEnvironmentVariable("ASSEGNI_HOLD_MARK");
        if (list.isEmpty())
            QSKIP("the other desk of the cases below");
        const std::unique_ptr<PrintingMark> mark = PrintingMark::take(qEnvironmentVariable("ASSEGNI_HOLD_ARCHIVE"),
                                                                      list.toInt(), CheckRegister::workstation());
        QVERIFY(mark);
        QFile out;
        QVERIFY(out.open(stdout, QIODevice::WriteOnly));
        out.write("held\n");
        out.flush();
        QEventLoop loop;
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        connect(&input, &QSocketNotifier::activated, &loop, [&loop] {
            char c;
            if (::read(STDIN_FILENO, &c, 1) <= 0)
                loop.quit();
        });
        loop.exec();
    }

    void aRunElsewhereIsShownAskedAboutAndGoesWithIt()
    {
        Office o;
        QLabel *line = o.line();
        QVERIFY(!line->isVisible());

        OtherDesk other(o.archive.path(), o.list);
        const QString shown = u"Elenco %1 in stampa da %2"_s.arg(o.list).arg(CheckRegister::workstation());
        QTRY_COMPARE_WITH_TIMEOUT(line->text(), shown, GoneWithin);
        QVERIFY(line->isVisible());

        // A second desk starting a run of the list is asked first; the command line answers No.
        const QString pdf = o.archive.filePath(u"checks.pdf"_s);
        const QStringList refused = o.print(pdf, false);
        QCOMPARE(refused.first(), u"1"_s);
        QVERIFY2(refused.last().contains(
                     u"L'elenco %1 è in stampa da %2. Stamparlo anche da questa postazione?"_s.arg(o.list).arg(
                         CheckRegister::workstation())),
                 qPrintable(refused.last()));
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(o.print(pdf, true).first(), u"0"_s);
        QVERIFY(QFile::exists(pdf));

        // The run ends as it should: its mark goes with it.
        other.desk.closeWriteChannel();
        QVERIFY(other.desk.waitForFinished(30000));
        QCOMPARE(other.desk.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!line->isVisible(), GoneWithin);
        QCOMPARE(o.prompt.pendingCount(), 0);
    }

    void aRunEndedByForceLeavesNoMark()
    {
        Office o;
        QLabel *line = o.line();
        {
            OtherDesk other(o.archive.path(), o.list);
            QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), GoneWithin);
        } // killed
        QTRY_VERIFY_WITH_TIMEOUT(!line->isVisible(), GoneWithin);
        // Nor does it hold up the next run.
        QCOMPARE(o.print(o.archive.filePath(u"checks.pdf"_s), false).first(), u"0"_s);
        QCOMPARE(o.archive.column(u"SELECT count(*) FROM \"StampeInCorso\""_s).first().toInt(), 0);
        QCOMPARE(o.prompt.pendingCount(), 0);
    }
};

ASSEGNI_TEST_MAIN(TestPrintingMarks)
#include "tst_printingmarks.moc"
