#include "support/SaneTestScanner.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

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
    if (qEnvironmentVariableIsSet("ASSEGNI_SANE_ALONE"))
        return true;
    QString testCase = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        testCase += u':' + QString::fromLatin1(QTest::currentDataTag());
    QProcess alone;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASSEGNI_SANE_ALONE"), QStringLiteral("1"));
    alone.setProcessEnvironment(environment);
    alone.setProcessChannelMode(QProcess::MergedChannels);
    alone.start(QCoreApplication::applicationFilePath(), {testCase});
    const bool ran = alone.waitForFinished(60000) && alone.exitStatus() == QProcess::NormalExit;
    if (!ran || alone.exitCode() != 0)
        QTest::qFail(qPrintable(QString::fromUtf8(alone.readAll())), __FILE__, __LINE__);
    return false;
}
