/*
 * Tests the settings file that keeps the path of the archive, through SettingsFile and the start
 * folder held in AppState. One test goes through paths and checks that those the file says it can
 * hold come back unchanged after a write and a read. The other takes away the right to add files
 * to the folder and checks that the existing file is still updated. Both work in a temporary
 * folder that init makes the start folder before each test.
 */
#include "shell/AppState.h"
#include "shell/SettingsFile.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty array, so a comparison with expected bytes fails by
// itself.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs `act` as an ordinary user when the tests run as root, whom no folder
// permission stops.
template <typename F> void asOrdinaryUser(F act)
{
    const bool root = geteuid() == 0;
    constexpr uid_t Nobody = 65534;
    constexpr gid_t NoGroup = 65534;
    // The group first: root's group would otherwise keep root's group rights.
    if (root && (setegid(NoGroup) != 0 || seteuid(Nobody) != 0))
        QFAIL("cannot take an ordinary user's rights");
    // The lowered rights apply to the whole process, so only the operation under test belongs in
    // here. If they could not be taken, QFAIL has already returned and this is not run.
    act();
    // The user comes back first, since setting the group needs root's rights again. A failure ends
    // the program, or later tests would run with the wrong rights.
    if (root && (seteuid(0) != 0 || setegid(0) != 0))
        qFatal("cannot take root's rights back");
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(start.isValid());
        AppState::startDirectory = start.path();
    }

    void whatTheFileCanHold_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("held");
        QTest::newRow("plain") << QStringLiteral("/srv/archivi/Conti 2026.mdb") << true;
        QTest::newRow("accents") << QStringLiteral("/srv/archivi/Città.mdb") << true;
        // The path is stored as a line ended by CR LF, so a break inside it would cut it in two.
        QTest::newRow("line break") << QStringLiteral("/srv/due\nrighe.mdb") << false;
        QTest::newRow("carriage return") << QStringLiteral("/srv/ritorno\rcarrello.mdb") << false;
        QTest::newRow("line break at the end") << QStringLiteral("/srv/conti.mdb\n") << false;
        QTest::newRow("blank at the end") << QStringLiteral("/srv/conti.mdb ") << false;
        QTest::newRow("tab at the start") << QStringLiteral("\t/srv/conti.mdb") << false;
    }
    void whatTheFileCanHold()
    {
        QFETCH(QString, path);
        QFETCH(bool, held);
        QCOMPARE(SettingsFile::canHold(path), held);
        // What it can hold, it gives back.
        if (held) {
            QVERIFY(SettingsFile::writeArchivePath(path));
            QCOMPARE(SettingsFile::readArchivePath(), path);
        }
    }

    // A start folder where the user may change Assegni.ini but add no file
    // beside it: the file is rewritten in place.
    void aWritableFileInAReadOnlyFolderIsRewritten()
    {
        QVERIFY(QFile::setPermissions(start.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
        {
            QFile ini(SettingsFile::path());
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("/srv/vecchio.mdb\r\n");
        }
        const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther;
        QVERIFY(QFile::setPermissions(SettingsFile::path(), everyone));
        // The folder loses its write right but keeps the execute right, without which the file
        // inside could not be reached at all.
        const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(start.path(), readOnly));
        bool written = false;
        asOrdinaryUser([&] { written = SettingsFile::writeArchivePath(QStringLiteral("/srv/nuovo.mdb")); });
        // Put back before the checks, because a failing QVERIFY returns at once and the temporary
        // folder could then not be emptied.
        QVERIFY(QFile::setPermissions(start.path(), readOnly | QFile::WriteOwner));
        QVERIFY(written);
        // The new path is two characters shorter than the old one, 14 against 16, so leftover
        // bytes from a rewrite in place would show here.
        QCOMPARE(fileBytes(SettingsFile::path()), QByteArray("/srv/nuovo.mdb\r\n"));
        QCOMPARE(QDir(start.path()).entryList(QDir::Files), QStringList{QStringLiteral("Assegni.ini")});
    }

private:
    QTemporaryDir start;
};

ASSEGNI_TEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
