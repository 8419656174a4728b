/*
 * Checks what WriteGuard answers when the program is about to write a file: whether the path ends
 * up at the archive in use, or at a link leading out of a folder whose file names the program
 * picks. init() builds a small tree in a temporary directory and points AppState::databasePath at
 * its archive, and cleanup() takes both back, so a test may leave links behind. The table of
 * verdicts() covers symbolic links; further tests cover hard links, archives without a file, the
 * messages of mayWrite(), and two settings writers that meet a link to the archive.
 */
#include "shell/AppState.h"
#include "shell/LanguageSetting.h"
#include "shell/SettingsFile.h"
#include "shell/WriteGuard.h"
#include "support/Messages.h"
#include "support/ScriptedPrompt.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <unistd.h>

using namespace Qt::StringLiterals;
using WriteGuard::Verdict;
using Links = QList<QPair<QString, QString>>; // a link's name and its target
// Verdict is a column of the data table, and QTest carries column values by their meta type.
Q_DECLARE_METATYPE(WriteGuard::Verdict)

namespace {

// A short write counts as a failure too: true means that the file now holds just these bytes.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be read gives an empty array, so comparing it with the archive's text fails
// as well.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestWriteGuard : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString archive;

    QString at(const QString &name) const { return dir.filePath(name); }

private Q_SLOTS:
    // Runs before each test and before each row of a data table, so a link made for one row is not
    // there for the next.
    void init()
    {
        QVERIFY(dir.isValid());
        archive = at(u"archivio/Conti.mdb"_s);
        QVERIFY(QDir().mkpath(at(u"archivio"_s)));
        QVERIFY(QDir().mkpath(at(u"anteprima"_s)));
        QVERIFY(QDir().mkpath(at(u"anteprima2"_s)));
        QVERIFY(writeFile(archive, "SQLite format 3"));
        // A plain file outside both folders, for the links that must be caught leaving one.
        QVERIFY(writeFile(at(u"altrove.txt"_s), "altrove"));
        AppState::databasePath = archive;
    }
    void cleanup()
    {
        AppState::databasePath.clear();
        // The folders go before the files beside them: "cartella" links to "archivio" and is
        // listed below as a dangling link only once that folder is gone.
        for (const QString &sub : {u"archivio"_s, u"anteprima"_s, u"anteprima2"_s})
            QDir(at(sub)).removeRecursively();
        QFile::remove(at(u"altrove.txt"_s));
        // QDir::System is what lists dangling links, and with the archive deleted the links to it
        // dangle. Two rows make a link "c.pdf": were the first one left, symlink() would fail for
        // the second.
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
            QFile::remove(at(name));
    }

