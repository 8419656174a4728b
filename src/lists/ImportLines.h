// The lines of an import file: its reading in bounded memory, its encoding,
// and its records cut into values.
#pragma once

#include "lists/ImportFormat.h"
#include "lists/ImportReading.h"

#include <QIODevice>
#include <QStringList>
#include <optional>

namespace ImportLines {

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
std::optional<FileState> stateOf(const QIODevice &device);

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
Detected detectEncoding(QIODevice &file, std::optional<FileState> start);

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

} // namespace ImportLines
