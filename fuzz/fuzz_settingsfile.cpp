// Assegni.ini as any program may have left it: reading never fails on its
// bytes, and the path read, written back and read again is the same path.
#include "FuzzSupport.h"

#include "shell/AppState.h"
#include "shell/SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    static QTemporaryDir folder;
    AppState::startDirectory = folder.path();
    {
        QFile file(SettingsFile::path());
        FUZZ_REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    const auto first = SettingsFile::readArchivePath();
    FUZZ_REQUIRE(first.has_value());
    FUZZ_REQUIRE(*first == first->trimmed());
    FUZZ_REQUIRE(!first->contains(QLatin1Char('\n')));
    FUZZ_REQUIRE(SettingsFile::writeArchivePath(*first));
    const auto again = SettingsFile::readArchivePath();
    FUZZ_REQUIRE(again.has_value() && *again == *first);
    return 0;
}
