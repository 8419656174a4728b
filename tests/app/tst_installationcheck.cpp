#include "app/ui/GuiPrompt.h"
#include "app/ui/InstallationCheck.h"
#include "app/ui/frmAssegni.h"
#include "shell/AppState.h"
#include "shell/LanguageSetting.h"
#include "shell/ProgramIdentity.h"
#include "shell/Texts.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

struct Outcome {
    int exitCode = -1;
    QStringList lines;
};

// The check on a new main window, with the windows' own prompt for its help.
Outcome runCheck()
{
    GuiPrompt gui;
    // Built by hand: the check runs on the windows' own prompt, not a scripted one.
    frmAssegni window;
    gui.setParentWindow(&window);
    QString text;
    QTextStream out(&text);
    Outcome o;
    o.exitCode = InstallationCheck::run(window, gui, out);
    o.lines = text.split(u'\n', Qt::SkipEmptyParts);
    return o;
}

QStringList failures(const Outcome &o)
{
    return o.lines.filter(QRegularExpression(u"^FAIL "_s));
}

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// The built program, on a display that cannot be had unless it is told
// otherwise: a window system touched at all ends it.
Run runProgram(const QStringList &args, const QString &platform = u"xcb"_s)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, platform);
    env.insert(u"XDG_CONFIG_HOME"_s, QDir::currentPath());
    env.insert(u"XDG_RUNTIME_DIR"_s, QDir::currentPath());
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ASSEGNI_PROGRAM), args);
    Run r;
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = program.exitCode();
    r.out = QString::fromUtf8(program.readAllStandardOutput());
    r.err = QString::fromUtf8(program.readAllStandardError());
    return r;
}

} // namespace

class TestInstallationCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // As the program's main does.
    void initTestCase()
    {
        ProgramIdentity::apply();
        ProgramIdentity::joinDesktop();
    }

    void init()
    {
        QSettings().clear();
        AppState::linguaCorrente = AppState::Italian;
        AppState::databasePath.clear();
    }

    // Whatever the start folder holds, the check answers every message itself
    // and ends; an office's archive, or none, is no failure of the
    // installation.
    void answersForItselfOnAFreshAccount_data()
    {
        QTest::addColumn<QByteArray>("ini"); // "-": no Assegni.ini; "{A}": the archive's path
        QTest::addColumn<bool>("usable");
        QTest::newRow("no Assegni.ini") << QByteArray("-") << false;
        QTest::newRow("Assegni.ini names a file that is gone") << QByteArray("{A}.gone\r\n") << false;
        QTest::newRow("a usable archive") << QByteArray("{A}\r\n") << true;
    }
    void answersForItselfOnAFreshAccount()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, usable);
        TempArchive archive;
        if (ini == "-")
            QFile::remove(archive.filePath(u"Assegni.ini"_s));
        else
            archive.writeIni(ini.replace("{A}", archive.path().toUtf8()));

        const Outcome o = runCheck();
        QVERIFY2(failures(o).isEmpty(), qPrintable(o.lines.join(u'\n')));
        QCOMPARE(o.exitCode, 0);
        // No language dialog, and nothing chosen for the user.
        QVERIFY(o.lines.contains(u"language it (none chosen yet)"_s));
        QVERIFY(!LanguageSetting::read());
        QVERIFY(o.lines.contains(u"help-shown yes"_s));
        QVERIFY(o.lines.contains(u"buttons Sì No"_s));
        const QStringList messages = o.lines.filter(QRegularExpression(u"^message "_s));
        if (usable) {
            QVERIFY(o.lines.contains(u"archive "_s + archive.path()));
            QCOMPARE(messages, QStringList());
        } else {
            QVERIFY(!messages.isEmpty());
            if (ini == "-")
                QCOMPARE(messages, QStringList{u"message "_s + Texts::get(Text::StampaAssegni) + u": "_s +
                                               Texts::get(Text::DatabaseNonImpostato)});
        }
    }

    void usesTheStoredLanguage()
    {
        TempArchive archive;
        QVERIFY(LanguageSetting::write(AppState::Spanish));
        const Outcome o = runCheck();
        QCOMPARE(o.exitCode, 0);
        QVERIFY(o.lines.contains(u"language es"_s));
        QVERIFY(o.lines.contains(u"buttons Sí No"_s));
        QVERIFY2(o.lines.filter(u"help "_s).value(0).endsWith(u"/help/marvo_es.html"_s),
                 qPrintable(o.lines.join(u'\n')));
    }

    // The report templates of the language in use, the list's and the
    // register's, are looked for where the program reads them.
    void findsTheReportTemplatesOfTheLanguage_data()
    {
        QTest::addColumn<qint16>("language");
        QTest::addColumn<QString>("listTemplate");
        QTest::addColumn<QString>("registerTemplate");
        QTest::newRow("Italian") << qint16(AppState::Italian) << u"ElAsse.html"_s << u"Registro.html"_s;
        QTest::newRow("English") << qint16(AppState::English) << u"ElAsseEN.html"_s << u"RegistroEN.html"_s;
        QTest::newRow("Spanish") << qint16(AppState::Spanish) << u"ElAsseES.html"_s << u"RegistroES.html"_s;
    }
    void findsTheReportTemplatesOfTheLanguage()
    {
        QFETCH(qint16, language);
        QFETCH(QString, listTemplate);
        QFETCH(QString, registerTemplate);
        TempArchive archive;
        QVERIFY(LanguageSetting::write(language));
        const Outcome o = runCheck();
        QVERIFY2(failures(o).isEmpty(), qPrintable(o.lines.join(u'\n')));
        const auto line = [&o](const QString &name) { return o.lines.filter(QRegularExpression(u'^' + name + u' ')); };
        const QStringList list = line(u"report-template"_s);
        const QStringList checks = line(u"register-template"_s);
        QCOMPARE(list.size(), 1);
        QCOMPARE(checks.size(), 1);
        QVERIFY2(list[0].endsWith(u"/reports/"_s + listTemplate), qPrintable(list[0]));
        QVERIFY2(checks[0].endsWith(u"/reports/"_s + registerTemplate), qPrintable(checks[0]));
        QVERIFY(QFileInfo(checks[0].section(u' ', 1)).isFile());
    }

    // A window that waits for a user is closed and named, and the check fails.
    void aModalWindowFailsTheCheck()
    {
        TempArchive archive;
        bool closed = false;
        QTimer::singleShot(0, [&closed] {
            QDialog straggler;
            straggler.setObjectName(u"frmStraggler"_s);
            straggler.exec();
            closed = true;
        });
        const Outcome o = runCheck();
        QVERIFY(closed);
        QCOMPARE(o.exitCode, 1);
        QCOMPARE(failures(o), QStringList{u"FAIL modal-window frmStraggler: it waits for a user"_s});
    }

    // Docks and task bars join window and menu entry by the desktop entry's
    // name and its StartupWMClass, the class of the program's windows.
    void theDesktopEntryNamesTheWindows()
    {
        QSettings entry(QStringLiteral(ASSEGNI_DESKTOP_ENTRY), QSettings::IniFormat);
        QCOMPARE(entry.value(u"Desktop Entry/StartupWMClass"_s).toString(), QCoreApplication::applicationName());
        QCOMPARE(entry.value(u"Desktop Entry/Icon"_s).toString(), QLatin1StringView(ProgramIdentity::IconName));
        QCOMPARE(QGuiApplication::desktopFileName() + u".desktop"_s,
                 QFileInfo(QStringLiteral(ASSEGNI_DESKTOP_ENTRY)).fileName());
        // The icon of every window, in the sizes the build installs.
        const QIcon icon = QGuiApplication::windowIcon();
        QVERIFY(!icon.isNull());
        for (const int size : {16, 48, 256})
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)) || icon.name() == u"assegni"_s,
                     qPrintable(QString::number(size)));
    }

    // --help and --version print and end before any window system is touched.
    void optionsAnsweredWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("--version") << QStringList{u"--version"_s} << u"assegni "_s + ProgramIdentity::version();
        QTest::newRow("--help") << QStringList{u"--help"_s} << u"Uso:"_s;
        QTest::newRow("-h") << QStringList{u"-h"_s} << u"Uso:"_s;
        QTest::newRow("--help after another option")
            << QStringList{u"--check-installation"_s, u"--help"_s} << u"Uso:"_s;
    }
    void optionsAnsweredWithoutADisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, firstLine);
        QTemporaryDir home;
        QDir::setCurrent(home.path());
        const Run r = runProgram(args);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.section(u'\n', 0, 0), firstLine);
        if (firstLine == u"Uso:") {
            for (const QString &option : {u"--check-installation"_s, u"--version"_s, u"--help"_s})
                QVERIFY2(r.out.contains(u"\n  assegni "_s + option + u' '), qPrintable(option));
        }
    }

    // An option the program does not know: the usage on standard error, 2.
    void unknownOptionIsBadUsage()
    {
        QTemporaryDir home;
        QDir::setCurrent(home.path());
        const Run r = runProgram({u"--archive"_s, u"x.mdb"_s}, u"offscreen"_s);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QString());
        QCOMPARE(r.err.section(u'\n', 0, 0), u"Uso:"_s);
    }
};

ASSEGNI_TEST_MAIN(TestInstallationCheck)
#include "tst_installationcheck.moc"
