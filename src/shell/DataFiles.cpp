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
#ifdef ASSEGNI_BUILD_DIR
    // Executables of the build tree (the program, its tests and tools) use the
    // build's copy; an installed program never looks there, so a file that is
    // not installed cannot be found by accident.
    const QString buildTree = QStringLiteral(ASSEGNI_BUILD_DIR);
    if (programFolder == buildTree || programFolder.startsWith(buildTree + QLatin1Char('/')))
        return buildTree + QStringLiteral("/share/assegni");
#endif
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
