#include "shell/WriteGuard.h"

#include "shell/AppState.h"
#include "shell/ArchiveLocation.h"
#include "shell/FileIdentity.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace WriteGuard {

namespace {

// Links are followed this many times at most, as the system does.
constexpr int LinkHops = 40;

// Where a write to `path` lands once every link is followed, the target
// itself perhaps not there yet; empty when it cannot be told (a loop of
// links, a missing folder).
QString landingOf(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; QFileInfo(current).isSymLink(); ++hop) {
        if (hop == LinkHops)
            return {};
        current = QFileInfo(current).symLinkTarget();
    }
    const QFileInfo landing(current);
    const QString folder = QFileInfo(landing.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(landing.fileName());
}

bool isInside(const QString &file, const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || file.isEmpty())
        return false;
    return file.startsWith(canonical.endsWith(u'/') ? canonical : canonical + u'/');
}

} // namespace

Verdict check(const QString &path, const QString &folder)
{
    const QString &archive = AppState::databasePath;
    if (!archive.isEmpty() && !ArchiveLocation::isServer(archive)) {
        // A link to the archive, a hard link or another spelling of its path.
        if (isSameFile(path, archive))
            return Verdict::ArchiveInUse;
        // A dangling link whose target would be made where the archive is
        // named (the archive file itself missing for the moment).
        const QString landing = landingOf(path);
        if (!landing.isEmpty() && landing == landingOf(archive))
            return Verdict::ArchiveInUse;
    }
    if (!folder.isEmpty() && QFileInfo(path).isSymLink() && !isInside(landingOf(path), folder))
        return Verdict::LinkLeaves;
    return Verdict::Allowed;
}

QString refusalText(Verdict verdict, const QString &path)
{
    switch (verdict) {
    case Verdict::Allowed: return {};
    case Verdict::ArchiveInUse: return Texts::get(Text::FileDaScrivereInUso) + u" <"_s + path + u">"_s;
    case Verdict::LinkLeaves: return Texts::get(Text::CollegamentoFuoriCartella) + u" <"_s + path + u">"_s;
    }
    return {};
}

bool mayWrite(const QString &path, const QString &folder)
{
    const Verdict verdict = check(path, folder);
    if (verdict == Verdict::Allowed)
        return true;
    showMessage(refusalText(verdict, path), MsgTitle::Program, MsgIcon::Exclamation);
    return false;
}

void showPdfNotWritten(const QString &path)
{
    showMessage(Texts::get(Text::PdfNonScritto) + u" <"_s + path + u">"_s, MsgTitle::Main, MsgIcon::Exclamation);
}

} // namespace WriteGuard
