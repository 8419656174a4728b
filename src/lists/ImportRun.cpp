#include "lists/ImportRun.h"

#include "archive/ArchiveConnection.h"
#include "archive/Schema.h"
#include "lists/EntryStore.h"
#include "shell/AppState.h"
#include "shell/Digits.h"
#include "shell/Texts.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The lines of a file as bytes, read in blocks: a carriage return, a line feed
// or both together end a line; the last line needs no end.
class LineReader {
public:
    explicit LineReader(QFile &file)
        : file_(file)
    {}

    // The next line, or an empty optional at the end of the file; failed() tells
    // an unreadable file from its end.
    std::optional<QByteArray> next()
    {
        QByteArray line;
        bool started = false;
        // Each byte is looked at once.
        for (;;) {
            if (pos_ == block_.size() && !fill())
                return started ? std::optional<QByteArray>(std::move(line)) : std::nullopt;
            const qsizetype end = findEnd();
            const qsizetype stop = end < 0 ? block_.size() : end;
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

    bool failed() const { return failed_; }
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
        if (failed_)
            return false;
        block_.resize(BlockSize);
        const qint64 n = file_.read(block_.data(), BlockSize);
        if (n < 0)
            failed_ = true;
        block_.resize(n < 0 ? 0 : n);
        pos_ = 0;
        return n > 0;
    }

    static constexpr qint64 BlockSize = 1 << 16;
    QFile &file_;
    QByteArray block_;
    qsizetype pos_ = 0;
    qint64 consumed_ = 0;
    bool failed_ = false;
};

// UTF-8 when every line is (a byte-order mark at the start allowed), else
// Windows-1252; empty optional when the file cannot be read through.
std::optional<ImportFormat::Encoding> detectEncoding(QFile &file)
{
    LineReader lines(file);
    bool first = true;
    bool utf8 = true;
    ImportFormat::LineDecoder decoder(ImportFormat::Encoding::Utf8);
    // One pass over the file, stopping at the first line that is no UTF-8.
    while (const std::optional<QByteArray> line = lines.next()) {
        QByteArrayView bytes(*line);
        if (first && bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
        first = false;
        if (!decoder.isValid(bytes)) {
            utf8 = false;
            break;
        }
    }
    if (lines.failed() || !file.seek(0))
        return std::nullopt;
    return utf8 ? ImportFormat::Encoding::Utf8 : ImportFormat::Encoding::Windows1252;
}

} // namespace

namespace ImportRun {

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
    Result result;
    QFile file(request.path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const qint64 length = file.size();
    const std::optional<ImportFormat::Encoding> encoding = detectEncoding(file);
    if (!encoding)
        return result;

    ArchiveConnection archive(AppState::databasePath);
    EntryStore::EntryAppender appender(archive, request.list);
    if (!appender.start().isDone())
        return result;

    GaugeSteps gauge;
    if (observer)
        observer->gauge(gauge.value());
    LineReader lines(file);
    ImportFormat::LineDecoder decoder(*encoding);
    const TextForms::DateReader dates;
    bool first = true;
    int written = 0;
    result.outcome = Outcome::Completed;
    // One pass over the file's lines, one prepared insert each.
    while (const std::optional<QByteArray> bytes = lines.next()) {
        QByteArrayView line(*bytes);
        // A byte-order mark is never text, even in a file that turns out not to be UTF-8.
        if (first && line.startsWith("\xEF\xBB\xBF"))
            line = line.sliced(3);
        first = false;
        const std::optional<QString> text = decoder.decode(line);
        if (!text) {
            result.outcome = Outcome::Failed;
            break;
        }
        if (!ImportFormat::isBlankLine(*text)) {
            const std::optional<QList<QStringView>> fields = ImportFormat::splitLine(*text, request.separator);
            const std::optional<EntryRecord> entry =
                fields ? ImportFormat::entryOf(*fields, request.positions, dates) : std::nullopt;
            if (!entry || !appender.append(*entry).isDone()) {
                result.outcome = Outcome::Failed;
                break;
            }
            ++written;
        }
        if (observer) {
            const int share = length > 0 ? static_cast<int>((lines.consumed() * 100 + length / 2) / length) : 100;
            if (const std::optional<int> moved = gauge.advance(share))
                observer->gauge(*moved);
            if (observer->stopRequested()) {
                result.outcome = Outcome::Stopped;
                break;
            }
        }
    }
    if (lines.failed())
        result.outcome = Outcome::Failed;
    // The lines before a failing one are kept, as are those before a stop.
    if (!appender.commit().isDone())
        return Result{Outcome::Failed, 0};
    result.imported = written;
    return result;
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
