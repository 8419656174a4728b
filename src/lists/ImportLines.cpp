// The state of an open import file and the detection of its encoding.
#include "lists/ImportLines.h"

#include <QFile>
#include <sys/stat.h>

namespace ImportLines {

std::optional<FileState> stateOf(const QIODevice &device)
{
    // The cast gives null for a device that is not a QFile, and a handle below zero means no open
    // descriptor to ask. fstat looks at that descriptor, not at the path, so a file replaced under
    // the same name still gives the state of the one being read.
    const auto *file = qobject_cast<const QFile *>(&device);
    struct stat st {};
    if (!file || file->handle() < 0 || ::fstat(file->handle(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileState{st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

Detected detectEncoding(QIODevice &file, std::optional<FileState> start)
{
    LineReader lines(file, start);
    bool first = true;
    bool utf8 = true;
    int read = 0;
    ImportFormat::LineDecoder decoder(ImportFormat::Encoding::Utf8);
    // Stops at the first line that is no UTF-8.
    while (const std::optional<QByteArray> line = lines.next()) {
        ++read;
        QByteArrayView bytes(*line);
        if (first && bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
        first = false;
        if (!decoder.isValid(bytes)) {
            utf8 = false;
            break;
        }
    }
    if (lines.failed() && !lines.tooLong())
        return Detected{std::nullopt, read + 1};
    // A LineReader made next on this device reads from its current position.
    if (!file.seek(0))
        return {};
    return Detected{utf8 ? ImportFormat::Encoding::Utf8 : ImportFormat::Encoding::Windows1252};
}

} // namespace ImportLines
