#include "shell/SettingsFile.h"

#include "shell/AppState.h"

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

std::optional<QString> readArchivePath()
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray line = file.readLine();
    if (line.isEmpty() && file.error() != QFileDevice::NoError)
        return std::nullopt;
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    QStringDecoder decode(QStringConverter::System);
    return QString(decode(line)).trimmed();
}

bool writeArchivePath(const QString &archivePath)
{
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QStringEncoder encode(QStringConverter::System);
    QByteArray bytes = encode(archivePath);
    bytes.append("\r\n");
    return file.write(bytes) == bytes.size() && file.commit();
}

} // namespace SettingsFile
