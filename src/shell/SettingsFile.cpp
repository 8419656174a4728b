#include "shell/SettingsFile.h"

#include "shell/AppState.h"
#include "shell/WriteGuard.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace SettingsFile {

QString path()
{
    return QDir(AppState::startDirectory).filePath(QStringLiteral("Assegni.ini"));
}

namespace {

QByteArray lineOf(const QString &archivePath)
{
    QStringEncoder encode(QStringConverter::System);
    QByteArray bytes = encode(archivePath);
    bytes.append("\r\n");
    return bytes;
}

// The path a first line stands for, as start-up reads it.
QString pathOf(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    QStringDecoder decode(QStringConverter::System);
    return QString(decode(line)).trimmed();
}

} // namespace

std::optional<QString> readArchivePath()
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = file.readLine();
    if (line.isEmpty() && file.error() != QFileDevice::NoError)
        return std::nullopt;
    return pathOf(line);
}

bool canHold(const QString &archivePath)
{
    // A carriage return alone would survive the reading, but no editor shows
    // the file as one line then.
    if (archivePath.contains(u'\n') || archivePath.contains(u'\r'))
        return false;
    return pathOf(lineOf(archivePath)) == archivePath;
}

bool writeArchivePath(const QString &archivePath)
{
    if (WriteGuard::check(path()) != WriteGuard::Verdict::Allowed)
        return false;
    QSaveFile file(path());
    // A shared start folder may let the user change the file but not add one beside it.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = lineOf(archivePath);
    return file.write(bytes) == bytes.size() && file.commit();
}

} // namespace SettingsFile
