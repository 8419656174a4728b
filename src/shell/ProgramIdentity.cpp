/*
 * Composes the version text and the window icon, and gives them to Qt's application object along
 * with the program's names.
 */
#include "shell/ProgramIdentity.h"

#include "shell/DataFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace ProgramIdentity {

QString version()
{
    // The minor number is padded to two digits: major 1 and minor 5 give "1.05".
    return QString::number(ASSEGNI_VERSION_MAJOR) + QLatin1Char('.') +
           QStringLiteral("%1").arg(ASSEGNI_VERSION_MINOR, 2, 10, QLatin1Char('0'));
}

void apply()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Assegni"));
    QCoreApplication::setApplicationName(QStringLiteral("Assegni"));
    QCoreApplication::setApplicationVersion(version());
}

QIcon windowIcon()
{
    QIcon installed;
    const QString data = DataFiles::folder();
    if (!data.isEmpty()) {
        const QString icons = QDir::cleanPath(data + QStringLiteral("/../icons/hicolor"));
        for (const int size : {16, 32, 48, 64, 128, 256}) {
            // One arg(size) fills both places of %2, so 16 gives "16x16".
            const QString file =
                QStringLiteral("%1/%2x%2/apps/%3.png").arg(icons).arg(size).arg(QLatin1StringView(IconName));
            if (QFileInfo(file).isFile())
                installed.addFile(file, QSize(size, size));
        }
    }
    // The theme's icon comes first; the installed files serve only as the fallback, which stays
    // null when none was found.
    return QIcon::fromTheme(QLatin1StringView(IconName), installed);
}

void joinDesktop()
{
    QGuiApplication::setDesktopFileName(QLatin1StringView(DesktopEntry));
    QGuiApplication::setWindowIcon(windowIcon());
}

} // namespace ProgramIdentity
