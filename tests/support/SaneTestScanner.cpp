#include "support/SaneTestScanner.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <dlfcn.h>
#include <sane/sane.h>

namespace {

// The test backend leaks the buffer of its reader thread when the scan is
// closed while that thread is still on its way out. The backend is unloaded
// at sane_exit, after which LeakSanitizer cannot name it and so cannot leave
// its leak out: kept loaded, the leak is named and the suppression holds.
void keepTheTestBackendLoaded()
{
    Dl_info library{};
    if (!dladdr(reinterpret_cast<void *>(&sane_init), &library) || !library.dli_fname)
        return;
    QString path = QString::fromLocal8Bit(library.dli_fname);
    path = path.left(path.lastIndexOf(u'/') + 1) + QStringLiteral("sane/libsane-test.so.1");
    // Never closed: the point is that it stays.
    (void)dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NODELETE);
}

} // namespace

SaneTestScanner::SaneTestScanner(const QStringList &settings, bool attached)
{
    hadBefore_ = qEnvironmentVariableIsSet("SANE_CONFIG_DIR");
    before_ = qgetenv("SANE_CONFIG_DIR");
    QFile backends(folder_.filePath(QStringLiteral("dll.conf")));
    QFile test(folder_.filePath(QStringLiteral("test.conf")));
    ok_ = folder_.isValid() && backends.open(QIODevice::WriteOnly) && test.open(QIODevice::WriteOnly);
    if (!ok_)
        return;
    if (attached)
        backends.write("test\n");
    // One scanner unless the settings say otherwise; a later line wins.
    test.write("number_of_devices 1\n");
    for (const QString &line : settings)
        test.write(line.toUtf8() + '\n');
    ok_ = backends.error() == QFileDevice::NoError && test.error() == QFileDevice::NoError;
    // Only this folder: no scanner of the machine's own is looked for.
    qputenv("SANE_CONFIG_DIR", folder_.path().toUtf8());
}

SaneTestScanner::~SaneTestScanner()
{
    if (hadBefore_)
        qputenv("SANE_CONFIG_DIR", before_);
    else
        qunsetenv("SANE_CONFIG_DIR");
}

bool SaneTestScanner::inProcessOfItsOwn()
{
    if (qEnvironmentVariableIsSet("ASSEGNI_SANE_ALONE")) {
        keepTheTestBackendLoaded();
        return true;
    }
    QString testCase = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        testCase += u':' + QString::fromLatin1(QTest::currentDataTag());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASSEGNI_SANE_ALONE"), QStringLiteral("1"));
    // A case that crashes says so at once: no debugger is started for a stack
    // that would hold the parent past its wait.
    environment.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
    // SANE, closing its backends at the end of a scan, can wait forever on
    // the loader's lock when the test backend's reader thread was cancelled
    // on its way out (about one scan in several hundred, on a loaded
    // machine): a case that hangs so is run once more. Anything else it
    // does wrong fails it the first time.
    for (int attempt = 1;; ++attempt) {
        QProcess alone;
        alone.setProcessEnvironment(environment);
        alone.setProcessChannelMode(QProcess::MergedChannels);
        alone.start(QCoreApplication::applicationFilePath(), {testCase});
        if (!alone.waitForFinished(30000)) {
            alone.kill();
            alone.waitForFinished();
            if (attempt < 2) {
                qWarning("%s hung; run once more", qPrintable(testCase));
                continue;
            }
            QTest::qFail(qPrintable(QStringLiteral("hung twice: ") + QString::fromUtf8(alone.readAll())), __FILE__,
                         __LINE__);
            break;
        }
        if (alone.exitStatus() != QProcess::NormalExit || alone.exitCode() != 0)
            QTest::qFail(qPrintable(QString::fromUtf8(alone.readAll())), __FILE__, __LINE__);
        break;
    }
    return false;
}
