// The preview of an import: its first records read and checked as the run would.
#include "lists/ImportRun.h"

#include "lists/ImportLines.h"
#include "lists/ImportReading.h"
#include "shell/TextForms.h"

#include <QFile>
#include <QLocale>

using namespace Qt::StringLiterals;
using namespace ImportLines;

namespace ImportRun {

// Goes through the file twice: first for the encoding, as far as the first line that is no UTF-8,
// then from the start for the records up to the limit. A failure to open or read reaches the
// callback as a line of its own, numbered 0 when the file does not open.
PreviewSummary preview(const Request &request, int limit, const std::function<void(const PreviewLine &)> &each)
{
    PreviewSummary summary;
    // A header goes to the callback as well but adds to neither count.
    const auto give = [&](PreviewLine &&line) {
        if (line.kind == PreviewLine::Kind::Check)
            ++summary.checks;
        else if (line.kind == PreviewLine::Kind::Fault)
            ++summary.faults;
        each(line);
    };
    const auto unreadable = [&](int line) {
        PreviewLine p;
        p.line = line;
        p.fault = ImportFormat::LineFault::Unreadable;
        give(std::move(p));
    };
    QFile file(request.path);
    if (!file.open(QIODevice::ReadOnly)) {
        unreadable(0);
        return summary;
    }
    // Taken once and handed to both passes, so that a change to the file between the detection and
    // the reading is noticed too.
    const std::optional<FileState> start = stateOf(file);
    const Detected detected = detectEncoding(file, start);
    if (!detected.encoding) {
        unreadable(detected.failedLine);
        return summary;
    }
    const std::optional<ImportFormat::Encoding> encoding = detected.encoding;
    LineReader reader(file, start);
    TextLines lines(reader, *encoding);
    Records records(lines, request.separator, request.quotes);
    const TextForms::DateReader dates;
    bool header = request.header;
    // Counts the header but no blank line: a limit of 3 gives a header and two records. A limit of
    // zero or less reads to the end.
    int given = 0;
    // The records as the run reads them, up to the limit.
    while (limit <= 0 || given < limit) {
        const std::optional<ImportReading::Split> split = records.next();
        if (!split)
            break;
        // Passed over before the header is looked for, so blank lines at the top do not use it up.
        if (records.blank())
            continue;
        PreviewLine p;
        p.line = records.start();
        // The values are views that the next record replaces, so the line given away holds copies.
        for (QStringView v : records.values())
            p.fields.append(v.toString());
        if (header) {
            header = false;
            p.kind = PreviewLine::Kind::Header;
        } else if (*split != ImportReading::Split::Fields) {
            p.fault = ImportFormat::LineFault::TooManyFields;
        } else {
            ImportFormat::LineReading reading = ImportFormat::readEntry(records.values(), request.positions, dates);
            p.fault = reading.fault;
            p.entry = std::move(reading.entry);
            if (p.entry)
                p.kind = PreviewLine::Kind::Check;
        }
        give(std::move(p));
        ++given;
    }
    // Once the limit is reached, a fault further on is not reported: it matters only where it cut
    // the preview short.
    if (lines.failed() && (limit <= 0 || given < limit))
        unreadable(lines.number());
    return summary;
}

QString checkText(const EntryRecord &entry, const ImportFormat::Positions &positions)
{
    using ImportFormat::Field;
    // Fields not chosen hold defaults, such as amount 0 and the zero date, that would look like
    // data here. A chosen signature or cause with no text still keeps its place between the bars.
    QStringList shown;
    if (positions[Field::Intestazione] > 0)
        shown << entry.intestazione;
    if (positions[Field::Importo] > 0)
        shown << TextForms::moneyText(entry.importo);
    if (positions[Field::Data] > 0)
        shown << QLocale().toString(entry.data, TextForms::shortDateFormat());
    if (positions[Field::Citta] > 0)
        shown << entry.citta;
    if (positions[Field::Firma] > 0)
        shown << entry.firma.value_or(QString());
    if (positions[Field::Causa] > 0)
        shown << entry.causa.value_or(QString());
    return shown.join(u" | "_s);
}

} // namespace ImportRun
