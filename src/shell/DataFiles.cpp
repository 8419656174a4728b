#include "shell/DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace DataFiles {

QString folder()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/../share/assegni"));
    if (QFileInfo(installed).isDir())
        return installed;
    // Executables of the build tree (the program, its tests and tools) use the
    // build's copy, at the top of the tree that the build marks as its own. An
    // installed program finds no such mark above it, so a file that is not
    // installed cannot be found by accident.
    for (QDir up(programFolder); !up.isRoot();) {
        if (QFileInfo(up.filePath(QStringLiteral("assegni-build-tree"))).isFile())
            return up.filePath(QStringLiteral("share/assegni"));
        if (!up.cdUp())
            break;
    }
    return QString();
}

QString find(const QString &relativePath)
{
    const QString base = folder();
    if (base.isEmpty())
        return QString();
    const QString path = base + QLatin1Char('/') + relativePath;
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace DataFiles
