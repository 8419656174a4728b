#pragma once

#include <QString>
#include <QtGlobal>

// Program-wide state: set up at start-up, read by every window.
struct AppState {
    // Language bases of the text table.
    static constexpr qint16 Italian = 0;
    static constexpr qint16 English = 1000;
    static constexpr qint16 Spanish = 4000;

    // Major times 100 plus minor: 123 is 1.23 (the release of debian/changelog).
    static constexpr qint16 VersionNumber = ASSEGNI_VERSION_MAJOR * 100 + ASSEGNI_VERSION_MINOR;

    static qint16 linguaCorrente;  // current language base
    static QString databasePath;   // archive in use; empty when none is usable
    static QString startDirectory; // current directory at start-up, where Assegni.ini lives
    // False while the archive in use was found without its three tables: its
    // path is kept, but the main window's own queries do not read it.
    static bool archiveConnected;

    static bool isLanguageBase(int value) { return value == Italian || value == English || value == Spanish; }
};
