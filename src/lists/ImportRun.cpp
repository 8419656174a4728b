#include "lists/ImportRun.h"

#include "archive/ArchiveConnection.h"
#include "archive/Schema.h"
#include "lists/EntryStore.h"
#include "lists/ImportReading.h"
#include "shell/AppState.h"
#include "shell/Digits.h"
#include "shell/Texts.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <limits>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// What a regular file is at one moment: a file replaced, grown, cut short or
// written to in place differs in one of them.
struct FileState {
    qint64 size = -1;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    bool operator==(const FileState &) const = default;
};

// The state of the open file; empty optional when the device is no regular
// file (a device, a pipe, or no file at all), whose size and time say nothing.
std::optional<FileState> stateOf(const QIODevice &device)
{
    const auto *file = qobject_cast<const QFile *>(&device);
    struct stat st {};
    if (!file || file->handle() < 0 || ::fstat(file->handle(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileState{st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// The lines of a file as bytes, read in blocks: a carriage return, a line feed
// or both together end a line; the last line needs no end. A line longer than
// MaxLine ends the reading, in bounded memory, as does a regular file that
// changes while it is read (its size or time differ from those at the start,
// or it ends before its size): the line being read is never given.
class LineReader {
public:
    // Far beyond any line an export writes (twenty fields of at most 100
    // characters), and small enough to hold.
    static constexpr qsizetype MaxLine = 64 * 1024;

    LineReader(QIODevice &file, std::optional<FileState> start)
        : file_(file)
        , start_(start)
    {}

    // The next line, or an empty optional at the end of the file; failed() tells
    // an unreadable, overlong or changing file from its end.
    std::optional<QByteArray> next()
    {
        QByteArray line;
        bool started = false;
        // Each byte is looked at once.
        for (;;) {
            if (pos_ == block_.size() && !fill())
                return started && !failed() ? std::optional<QByteArray>(std::move(line)) : std::nullopt;
            const qsizetype end = findEnd();
            const qsizetype stop = end < 0 ? block_.size() : end;
            if (line.size() + (stop - pos_) > MaxLine) {
                tooLong_ = true;
                return std::nullopt;
            }
            line.append(QByteArrayView(block_).sliced(pos_, stop - pos_));
            started = true;
            consumed_ += stop - pos_;
            pos_ = stop;
            if (end < 0)
                continue;
            const bool cr = block_[end] == '\r';
            ++pos_;
            ++consumed_;
            if (cr)
                skipLineFeed();
            return line;
        }
    }

    bool failed() const { return failed_ || tooLong_ || changed_; }
    bool tooLong() const { return tooLong_; }
    // Whether no byte follows the line given last (also after a failure).
    bool atEnd() { return pos_ == block_.size() && !fill(); }
    qint64 consumed() const { return consumed_; }

private:
    qsizetype findEnd() const
    {
        for (qsizetype i = pos_; i < block_.size(); ++i)
            if (block_[i] == '\r' || block_[i] == '\n')
                return i;
        return -1;
    }

    // A line feed right after a carriage return belongs to the same line end,
    // even when the block ends between them.
    void skipLineFeed()
    {
        if (pos_ == block_.size() && !fill())
            return;
        if (block_[pos_] == '\n') {
            ++pos_;
            ++consumed_;
        }
    }

    bool fill()
    {
        if (failed())
            return false;
        block_.resize(BlockSize);
        const qint64 n = file_.read(block_.data(), BlockSize);
        if (n < 0)
            failed_ = true;
        block_.resize(n < 0 ? 0 : n);
        pos_ = 0;
        read_ += n > 0 ? n : 0;
        // Once a block: a file written meanwhile is not read on as if whole.
        if (start_ && (stateOf(file_) != start_ || (n == 0 && read_ != start_->size)))
            changed_ = true;
        return n > 0 && !changed_;
    }

    static constexpr qint64 BlockSize = 1 << 16;
    QIODevice &file_;
    std::optional<FileState> start_;
    QByteArray block_;
    qsizetype pos_ = 0;
    qint64 consumed_ = 0;
    qint64 read_ = 0;
    bool failed_ = false;
    bool tooLong_ = false;
    bool changed_ = false;
};

// UTF-8 when every line is (a byte-order mark at the start allowed), else
// Windows-1252; no encoding when the file cannot be read through, with the
// line that could not be read (0 when it is the way back to the start that
// failed). The lines before an overlong one decide: the run stops at that line.
struct Detected {
    std::optional<ImportFormat::Encoding> encoding;
    int failedLine = 0;
};
Detected detectEncoding(QIODevice &file, std::optional<FileState> start)
{
    LineReader lines(file, start);
    bool first = true;
    bool utf8 = true;
    int read = 0;
    ImportFormat::LineDecoder decoder(ImportFormat::Encoding::Utf8);
    // One pass over the file, stopping at the first line that is no UTF-8.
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
    if (!file.seek(0))
        return {};
    return Detected{utf8 ? ImportFormat::Encoding::Utf8 : ImportFormat::Encoding::Windows1252};
}

// A quoted field may run over this many lines after its first; one still
// open then (or at the file's end) does not balance.
constexpr int MaxFollowingLines = 50;

// The decoded lines of a file, with the lines a quoted field read ahead
// given again when its quotes did not balance.
class TextLines {
public:
    TextLines(LineReader &lines, ImportFormat::Encoding encoding)
        : lines_(lines)
        , decoder_(encoding)
    {}

    // The next line; an empty optional at the end, or when failed().
    std::optional<QString> next()
    {
        if (!again_.isEmpty()) {
            ++number_;
            return again_.takeFirst();
        }
        // Nothing after a line that could not be read.
        if (undecodable_)
            return std::nullopt;
        const std::optional<QByteArray> bytes = lines_.next();
        if (!bytes)
            return std::nullopt;
        ++number_;
        QByteArrayView line(*bytes);
        // A byte-order mark is never text, even in a file that turns out not to be UTF-8.
        if (first_ && line.startsWith("\xEF\xBB\xBF"))
            line = line.sliced(3);
        first_ = false;
        // The end mark older programs write (Ctrl-Z) closing the file is no text.
        if (line.endsWith('\x1A') && lines_.atEnd())
            line.chop(1);
        std::optional<QString> text = decoder_.decode(line);
        if (!text)
            undecodable_ = true;
        return text;
    }
    void giveAgain(QStringList lines)
    {
        number_ -= static_cast<int>(lines.size());
        again_ = std::move(lines) + again_;
    }
    bool failed() const { return undecodable_ || lines_.failed(); }
    // The number of the line given last, blank ones counted; after a failure,
    // that of the line that could not be read.
    int number() const { return undecodable_ ? number_ : number_ + (lines_.failed() ? 1 : 0); }

private:
    LineReader &lines_;
    ImportFormat::LineDecoder decoder_;
    QStringList again_;
    bool first_ = true;
    bool undecodable_ = false;
    int number_ = 0;
};

// The next record of the file cut into its values: a line, or with quoting
// the lines a quoted field spans, joined by line feeds.
class Records {
public:
    Records(TextLines &lines, QChar separator, bool quotes)
        : lines_(lines)
        , splitter_(separator, quotes)
    {}

    // Empty optional at the end of the file (or when the lines failed).
    std::optional<ImportReading::Split> next()
    {
        std::optional<QString> line = lines_.next();
        if (!line)
            return std::nullopt;
        record_ = std::move(*line);
        start_ = lines_.number();
        if (ImportFormat::isBlankLine(record_))
            return ImportReading::Split::Fields;
        ImportReading::Split split = splitter_.split(record_);
        if (split != ImportReading::Split::OpenQuote)
            return split;
        const QString first = record_;
        QStringList following;
        // At most MaxFollowingLines splits of a record at most that many lines long.
        while (split == ImportReading::Split::OpenQuote && following.size() < MaxFollowingLines) {
            std::optional<QString> more = lines_.next();
            if (!more)
                break;
            record_ += u'\n';
            record_ += *more;
            following.append(std::move(*more));
            split = splitter_.split(record_);
        }
        if (split != ImportReading::Split::OpenQuote)
            return split;
        lines_.giveAgain(std::move(following));
        record_ = first;
        return splitter_.splitUnquoted(record_);
    }

    bool blank() const { return ImportFormat::isBlankLine(record_); }
    // The line the last record began on.
    int start() const { return start_; }
    const QList<QStringView> &values() const { return splitter_.values(); }

private:
    TextLines &lines_;
    ImportReading::FieldSplitter splitter_;
    QString record_;
    int start_ = 0;
};

} // namespace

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
    // One pass over the file's records. A stop asked for is seen before each
    // record: after the one being read, never later.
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
    // The lines before a failing one are kept, as are those before a stop.
    if (!appender.commit().isDone())
        return Result{};
    result.imported = appender.appended();
    return result;
}

void showFailure(const Result &result)
{
    using ImportFormat::LineFault;
    QString text = Texts::get(195);
    if (result.failedLine > 0) {
        const auto why = [](LineFault fault) {
            switch (fault) {
            case LineFault::Amount: return 304;
            case LineFault::NotACheckAmount: return 305;
            case LineFault::Date: return 306;
            case LineFault::TooManyFields: return 307;
            case LineFault::MissingText: return 308;
            case LineFault::ControlCharacter: return 309;
            case LineFault::TextTooLong: return 314;
            case LineFault::Refused: return 311;
            case LineFault::Unreadable:
            case LineFault::None: break;
            }
            return 310;
        };
        text += u'\n' + Texts::get(303) + u' ' + QString::number(result.failedLine) + u": "_s +
                Texts::get(why(result.fault)) + u'.';
    }
    text += u'\n' + Texts::get(312) + u' ' + QString::number(result.imported);
    showMessage(text, MsgTitle::Program, MsgIcon::Critical);
}

ListCheck checkList(const QString &typedCode)
{
    const std::optional<qint64> code = ReadWholeNumber(typedCode.trimmed(), 0, std::numeric_limits<qint32>::max());
    if (!code)
        return ListCheck::NoList;
    const auto key = static_cast<qint32>(*code);
    ArchiveConnection archive(AppState::databasePath);
    QSqlQuery q = archive.query();
    if (!archive.exec(q,
                      u"SELECT EXISTS (SELECT 1 FROM \"Elenchi\" WHERE \"Indice\" = ?), "
                      u"EXISTS (SELECT 1 FROM \"DettaglioElenco\" WHERE \"Elenco\" = ?)"_s,
                      {key, key}))
        return ListCheck::Failed;
    if (!q.next())
        return ListCheck::Failed;
    // A whole number on a file archive, a truth value on a server.
    if (!q.value(0).toBool())
        return ListCheck::NoList;
    return q.value(1).toBool() ? ListCheck::Holding : ListCheck::Empty;
}

bool showListCheck(ListCheck check, bool warnHolding)
{
    switch (check) {
    case ListCheck::NoList: showMessage(Texts::get(13), MsgTitle::Program, MsgIcon::Critical); return false;
    case ListCheck::Failed: showMessage(Texts::get(835), MsgTitle::Main, MsgIcon::Critical); return false;
    case ListCheck::Holding:
        if (warnHolding)
            showMessage(Texts::get(185), MsgTitle::Program, MsgIcon::Information);
        return true;
    case ListCheck::Empty: return true;
    }
    return false;
}

MsgIcon positionIcon(ImportFormat::Field field)
{
    return field == ImportFormat::Field::Importo || field == ImportFormat::Field::Intestazione ? MsgIcon::Exclamation
                                                                                               : MsgIcon::Critical;
}

void showRefusal(const Refusal &refusal)
{
    const bool refusedPosition = refusal.box == Box::Position && (refusal.text == 182 || refusal.text == 183);
    showMessage(Texts::get(refusal.text), MsgTitle::Program,
                refusedPosition ? positionIcon(refusal.field) : MsgIcon::Exclamation);
}

std::optional<Refusal> validate(const Typed &typed)
{
    if (typed.path.trimmed().isEmpty())
        return Refusal{163, Box::Path};
    if (typed.list.trimmed().isEmpty())
        return Refusal{164, Box::List};
    // The six fields in their order: amount, date, city, payee, signature, cause.
    for (int i = 0; i < ImportFormat::FieldCount; ++i) {
        const auto field = static_cast<ImportFormat::Field>(i);
        const std::optional<QString> &position = typed.positions[i];
        if (!position)
            continue;
        if (position->trimmed().isEmpty())
            return Refusal{187 + i, Box::Position, field};
        // A position refused when its box was left is refused again here.
        if (const std::optional<int> refusal = ImportFormat::positionRefusal(*position))
            return Refusal{*refusal, Box::Position, field};
    }
    if (typed.otherSeparator && typed.otherCharacter.trimmed().isEmpty())
        return Refusal{193, Box::Separator};
    if (std::none_of(typed.positions.cbegin(), typed.positions.cend(), [](const auto &p) { return p.has_value(); }))
        return Refusal{199, Box::None};
    return std::nullopt;
}

} // namespace ImportRun
