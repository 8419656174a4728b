/*
 * Writes the checks of one list to a CSV file or an xlsx workbook, and words the outcome for the
 * user. The entries are read from the archive into memory first, and the target path is opened
 * only once the complete contents are ready in the chosen format. Both formats share the column
 * order of the headings, but CSV cells are regional text while workbook dates and amounts are
 * typed cells. Each way out of the export is an outcome, which a single switch turns into a
 * message.
 */
#include "lists/ListExport.h"

#include "archive/ArchiveConnection.h"
#include "lists/EntryStore.h"
#include "lists/EntryTexts.h"
#include "shell/AppState.h"
#include "shell/Prompt.h"
#include "shell/TextForms.h"
#include "shell/Texts.h"
#include "shell/WriteGuard.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

// The texts of the import window's captions, in the order the columns are written.
constexpr Text HeadingTexts[] = {Text::DatoData,    Text::DatoCitta,   Text::DatoIntestazione,
                                 Text::DatoImporto, Text::DatoCausale, Text::DatoFirma};
// The column numbers here and the literal ones in writeXlsx follow the order of HeadingTexts, as
// do the values of fieldsOf; moving a column means changing all of them together.
constexpr int DateColumn = 0;
constexpr int AmountColumn = 3;

// Empty optional when the text has a character the encoding cannot hold, so that nothing is
// replaced silently: "€" comes back from windows-1252 unchanged and passes, "Ω" does not.
std::optional<QByteArray> encoded(const QString &text, ListExport::Encoding encoding)
{
    if (encoding == ListExport::Encoding::Utf8)
        return text.toUtf8();
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder(text);
    // A character the code page has not comes out as a substitute: read it back to tell.
    QStringDecoder decoder("windows-1252");
    if (encoder.hasError() || QString(decoder(bytes)) != text)
        return std::nullopt;
    return bytes;
}

// The short date form as a spreadsheet's number format: dd'/'MM'/'yyyy becomes dd/mm/yyyy.
QByteArray spreadsheetDateFormat()
{
    return TextForms::shortDateFormat().remove(u'\'').replace(u'M', u'm').toUtf8();
}

bool writeXlsx(const QString &path, const QList<EntryRecord> &entries, bool header)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *amount = workbook_add_format(book);
    format_set_num_format(amount, "#,##0.00");
    lxw_format *date = workbook_add_format(book);
    const QByteArray dateFormat = spreadsheetDateFormat();
    format_set_num_format(date, dateFormat.constData());
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    // From here on a failure only clears this flag: later writes are skipped, but control still
    // reaches workbook_close, which has to run to free the book.
    bool ok = sheet && amount && date && bold;
    lxw_row_t row = 0;
    const QStringList headings = ListExport::headings();
    if (ok && header) {
        for (lxw_col_t c = 0; c < headings.size(); ++c)
            ok = ok && worksheet_write_string(sheet, row, c, headings[c].toUtf8().constData(), bold) == LXW_NO_ERROR;
        // With headings the checks begin at row 1, without them at row 0.
        ++row;
    }
    // Takes the current row by reference, so it must be called before the row is advanced. An
    // empty value without a format leaves the cell unwritten and counts as no error.
    const auto text = [&](lxw_col_t c, const QString &value) {
        ok = ok && worksheet_write_string(sheet, row, c, value.toUtf8().constData(), nullptr) == LXW_NO_ERROR;
    };
    // One row a check.
    for (const EntryRecord &e : entries) {
        if (!ok)
            break;
        // An invalid date leaves its cell empty, as fieldsOf leaves its field.
        if (e.data.isValid()) {
            lxw_datetime when{e.data.year(), e.data.month(), e.data.day(), 0, 0, 0};
            // Plain assignment loses no earlier failure, since the loop has just checked the flag.
            ok = worksheet_write_datetime(sheet, row, DateColumn, &when, date) == LXW_NO_ERROR;
        }
        text(1, e.citta);
        text(2, e.intestazione);
        // Ten-thousandths to a number: exact for every amount of two decimals below 10^13.
        ok =
            ok && worksheet_write_number(sheet, row, AmountColumn, double(e.importo) / 10000.0, amount) == LXW_NO_ERROR;
        text(4, e.causa.value_or(QString()));
        text(5, e.firma.value_or(QString()));
        ++row;
    }
    if (ok) {
        worksheet_set_column(sheet, 0, 0, 12, nullptr);
        worksheet_set_column(sheet, 1, 1, 20, nullptr);
        worksheet_set_column(sheet, 2, 2, 36, nullptr);
        worksheet_set_column(sheet, 3, 3, 14, nullptr);
        worksheet_set_column(sheet, 4, 5, 20, nullptr);
    }
    // Closing writes the file and frees the workbook, whatever came before.
    const lxw_error closed = workbook_close(book);
    return ok && closed == LXW_NO_ERROR;
}

} // namespace

