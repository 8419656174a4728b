#include "lists/ImportRun.h"

#include "archive/ArchiveConnection.h"
#include "lists/EntryStore.h"
#include "lists/ImportLines.h"
#include "lists/ImportMemory.h"
#include "lists/ImportReading.h"
#include "shell/AppState.h"
#include "shell/TextForms.h"
#include "shell/Texts.h"

#include <QDateTime>
#include <QFile>

using namespace Qt::StringLiterals;
using namespace ImportLines;

namespace ImportRun {

std::optional<QStringList> firstLines(const QString &path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<FileState> start = stateOf(file);
    const std::optional<ImportFormat::Encoding> encoding = detectEncoding(file, start).encoding;
    if (!encoding)
        return std::nullopt;
    LineReader reader(file, start);
    TextLines lines(reader, *encoding);
    QStringList first;
    while (first.size() < count) {
        std::optional<QString> line = lines.next();
        if (!line)
            break;
        first.append(std::move(*line));
    }
    if (lines.failed() && first.size() < count)
        return std::nullopt;
    return first;
}

Proposal propose(const QStringList &lines, std::optional<QChar> separator, bool quotes)
{
    Proposal proposal;
    proposal.separator = ImportReading::proposedSeparator(lines, quotes);
    const QChar used = separator.value_or(proposal.separator.value_or(ImportReading::defaultSeparator()));
    const auto first = std::find_if_not(lines.cbegin(), lines.cend(), ImportFormat::isBlankLine);
    if (first == lines.cend())
        return proposal;
    ImportReading::FieldSplitter splitter(used, quotes);
    ImportReading::Split split = splitter.split(*first);
    if (split == ImportReading::Split::OpenQuote)
        split = splitter.splitUnquoted(*first);
    if (split != ImportReading::Split::Fields)
        return proposal;
    const TextForms::DateReader dates;
    proposal.header = ImportReading::looksLikeHeader(splitter.values(), dates);
    proposal.positions = ImportReading::headerPositions(splitter.values());
    return proposal;
}

std::optional<int> GaugeSteps::advance(int share)
{
    if (share > threshold_ && threshold_ < Maximum) {
        value_ = std::min(threshold_ + 5, Maximum);
        threshold_ += 10;
        return value_;
    }
    return std::nullopt;
}

Result run(const Request &request, Observer *observer)
{
    QFile file(request.path);
    if (!file.open(QIODevice::ReadOnly))
        return Result{};
    return run(request, file, observer);
}

Result run(const Request &request, QIODevice &device, Observer *observer)
{
    Result result;
    const qint64 length = device.size();
    const std::optional<FileState> start = stateOf(device);
    const Detected detected = detectEncoding(device, start);
    if (!detected.encoding) {
        // Nothing is written from a file whose encoding is not known.
        result.failedLine = detected.failedLine;
        result.fault = detected.failedLine > 0 ? ImportFormat::LineFault::Unreadable : ImportFormat::LineFault::None;
        return result;
    }

    ArchiveConnection archive(AppState::databasePath);
    EntryStore::EntryAppender appender(archive, request.list);
    if (!appender.start().isDone())
        return result;

    GaugeSteps gauge;
    if (observer)
        observer->gauge(gauge.value());
    LineReader reader(device, start);
    TextLines lines(reader, *detected.encoding);
    Records records(lines, request.separator, request.quotes);
    const TextForms::DateReader dates;
    bool header = request.header;
    result.outcome = Outcome::Completed;
    const auto fail = [&](int line, ImportFormat::LineFault fault) {
        result.outcome = Outcome::Failed;
        result.failedLine = line;
        result.fault = fault;
    };
    // Checks read wait here, with their lines, to be written several to a
    // statement; they are written before anything after them can fail the run.
    QList<EntryRecord> pending;
    QList<int> pendingLines;
    pending.reserve(EntryStore::EntryAppender::RowsPerStatement);
    pendingLines.reserve(EntryStore::EntryAppender::RowsPerStatement);
    const auto write = [&] {
        if (pending.isEmpty())
            return true;
        const int before = appender.appended();
        const bool written = appender.appendAll(pending).isDone();
        if (!written)
            fail(pendingLines.value(appender.appended() - before), ImportFormat::LineFault::Refused);
        pending.clear();
        pendingLines.clear();
        return written;
    };
    // A stop asked for is seen before each record: after the one being read,
    // never later.
    for (;;) {
        if (observer && observer->stopRequested()) {
            if (write())
                result.outcome = Outcome::Stopped;
            break;
        }
        const std::optional<ImportReading::Split> split = records.next();
        if (!split)
            break;
        if (header && !records.blank()) {
            header = false;
        } else if (!records.blank()) {
            if (*split != ImportReading::Split::Fields) {
                if (write())
                    fail(records.start(), ImportFormat::LineFault::TooManyFields);
                break;
            }
            ImportFormat::LineReading reading = ImportFormat::readEntry(records.values(), request.positions, dates);
            if (!reading.entry) {
                if (write())
                    fail(records.start(), reading.fault);
                break;
            }
            pending.append(std::move(*reading.entry));
            pendingLines.append(records.start());
            if (pending.size() == EntryStore::EntryAppender::RowsPerStatement && !write())
                break;
        }
        if (observer) {
            const int share = length > 0 ? static_cast<int>((reader.consumed() * 100 + length / 2) / length) : 100;
            if (const std::optional<int> moved = gauge.advance(share))
                observer->gauge(*moved);
        }
    }
    // A line that could not be read to its end is the failing one, unless
    // the archive refused one before it.
    if (write() && lines.failed() && result.outcome != Outcome::Failed)
        fail(lines.number(), ImportFormat::LineFault::Unreadable);
    // A run that keeps checks is remembered with them, by the bytes it read
    // (one more pass over them): also one stopped or failed part way, whose
    // kept checks the same file would give twice. A file that is no longer the
    // bytes read is no import of them: a run that failed for it keeps its
    // lines unremembered, one that read it whole keeps nothing. Only a
    // regular file is remembered: a device's bytes are not there to read again.
    if (const int kept = appender.appended(); kept > 0 && start) {
        const std::optional<ImportMemory::Fingerprint> read = ImportMemory::fingerprintOf(device, request.path);
        const bool same = read && stateOf(device) == start;
        if (!same && result.outcome == Outcome::Completed)
            return Result{};
        if (same &&
            !ImportMemory::remember(archive, *read, request.list, kept, QDateTime::currentDateTimeUtc()).isDone())
            return Result{};
    }
    // The lines before a failing one are kept, as are those before a stop.
    if (!appender.commit().isDone())
        return Result{};
    result.imported = appender.appended();
    return result;
}

QString faultText(ImportFormat::LineFault fault)
{
    using ImportFormat::LineFault;
    switch (fault) {
    case LineFault::Amount: return Texts::get(Text::ImportoNonLeggibile);
    case LineFault::NotACheckAmount: return Texts::get(Text::ImportoNonDiAssegno);
    case LineFault::Date: return Texts::get(Text::DataNonLeggibile);
    case LineFault::TooManyFields: return Texts::get(Text::RigaTroppiCampi);
    case LineFault::MissingText: return Texts::get(Text::IntestazioneOCittaVuota);
    case LineFault::ControlCharacter: return Texts::get(Text::TestoConCarattereControllo);
    case LineFault::TextTooLong: return Texts::get(Text::TestoTroppoLungo);
    case LineFault::Refused: return Texts::get(Text::AssegnoNonAccettato);
    case LineFault::Unreadable:
    case LineFault::None: break;
    }
    return Texts::get(Text::RigaIlleggibile);
}

void showFailure(const Result &result)
{
    QString text = Texts::get(Text::ErroreLetturaTrascrizione);
    if (result.failedLine > 0)
        text += u'\n' + Texts::get(Text::Riga) + u' ' + QString::number(result.failedLine) + u": "_s +
                faultText(result.fault) + u'.';
    text += u'\n' + Texts::get(Text::AssegniImportatiConservati) + u' ' + QString::number(result.imported);
    showMessage(text, MsgTitle::Program, MsgIcon::Critical);
}

} // namespace ImportRun
