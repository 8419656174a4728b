#include "archive/ArchiveSetup.h"

#include "archive/ArchiveConnection.h"
#include "archive/Schema.h"
#include "shell/AppState.h"
#include "shell/ArchiveLocation.h"
#include "shell/Prompt.h"
#include "shell/SettingsFile.h"
#include "shell/Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>

namespace {

// A file dialog may move the current directory; relative names elsewhere (the
// report files) rely on it being the start directory, whatever the outcome.
class BackToStartDirectory {
public:
    BackToStartDirectory() = default;
    ~BackToStartDirectory() { QDir::setCurrent(AppState::startDirectory); }
    BackToStartDirectory(const BackToStartDirectory &) = delete;
    BackToStartDirectory &operator=(const BackToStartDirectory &) = delete;
};

FileRequest archiveDialog(Text titleText, const QString &fileName)
{
    return {Texts::get(titleText), Texts::get(Text::FiltroArchivio), 0, fileName};
}

QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The archive in use is refused in any letter case, and under any other
// spelling of the same file (a link, a "./" in the path).
bool isArchiveInUse(const QString &path)
{
    const QString inUse = AppState::databasePath;
    if (inUse.isEmpty())
        return false;
    if (Archive::sameText(absoluteClean(path), absoluteClean(inUse)))
        return true;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(inUse).canonicalFilePath();
}

// A path that Assegni.ini would give back as another path is refused before
// anything is made or asked.
bool settingsFileCanHold(const QString &path)
{
    if (SettingsFile::canHold(path))
        return true;
    showMessage(Texts::get(Text::PercorsoNonConservabile) + QStringLiteral(" <") + path + u'>', MsgTitle::Program,
                MsgIcon::Critical);
    return false;
}

void showOpenFailure(const QString &path)
{
    showMessage(Texts::get(Text::ErroreAperturaDatabase) + u'<' + path + u'>' + Texts::get(Text::ControllareBlocco),
                MsgTitle::Main, MsgIcon::Critical);
}

// The three tables, in their order; the first one the archive refuses ends the run,
// so that no further table is offered for replacement.
bool createTables(ArchiveConnection &archive)
{
    return CreateLayoutTable(archive) && CreateListTable(archive) && CreateEntryTable(archive);
}

void showTablesFailure(const QString &path)
{
    showMessage(Texts::get(Text::ErroreAccessoDati) + QStringLiteral(" <") + path + u'>', MsgTitle::Main,
                MsgIcon::Critical);
}

// Makes `path` the archive in use once Assegni.ini names it; when the file
// cannot be written the archive in use stays the one the file still names.
bool makeArchiveInUse(const QString &path)
{
    if (!SettingsFile::writeArchivePath(path)) {
        showMessage(Texts::get(Text::ImpossibileScrivereDisco), MsgTitle::Main, MsgIcon::Critical);
        return false;
    }
    AppState::databasePath = path;
    AppState::archiveConnected = true;
    return true;
}

// Overwriting an existing file: the user confirms, then its three tables are
// made again, each replaced only if the user agrees; its other tables stay.
bool setUpExistingFile(const QString &path)
{
    if (isArchiveInUse(path)) {
        showMessage(Texts::get(Text::NonSovrascrivereDatabaseInUso), MsgTitle::Program, MsgIcon::Critical);
        return false;
    }
    const QString question =
        Texts::get(Text::IlDatabase) + u' ' + path + u'\n' + Texts::get(Text::GiaEsistenteSovrascrivere);
    if (showMessage(question, MsgTitle::Program, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo) != MsgAnswer::Yes)
        return false;
    // A file with nothing in it holds nothing of the user's: it becomes a new archive.
    if (QFileInfo(path).size() == 0)
        return ArchiveSetup::makeArchiveFile(path);
    ArchiveConnection archive(path);
    if (!archive.isOpen()) {
        showOpenFailure(path);
        return false;
    }
    if (!createTables(archive)) {
        showTablesFailure(path);
        return false;
    }
    return true;
}

// A name beside `path` that no file has, for building the archive before it
// is moved into place. Hidden, so a file left by a killed run is not offered
// as an archive.
QString temporaryNameBeside(const QString &path)
{
    const QFileInfo target(path);
    const QString plain = target.dir().filePath(u'.' + target.fileName() + QStringLiteral(".tmp"));
    if (!QFileInfo::exists(plain))
        return plain;
    // Taken by a run that was killed or is under way: a random name is free on
    // the first try in practice.
    for (;;) {
        const QString name =
            QStringLiteral(".%1.%2.tmp").arg(target.fileName()).arg(QRandomGenerator::global()->generate64(), 0, 36);
        const QString candidate = target.dir().filePath(name);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace

namespace ArchiveSetup {

std::optional<QString> withArchiveExtension(const QString &chosen)
{
    if (chosen.isEmpty() || chosen == QStringLiteral("*.mdb"))
        return std::nullopt;
    // The other kinds of file the dialog offers keep their own extension.
    for (const char *extension : {".mdb", ".MDB", ".db", ".sqlite"})
        if (chosen.endsWith(QLatin1String(extension)))
            return chosen;
    QString path = chosen;
    for (int dots = 0; dots < 4 && path.endsWith(u'.'); ++dots)
        path.chop(1);
    return path + QStringLiteral(".mdb");
}

bool createArchive(QString &dialogFileName)
{
    const BackToStartDirectory backToStart;
    const std::optional<QString> chosen =
        prompt().saveFile(archiveDialog(Text::CreazioneNuovoDatabase, dialogFileName));
    if (!chosen)
        return false;
    dialogFileName = *chosen;
    const std::optional<QString> path = withArchiveExtension(*chosen);
    if (!path || !settingsFileCanHold(*path))
        return false;

    BusyPointer busy;
    const bool ready = QFileInfo::exists(*path) ? setUpExistingFile(*path) : makeArchiveFile(*path);
    return ready && makeArchiveInUse(*path);
}

InUse openArchiveInUse(const QString &path)
{
    AppState::databasePath = path;
    AppState::archiveConnected = false;
    QStringList tables;
    {
        ArchiveConnection archive(path);
        if (!archive.isOpen() || !archive.tableNames(tables)) {
            showMessage(Texts::get(Text::ErroreAperturaDatabase) + QStringLiteral(" <") + ArchiveLocation::shown(path) +
                            QStringLiteral("> ") + Texts::get(Text::ControllareBlocco),
                        MsgTitle::Main, MsgIcon::Exclamation);
            AppState::databasePath.clear();
            return InUse::CannotOpen;
        }
    }
    if (!Schema::firstMissingTable(tables).isEmpty()) {
        showMessage(Texts::get(Text::DatabaseSenzaArchivi), MsgTitle::Program, MsgIcon::Exclamation);
        return InUse::TablesMissing;
    }
    AppState::archiveConnected = true;
    return InUse::Usable;
}

bool makeArchiveFile(const QString &path)
{
    const auto fail = [](const QString &message) {
        showMessage(message, MsgTitle::Main, MsgIcon::Critical);
        return false;
    };
    const QString building = temporaryNameBeside(path);
    bool tablesMade = false;
    {
        ArchiveConnection archive(building, ArchiveConnection::Mode::Create);
        if (!archive.isOpen()) {
            QFile::remove(building);
            return fail(Texts::get(Text::ImpossibileCreareFileArchivio) + QStringLiteral(" <") + path + u'>');
        }
        tablesMade = createTables(archive);
    }
    if (!tablesMade) {
        QFile::remove(building);
        return fail(Texts::get(Text::ErroreAccessoDati) + QStringLiteral(" <") + path + u'>');
    }
    // Only the zero-byte file the user agreed to overwrite is replaced, in one
    // step; a file that appeared meanwhile under a new name is left alone.
    const bool moved = QFileInfo::exists(path) ? std::rename(QFile::encodeName(building).constData(),
                                                             QFile::encodeName(path).constData()) == 0
                                               : QFile::rename(building, path);
    if (!moved) {
        QFile::remove(building);
        return fail(Texts::get(Text::ImpossibileCreareFileArchivio) + QStringLiteral(" <") + path + u'>');
    }
    return true;
}

bool linkArchive(QString &dialogFileName)
{
    const BackToStartDirectory backToStart;
    const std::optional<QString> chosen = prompt().openFile(archiveDialog(Text::SelezioneDatabaseEsistente, QString()));
    if (!chosen || chosen->isEmpty())
        return false;
    dialogFileName = *chosen;
    const QString &path = *chosen;
    if (!settingsFileCanHold(path))
        return false;

    QStringList tables;
    {
        ArchiveConnection archive(path);
        if (!archive.tableNames(tables)) {
            showOpenFailure(path);
            return false;
        }
    }
    const QString missing = Schema::firstMissingTable(tables);
    if (!missing.isEmpty()) {
        showMessage(Texts::get(Text::DatabaseSenzaTabella) + QStringLiteral(" '") + missing + QStringLiteral("'.\n") +
                        Texts::get(Text::ImpossibileSelezionareDatabase) + QStringLiteral(" (") + path +
                        QStringLiteral(")."),
                    MsgTitle::Program, MsgIcon::Critical);
        return false;
    }
    return makeArchiveInUse(path);
}

ServerTables makeServerTables(const QString &location)
{
    const QString shown = ArchiveLocation::shown(location);
    const auto fail = [&](const QString &message) {
        showMessage(message, MsgTitle::Main, MsgIcon::Critical);
        return ServerTables::Failed;
    };
    ArchiveConnection archive(location);
    if (!archive.isOpen())
        return fail(Texts::get(Text::ErroreAperturaDatabase) + u'<' + shown + u'>' +
                    Texts::get(Text::ControllareBlocco));
    bool kept = false;
    // The three in the create command's order; the first one refused ends the run.
    for (const QString &table : {Archive::LayoutTable, Archive::ListTable, Archive::EntryTable}) {
        switch (Schema::makeTable(archive, table)) {
        case Schema::TableMade::Made: break;
        case Schema::TableMade::Kept: kept = true; break;
        case Schema::TableMade::Failed:
            return fail(Texts::get(Text::ErroreAccessoDati) + QStringLiteral(" <") + shown + u'>');
        }
    }
    return kept ? ServerTables::SomeKept : ServerTables::Made;
}

bool linkServer(const QString &location)
{
    const QString shown = ArchiveLocation::shown(location);
    if (!settingsFileCanHold(shown))
        return false;
    const std::optional<ArchiveLocation::ServerAddress> address = ArchiveLocation::parseServer(location);
    if (!address || !address->connectionString()) {
        showOpenFailure(shown);
        return false;
    }
    // A password typed into the URI serves this session; it is never stored.
    if (address->password)
        Archive::rememberPassword(shown, *address->password);
    QStringList tables;
    {
        BusyPointer busy;
        ArchiveConnection archive(shown);
        if (!archive.tableNames(tables)) {
            showOpenFailure(shown);
            return false;
        }
    }
    if (!Schema::firstMissingTable(tables).isEmpty()) {
        if (showMessage(Texts::get(Text::TabelleServerMancanti) + QStringLiteral(" (") + shown + QStringLiteral(")"),
                        MsgTitle::Program, MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes)
            return false;
        BusyPointer busy;
        if (makeServerTables(shown) == ServerTables::Failed)
            return false;
    }
    return makeArchiveInUse(shown);
}

} // namespace ArchiveSetup
