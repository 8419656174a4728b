#pragma once

#include "archive/ArchiveConnection.h"
#include "shell/StoreResult.h"

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <optional>

// The imports an archive has kept checks of, in a table of its own made with
// the first one: the file's name, its size and a SHA-256 of its bytes, the
// list, how many checks it kept, and when. The same bytes into the same list again
// are then recognised, whatever the file is called now.
namespace ImportMemory {

inline const QString Table = QStringLiteral("FileImportati");
// The longest file name kept; a longer one is kept cut to it.
constexpr int NameLength = 255;

// What identifies a file's bytes.
struct Fingerprint {
    QString fileName; // without its folder
    qint64 size = 0;
    QByteArray sha256; // 64 lowercase hexadecimal digits
    bool operator==(const Fingerprint &) const = default;
};

// The fingerprint of a file's bytes now; empty optional when it cannot be
// read through, or (by its path) is no regular file. The device is read from
// its start and left at its end.
std::optional<Fingerprint> fingerprintOf(QIODevice &device, const QString &path);
std::optional<Fingerprint> fingerprintOf(const QString &path);

// An import remembered.
struct Remembered {
    QString fileName;
    qint32 list = 0;
    int rows = 0;
    QDateTime importedAt; // UTC
};

// The latest import of the same bytes into the list; not found when there is
// none (or no table yet).
StoreResult<Remembered> lastImport(ArchiveConnection &archive, const Fingerprint &file, qint32 list);

// Remembers an import, inside the transaction that writes its checks, so that
// an import is remembered exactly when its checks are kept. The table is made
// when it is missing.
StoreOutcome remember(ArchiveConnection &archive, const Fingerprint &file, qint32 list, int rows, const QDateTime &at);

// The statement that creates the table.
QString createStatement(ArchiveConnection::Kind kind);

} // namespace ImportMemory
