#include "CliRun.h"

// The create command, through assegni-cli as a user runs it.
class TestCliCreate : public QObject, public CliFixture {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setUp(); }
    void init() { clearSettings(); }

    void createMakesTheThreeTables()
    {
        const QString path = archive->filePath(u"nuovo.mdb"_s);
        const Outcome o = runCli({u"create"_s, path});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.exitCode, 0);
        ArchiveConnection made(path);
        QStringList tables;
        QVERIFY(made.tableNames(tables));
        QCOMPARE(Schema::firstMissingTable(tables), QString());
    }

    // A create killed the moment the first file appears in the folder leaves
    // nothing, or a whole archive, under the name asked for.
    void aKilledCreateLeavesNoHalfArchive()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"ucciso.mdb"_s);
        QProcess cli;
        QFileSystemWatcher watcher({folder.path()});
        connect(&watcher, &QFileSystemWatcher::directoryChanged, &cli, [&cli] {
            if (cli.state() == QProcess::Running)
                cli.kill();
        });
        QEventLoop loop;
        connect(&cli, &QProcess::finished, &loop, &QEventLoop::quit);
        cli.start(QStringLiteral(ASSEGNI_CLI), {u"create"_s, path});
        QVERIFY(cli.waitForStarted());
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        QCOMPARE(cli.state(), QProcess::NotRunning);
        if (!QFile::exists(path))
            return;
        ArchiveConnection made(path);
        QStringList tables;
        QVERIFY(made.tableNames(tables));
        QCOMPARE(Schema::firstMissingTable(tables), QString());
    }

    void createRefuses_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        const QString existing = archive->filePath(u"esistente.mdb"_s);
        QTest::newRow("an existing file")
            << existing << u"Stampa assegni: Il database %1\nè già esistente! Sovrascrivere?\n"_s.arg(existing);
        const QString nowhere = archive->filePath(u"manca/nuovo.mdb"_s);
        QTest::newRow("a folder that is not there")
            << nowhere << u"Marvolt - Stampa assegni: Impossibile creare il file dell'archivio <%1>\n"_s.arg(nowhere);
    }
    void createRefuses()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        const bool existed = path.contains(u"esistente");
        if (existed) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not to be lost");
        }
        const Outcome o = runCli({u"create"_s, path});
        QCOMPARE(o.err, message);
        QCOMPARE(o.exitCode, 1);
        QFile f(path);
        QCOMPARE(f.exists(), existed);
        if (existed) {
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("not to be lost"));
        }
    }
};

ASSEGNI_TEST_MAIN(TestCliCreate)
#include "tst_clicreate.moc"