namespace ListExport {

QStringList headings()
{
    QStringList out;
    for (Text heading : HeadingTexts)
        out.append(Texts::get(heading));
    return out;
}

// An absent cause or signature and an empty one come out alike, as an empty field.
QStringList fieldsOf(const EntryRecord &e)
{
    return {e.data.isValid() ? e.data.toString(TextForms::shortDateFormat()) : QString(),
            e.citta,
            e.intestazione,
            TextForms::moneyText(e.importo),
            e.causa.value_or(QString()),
            e.firma.value_or(QString())};
}

// Quotes a field only where a reader would otherwise split or trim it. With ";" as separator,
// Rossi; "Bar" becomes "Rossi; ""Bar""". An amount with a decimal comma is quoted when the
// separator is a comma. The emptiness test comes before front() and back(), which need a
// character.
QString csvField(const QString &text, QChar separator)
{
    const bool quoted = text.contains(separator) || text.contains(u'"') || text.contains(u'\n') ||
                        text.contains(u'\r') || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quoted)
        return text;
    QString out = text;
    // Inner quotes are doubled before the outer pair is added, or that pair would be doubled too.
    out.replace(u'"', u"\"\""_s);
    return u'"' + out + u'"';
}

Result write(const Request &request)
{
    Result result;
    QList<EntryRecord> entries;
    {
        // The block closes the connection before any file is written; only the entries outlive it.
        ArchiveConnection archive(AppState::databasePath);
        // Only the status is used: it tells a list that does not exist from one that cannot be
        // read.
        const StoreResult<QString> described = EntryStore::listDescription(archive, request.list);
        if (described.isNotFound())
            return {Outcome::NoList, 0, {}};
        if (!described.isDone())
            return {Outcome::ReadFailed, 0, {}};
        StoreResult<EntryStore::ListEntries> read = EntryStore::entriesOfList(archive, request.list);
        if (!read.isDone())
            return {Outcome::ReadFailed, 0, {}};
        // A file that lacks a payment the list holds would be taken for the list.
        if (!read.value().unreadable.isEmpty())
            return {Outcome::Unreadable, 0,
                    EntryTexts::unreadableText(request.list, read.value().unreadable, Text::ElencoNonEsportato)};
        entries = std::move(read).value().entries;
    }
    if (!WriteGuard::mayWrite(request.path))
        return {Outcome::Refused, 0, {}};

    if (request.format == Format::Xlsx) {
        // The workbook is made in a folder of its own, then copied into place whole.
        QTemporaryDir scratch;
        const QString made = scratch.filePath(u"elenco.xlsx"_s);
        // Declared after the folder, so it is closed before the folder is removed; Windows does
        // not delete an open file. It is opened only after writeXlsx has closed the workbook.
        QFile bytes(made);
        if (!scratch.isValid() || !writeXlsx(made, entries, request.header) || !bytes.open(QIODevice::ReadOnly))
            return result;
        // QSaveFile replaces the target at commit, so an earlier return leaves an existing file as
        // it was.
        QSaveFile out(request.path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes.readAll()) != bytes.size() || !out.commit())
            return result;
        return {Outcome::Written, int(entries.size()), {}};
    }

    // One text for the whole file, written once: 32767 checks are a few megabytes.
    QString text;
    text.reserve((entries.size() + 1) * 96);
    // Ends every record, the last included; the file is opened without text mode, so it is written
    // as it stands.
    const QString end = u"\r\n"_s;
    const auto line = [&](const QStringList &fields) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0)
                text += request.separator;
            text += csvField(fields[i], request.separator);
        }
        text += end;
    };
    if (request.header)
        line(headings());
    for (const EntryRecord &e : entries)
        line(fieldsOf(e));
    // Encoding comes before the file is opened: a text that does not fit leaves the target
    // untouched.
    std::optional<QByteArray> bytes = encoded(text, request.encoding);
    if (!bytes)
        return {Outcome::NotEncodable, 0, {}};
    // The byte order mark lets spreadsheets recognise UTF-8; windows-1252 has none.
    if (request.encoding == Encoding::Utf8)
        bytes->prepend("\xEF\xBB\xBF");
    QSaveFile out(request.path);
    if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() || !out.commit())
        return result;
    return {Outcome::Written, int(entries.size()), {}};
}

// True only for a written file. A refused write returns false without a message from here.
bool showFailure(const Result &result, const QString &path)
{
    switch (result.outcome) {
    case Outcome::Written: return true;
    case Outcome::Refused: break;
    case Outcome::NoList: showMessage(Texts::get(Text::CodiceInesistente), MsgTitle::Program, MsgIcon::Critical); break;
    case Outcome::ReadFailed:
        showMessage(Texts::get(Text::RicercaImpossibile), MsgTitle::Main, MsgIcon::Critical);
        break;
    case Outcome::Unreadable: showMessage(result.unreadable, MsgTitle::Program, MsgIcon::Exclamation); break;
    case Outcome::NotEncodable:
        showMessage(Texts::get(Text::CaratteriNonWindows1252), MsgTitle::Program, MsgIcon::Exclamation);
        break;
    case Outcome::WriteFailed:
        showMessage(Texts::get(Text::ImpossibileScrivereFile) + u' ' + QDir::toNativeSeparators(path),
                    MsgTitle::Program, MsgIcon::Critical);
        break;
    }
    return false;
}

QString writtenText(const Result &result)
{
    return Texts::get(Text::ElencoEsportato) + u' ' + QString::number(result.checks);
}

// Only the ending counts, in any letter case: "Elenco.XLSX" gives Xlsx, while "elenco.xls" or a
// name without an extension gives Csv.
Format formatOfName(const QString &path)
{
    return path.endsWith(u".xlsx"_s, Qt::CaseInsensitive) ? Format::Xlsx : Format::Csv;
}

} // namespace ListExport
