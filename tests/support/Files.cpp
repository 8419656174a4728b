/*
 * Reads, writes and lists files through Qt; an unreadable file and an empty one read alike, and a
 * failed check in writeFile leaves only writeFile, not its caller.
 */
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QTest>

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