    // Each case lays out its links (name -> target, made in order) and asks
    // about one file, the folder named when the program names the file.
    void verdicts_data()
    {
        QTest::addColumn<Links>("links");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<Verdict>("verdict");
        // Serves as a path and as a link's target. A relative target counts from the folder that
        // holds the link, so a link inside "anteprima" needs "../" before it.
        const QString a = u"archivio/Conti.mdb"_s;
        QTest::newRow("a new file") << Links{} << u"nuovo.pdf"_s << QString() << Verdict::Allowed;
        QTest::newRow("a new file in the folder")
            << Links{} << u"anteprima/sheet-001.png"_s << u"anteprima"_s << Verdict::Allowed;
        QTest::newRow("the archive") << Links{} << a << QString() << Verdict::ArchiveInUse;
        QTest::newRow("the archive by another spelling")
            << Links{} << u"anteprima/../archivio/./Conti.mdb"_s << QString() << Verdict::ArchiveInUse;
        QTest::newRow("a link to the archive")
            << Links{{u"c.pdf"_s, a}} << u"c.pdf"_s << QString() << Verdict::ArchiveInUse;
        // Two steps, due.pdf to uno to the archive: looking at the first target alone would miss
        // it.
        QTest::newRow("a link to a link to the archive")
            << Links{{u"uno"_s, a}, {u"due.pdf"_s, u"uno"_s}} << u"due.pdf"_s << QString() << Verdict::ArchiveInUse;
        // Here the last part of the path is no link; the folder before it is.
        QTest::newRow("a link to the archive's folder, then its name")
            << Links{{u"cartella"_s, u"archivio"_s}} << u"cartella/Conti.mdb"_s << QString() << Verdict::ArchiveInUse;
        // This link leaves the folder as well, yet the expected verdict is the archive's: that one
        // comes first.
        QTest::newRow("a link to the archive in the folder")
            << Links{{u"anteprima/sheet-001.png"_s, u"../"_s + a}} << u"anteprima/sheet-001.png"_s << u"anteprima"_s
            << Verdict::ArchiveInUse;
        // With no folder named, a link may lead out. The same target from inside a named folder is
        // refused below.
        QTest::newRow("a link the user named leads anywhere")
            << Links{{u"c.pdf"_s, u"altrove.txt"_s}} << u"c.pdf"_s << QString() << Verdict::Allowed;
        // vero.png does not exist: a dangling link is allowed as long as its target would lie in
        // the folder.
        QTest::newRow("a link in the folder to a file in it")
            << Links{{u"anteprima/sheet-001.png"_s, u"vero.png"_s}} << u"anteprima/sheet-001.png"_s << u"anteprima"_s
            << Verdict::Allowed;
        QTest::newRow("a link out of the folder")
            << Links{{u"anteprima/sheet-001.png"_s, u"../altrove.txt"_s}} << u"anteprima/sheet-001.png"_s
            << u"anteprima"_s << Verdict::LinkLeaves;
        // Writing through this link would create nuovo.txt outside the folder, so a missing target
        // must not pass for a harmless one.
        QTest::newRow("a dangling link out of the folder")
            << Links{{u"anteprima/sheet-001.png"_s, u"../nuovo.txt"_s}} << u"anteprima/sheet-001.png"_s
            << u"anteprima"_s << Verdict::LinkLeaves;
        // "anteprima2" begins with "anteprima": comparing the paths as text, without the separator
        // after the folder, would take the target for one inside.
        QTest::newRow("a link to the folder's sibling of a similar name")
            << Links{{u"anteprima/sheet-001.png"_s, u"../anteprima2/x.png"_s}} << u"anteprima/sheet-001.png"_s
            << u"anteprima"_s << Verdict::LinkLeaves;
        // The two links name each other, so no file is ever reached: following them has to stop,
        // and the answer is a refusal.
        QTest::newRow("a loop of links in the folder")
            << Links{{u"anteprima/sheet-001.png"_s, u"sheet-002.png"_s},
                     {u"anteprima/sheet-002.png"_s, u"sheet-001.png"_s}}
            << u"anteprima/sheet-001.png"_s << u"anteprima"_s << Verdict::LinkLeaves;
    }
    void verdicts()
    {
        QFETCH(Links, links);
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(Verdict, verdict);
        // symlink() stores the target as written and does not ask whether it exists, which the
        // relative, dangling and looping rows rely on.
        for (const auto &[name, target] : links)
            QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at(name)).constData()), 0);
        // An empty folder is handed on empty: through at() it would become a path in the temporary
        // directory and name a folder the row did not ask for.
        QCOMPARE(WriteGuard::check(at(path), folder.isEmpty() ? QString() : at(folder)), verdict);
    }

    // A hard link has no target to follow and its path shares nothing with the archive's name;
    // what gives it away is that both names stand for one file.
    void aHardLinkToTheArchiveIsTheArchive()
    {
        const QString link = at(u"copia.pdf"_s);
        QCOMPARE(::link(QFile::encodeName(archive).constData(), QFile::encodeName(link).constData()), 0);
        QCOMPARE(WriteGuard::check(link), Verdict::ArchiveInUse);
    }

    // A server archive has no file a path could reach; no archive in use, none either.
    void noArchiveFileInUse_data()
    {
        QTest::addColumn<QString>("inUse");
        QTest::newRow("server") << u"postgresql://ufficio@localhost/archivio"_s;
        QTest::newRow("none") << QString();
    }
    void noArchiveFileInUse()
    {
        QFETCH(QString, inUse);
        AppState::databasePath = inUse;
        // The file is still on disk and is refused when in use: here databasePath alone makes the
        // difference.
        QCOMPARE(WriteGuard::check(archive), Verdict::Allowed);
    }

    void aRefusalSaysWhy()
    {
        const QString link = at(u"anteprima/sheet-001.png"_s);
        QVERIFY(QFile::link(at(u"altrove.txt"_s), link));
        ScriptedPrompt prompt;
        prompt.expectMessage((Expected::FileArchivioInUso + u" <%1>"_s).arg(archive), TitleProgram,
                             MsgIcon::Exclamation);
        QVERIFY(!WriteGuard::mayWrite(archive));
        prompt.expectMessage((Expected::FileCollegamentoFuori + u" <%1>"_s).arg(link), TitleProgram,
                             MsgIcon::Exclamation);
        QVERIFY(!WriteGuard::mayWrite(link, at(u"anteprima"_s)));
        // No message is scripted for this one, as the write may go ahead.
        QVERIFY(WriteGuard::mayWrite(at(u"nuovo.pdf"_s)));
    }

    // The settings files are written through the guard too: one that is the
    // archive (by a link) is refused and the archive stays as it was.
    void settingsNeverReplaceTheArchive()
    {
        AppState::startDirectory = at(u"anteprima"_s);
        QVERIFY(QFile::link(archive, SettingsFile::path()));
        QVERIFY(!SettingsFile::writeArchivePath(u"/srv/altro.mdb"_s));
        QCOMPARE(fileBytes(archive), QByteArray("SQLite format 3"));

        const QString settings = QSettings(u"Assegni"_s, u"Assegni"_s).fileName();
        // QFile::link() does not replace an existing file, so the name has to be free first.
        QFile::remove(settings);
        QVERIFY(QDir().mkpath(QFileInfo(settings).absolutePath()));
        QVERIFY(QFile::link(archive, settings));
        // This link is not in the temporary directory, where cleanup() looks, and a failing
        // QVERIFY leaves the function early: the guard removes it either way.
        const auto unlink = qScopeGuard([&settings] { QFile::remove(settings); });
        QVERIFY(!LanguageSetting::write(AppState::English));
        QCOMPARE(fileBytes(archive), QByteArray("SQLite format 3"));
    }
};

ASSEGNI_TEST_MAIN(TestWriteGuard)
#include "tst_writeguard.moc"
