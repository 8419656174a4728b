#include "printing/CheckRun.h"

#include "archive/ArchiveConnection.h"
#include "layouts/LayoutImageStore.h"
#include "layouts/LayoutNumbering.h"
#include "layouts/LayoutStore.h"
#include "lists/EntryStore.h"
#include "lists/EntryTexts.h"
#include "printing/CheckPrinting.h"
#include "printing/NumberWords.h"
#include "printing/PreviewPrintDevice.h"
#include "printing/RunRegister.h"
#include "shell/AppState.h"
#include "shell/PrintDevice.h"
#include "shell/Prompt.h"
#include "shell/TextForms.h"
#include "shell/Texts.h"
#include "shell/WriteGuard.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A layout row that holds a value its column cannot is refused as unusable,
// with the message of a layout that is not there.
enum class LayoutLoad { Loaded, QueryFailed, Unusable };

LayoutLoad loadPrintLayout(ArchiveConnection &archive, qint32 key, PrintLayout &layout,
                           LayoutNumbering *numbering = nullptr)
{
    const StoreResult<LayoutRecord> record = LayoutStore::load(archive, key);
    if (record.isDone()) {
        // Where the number prints is kept beside the layout, in the numbering's table.
        const StoreResult<LayoutNumbering> numbers = LayoutNumberingStore::load(archive, key);
        if (!numbers.isDone())
            return LayoutLoad::QueryFailed;
        layout = PrintLayout::fromRecord(record.value(), numbers.value());
        if (numbering)
            *numbering = numbers.value();
        return LayoutLoad::Loaded;
    }
    if (record.isFailed() && record.failure() != StoreFailure::BadValue)
        return LayoutLoad::QueryFailed;
    return LayoutLoad::Unusable;
}

// The two layout messages of the run and the mask differ in the title of
// Text::RicercaImpossibile and in the blank between Text::ErroreLetturaParametriStampa
// and Text::Codice.
void reportLayoutLoad(LayoutLoad load, qint32 key, MessageTitle queryFailedTitle, const QString &between)
{
    if (load == LayoutLoad::QueryFailed)
        showMessage(Texts::get(Text::RicercaImpossibile), queryFailedTitle, MsgIcon::Exclamation);
    else
        showMessage(Texts::get(Text::ErroreLetturaParametriStampa) + between + Texts::get(Text::Codice) + u" = "_s +
                        Texts::joinedNumber(key),
                    MsgTitle::Program, MsgIcon::Critical);
}

// The first-sheet count as typed: a whole number from 0 to 32767.
std::optional<qint32> sheetCount(const QString &text)
{
    const std::optional<qint64> count = readWholeNumber(text, 0, 32767);
    if (!count)
        return std::nullopt;
    return static_cast<qint32>(*count);
}

// The name of a sheet's print job, as the print queue lists it:
// "Assegni - elenco 7 - foglio 2" in the language of the texts; all but the
// sheet's number, made once for the run.
QString sheetJobPrefix(const QString &listCode)
{
    return Texts::get(Text::DocumentoElenco) + listCode.trimmed() + Texts::get(Text::DocumentoFoglio);
}

// The texts of a check's date, made once for every date of the run: a list
// holds few dates for many checks.
class DateTexts {
public:
    explicit DateTexts(qint16 yearDigits)
        : twoDigitYear_(yearDigits == 2)
    {}
    struct Forms {
        QString dayMonth, year, full;
    };
    const Forms &of(const QDate &date)
    {
        auto found = forms_.constFind(date);
        if (found == forms_.constEnd())
            found = forms_.insert(date, {TextForms::dayMonthText(date),
                                         twoDigitYear_ ? TextForms::twoDigitYearText(date) : TextForms::yearText(date),
                                         TextForms::fullDateText(date)});
        return *found;
    }

private:
    bool twoDigitYear_;
    QHash<QDate, Forms> forms_;
};

// A refused input: its message, title MsgTitle::Program, and the focus back to it.
RunResult refuse(const QString &text, RunFocus focus)
{
    showMessage(text, MsgTitle::Program, MsgIcon::Exclamation);
    return {RunOutcome::Stopped, focus};
}

// A failed output: a PDF file is named, as the fault is the file's, not the archive's.
void reportOutputFailure(const PrintDevice &device)
{
    if (const QString file = device.outputFile(); !file.isEmpty())
        WriteGuard::showPdfNotWritten(file);
    else
        showMessage(Texts::get(Text::ErroreAccessoDati), MsgTitle::None, MsgIcon::Exclamation);
}

// The printer or the archive failed during the run: what was printed comes
// out, unless writing it is what failed.
RunResult stopOnFailure(PrintDevice &device, RunResult result = {})
{
    device.endDocument();
    device.finish();
    if (device.failed())
        reportOutputFailure(device);
    else
        showMessage(Texts::get(Text::ErroreAccessoDati), MsgTitle::None, MsgIcon::Exclamation);
    result.outcome = RunOutcome::Stopped;
    return result;
}

// The end of a run that printed: the output completed, a failure to write it reported.
RunResult finishRun(PrintDevice &device, RunResult result)
{
    device.endDocument();
    device.finish();
    if (device.failed()) {
        reportOutputFailure(device);
        result.outcome = RunOutcome::Stopped;
    }
    return result;
}

// What went out is recorded: a sheet on paper once the print system took it,
// a file's checks once the file is in place. False after the message when the
// register could not take them.
bool recordSheet(RunRegister *reg, const PrintDevice &device, qint32 sheet, bool fileComplete)
{
    if (!reg)
        return true;
    const bool paper = device.outputFile().isEmpty();
    if (!paper && !fileComplete)
        return true;
    return reg->wentOut(paper ? sheet : 0);
}

// The end of a run that printed, and the record of what went out last.
RunResult finishRecorded(PrintDevice &device, RunResult result, RunRegister *reg, qint32 sheet)
{
    // A file's rows wait for the file to be in place; the register readies
    // their commit while it is finished.
    if (reg && !device.outputFile().isEmpty())
        reg->drawn();
    result = finishRun(device, result);
    if (device.failed())
        return result;
    if (!recordSheet(reg, device, sheet, true))
        result.outcome = RunOutcome::Stopped;
    return result;
}

// A PDF the write guard refuses (the archive the run reads, however its
// path reaches it) is refused with its message.
bool replacesTheArchive(const PrintDevice &device)
{
    const QString file = device.outputFile();
    return !file.isEmpty() && !WriteGuard::mayWrite(file);
}

// The eleven texts of a check; `whole` turns false when its amount has no words.
CheckTexts textsOf(PrintDevice &device, const PrintLayout &layout, const EntryRecord &entry, bool printDate,
                   DateTexts &dates, bool &whole)
{
    const auto width = [&layout](LayoutField f) { return double(layout.field(f).width); };
    const auto at = [](LayoutField f) { return static_cast<int>(f); };
    CheckTexts t;
    t[at(LayoutField::Citta)] = FitText(device, entry.citta, width(LayoutField::Citta));
    if (entry.data.isValid()) {
        const DateTexts::Forms &date = dates.of(entry.data);
        if (printDate)
            t[at(LayoutField::Data)] = date.dayMonth;
        t[at(LayoutField::Anno)] = date.year;
        t[at(LayoutField::BisData)] = FitText(device, date.full, width(LayoutField::BisData));
    }
    // The counterfoil amount is fitted bare and grouped afterwards.
    const QString amount = TextForms::bareMoneyText(entry.importo);
    t[at(LayoutField::Importo)] = TextForms::groupedAmount(amount);
    t[at(LayoutField::BisImporto)] =
        TextForms::groupedAmount(FitText(device, amount, width(LayoutField::BisImporto)).trimmed());
    t[at(LayoutField::Intestazione)] = FitText(device, entry.intestazione, width(LayoutField::Intestazione));
    t[at(LayoutField::BisIntestazione)] = FitText(device, entry.intestazione, width(LayoutField::BisIntestazione));
    // An amount too large for words shows its overflow message instead.
    if (entry.importo / 10000.0 > LargestAmountInWords)
        whole = false;
    t[at(LayoutField::ImportoLettere)] = FitAmountInWords(device, entry.importo, width(LayoutField::ImportoLettere));
    if (entry.firma)
        t[at(LayoutField::Firma)] = FitText(device, *entry.firma, width(LayoutField::Firma));
    if (entry.causa)
        t[at(LayoutField::BisCausa)] = FitText(device, *entry.causa, width(LayoutField::BisCausa));
    return t;
}

// What a run reads before it prints: the layout and the list's checks.
struct RunData {
    LayoutLoad load = LayoutLoad::Loaded;
    PrintLayout layout;
    LayoutNumbering numbering;
    std::optional<QList<EntryRecord>> entries; // empty when they could not be read
    qint32 list = 0;
    QList<UnreadableEntry> unreadable; // rows of the list that cannot be read
};

// The layout and the list's checks, on one connection closed before anything
// is shown.
RunData readRun(const CheckRunRequest &request)
{
    RunData data;
    ArchiveConnection archive(AppState::databasePath);
    data.load = loadPrintLayout(archive, request.layoutKey, data.layout, &data.numbering);
    if (data.load != LayoutLoad::Loaded)
        return data;
    const std::optional<qint64> list =
        readWholeNumber(request.listCode.trimmed(), 0, std::numeric_limits<qint32>::max());
    if (!list)
        return data;
    data.list = static_cast<qint32>(*list);
    StoreResult<EntryStore::ListEntries> read = EntryStore::entriesOfList(archive, data.list);
    if (read.isDone()) {
        EntryStore::ListEntries rows = std::move(read).value();
        data.entries = std::move(rows.entries);
        data.unreadable = std::move(rows.unreadable);
    }
    return data;
}

// The checks of a reprint, from and to as numbers of the run (1 is the first).
struct CheckRange {
    qint32 from = 1;
    qint32 to = std::numeric_limits<qint32>::max();
};

// The device a run prints on: the printer the user chooses (null when the
// user cancels), or the preview's; the caller keeps it.
using DeviceSource = std::function<PrintDevice *()>;

// A number of a check as typed for a reprint: a whole number from 1 to 32767.
std::optional<qint32> checkNumber(const QString &text)
{
    const std::optional<qint32> n = sheetCount(text.trimmed());
    if (!n || *n < 1)
        return std::nullopt;
    return n;
}

// `reg` is null for a preview, which records nothing.
RunResult runChecks(const CheckRunRequest &request, const DeviceSource &openDevice, bool askForNewSheets,
                    RunRegister *reg)
{
    if (request.listCode.trimmed().isEmpty())
        return refuse(Texts::get(Text::IndicareElenco), RunFocus::ListCode);
    if (request.layoutText.trimmed().isEmpty())
        return refuse(Texts::get(Text::IndicareModelloAssegno), RunFocus::LayoutSelector);
    // A count that is no number is refused before the printer is asked for.
    std::optional<qint32> firstSheetCount;
    if (const QString count = request.firstSheetCount.trimmed(); !count.isEmpty()) {
        firstSheetCount = sheetCount(count);
        if (!firstSheetCount)
            return refuse(Texts::get(Text::FormatoErrato), RunFocus::FirstSheetCount);
    }
    CheckRange range;
    if (!request.fromCheck.trimmed().isEmpty() || !request.toCheck.trimmed().isEmpty()) {
        const std::optional<qint32> from = checkNumber(request.fromCheck);
        if (!from)
            return refuse(Texts::get(Text::FormatoErrato), RunFocus::FromCheck);
        const std::optional<qint32> to = checkNumber(request.toCheck);
        if (!to || *to < *from)
            return refuse(Texts::get(Text::FormatoErrato), RunFocus::ToCheck);
        range = {*from, *to};
    }
    PrintDevice *const device = openDevice();
    if (!device)
        return {RunOutcome::Cancelled, RunFocus::None};
    if (replacesTheArchive(*device))
        return {RunOutcome::Stopped, RunFocus::None};
    BusyPointer busy;

    RunData data = readRun(request);
    if (data.load != LayoutLoad::Loaded) {
        reportLayoutLoad(data.load, request.layoutKey, MsgTitle::Main, QString());
        return {RunOutcome::Stopped, RunFocus::None};
    }
    if (!data.entries)
        return stopOnFailure(*device);
    // A payment the archive holds is never left out in silence, nor are the
    // run's numbers of the others shifted: nothing prints until the row is mended.
    if (!data.unreadable.isEmpty()) {
        showMessage(EntryTexts::unreadableText(data.list, data.unreadable, Text::NullaStampato), MsgTitle::Program,
                    MsgIcon::Exclamation);
        return {RunOutcome::Stopped, RunFocus::None};
    }
    PrintLayout &layout = data.layout;
    QList<EntryRecord> &entries = *data.entries;
    if (entries.isEmpty()) {
        showMessage(Texts::get(Text::NonRisultanoAssegni), MsgTitle::Program, MsgIcon::Exclamation);
        return {RunOutcome::Stopped, RunFocus::None};
    }
    // A reprint names checks the list has: its last one at most.
    if (range.to != std::numeric_limits<qint32>::max()) {
        if (range.to > entries.size()) {
            showMessage(Texts::get(Text::NonTantiAssegni) + Texts::joinedNumber(entries.size()), MsgTitle::Program,
                        MsgIcon::Exclamation);
            return {RunOutcome::Stopped, RunFocus::ToCheck};
        }
        entries = entries.mid(range.from - 1, range.to - range.from + 1);
    }

    // A stored check whose amount no check can carry (from an older archive or
    // another program) is not printed, nor given a place on the sheet: each is
    // named before the sheets are asked for, and the others print.
    RunResult result;
    {
        QList<EntryRecord> printable;
        printable.reserve(entries.size());
        for (const EntryRecord &entry : std::as_const(entries)) {
            if (TextForms::isCheckAmount(entry.importo)) {
                printable.append(entry);
                continue;
            }
            showMessage(Texts::get(Text::AttenzioneAssegnoNImporto) + Texts::joinedNumber(entry.ordinale) + u" ("_s +
                            entry.intestazione + u") "_s + Texts::get(Text::ImportoNonStampabile) + u' ' +
                            TextForms::moneyText(entry.importo),
                        MsgTitle::Program, MsgIcon::Exclamation);
            ++result.checksNotWhole;
        }
        if (printable.isEmpty()) {
            result.outcome = RunOutcome::Stopped;
            return result;
        }
        entries = std::move(printable);
    }
    // The checks that print are the run's: asked about, numbered and recorded.
    if (reg) {
        const bool reprint = range.to != std::numeric_limits<qint32>::max();
        switch (reg->begin(AppState::databasePath, request.layoutKey, entries, device->destinationName(), reprint,
                           request.printAgain, request.firstCheckNumber, busy)) {
        case RunRegister::Start::Go: break;
        case RunRegister::Start::Declined: result.outcome = RunOutcome::Cancelled; return result;
        case RunRegister::Start::Stopped: result.outcome = RunOutcome::Stopped; return result;
        }
    }

    SheetPlace place{1, !request.noHeaderOnFirstSheet};
    int sheet = 1; // counts the sheets that have checks on them
    const QString jobPrefix = sheetJobPrefix(request.listCode);
    device->setDocumentName(jobPrefix + QString::number(sheet));
    DateTexts dates(layout.yearDigits);
    bool firstSheetStarted = false;
    qint32 allowedOnSheet = 0;
    // Each check costs a fixed number of measurements and prints.
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const EntryRecord &entry = entries.at(index);
        bool whole = true;
        const CheckTexts texts = textsOf(*device, layout, entry, request.printDate, dates, whole);
        if (place.position == 1 && !firstSheetStarted) {
            allowedOnSheet = firstSheetCount.value_or(layout.checksPerSheet);
            firstSheetStarted = true;
        }
        if (allowedOnSheet < place.position) {
            device->endDocument();
            if (device->failed())
                return stopOnFailure(*device, result);
            if (!recordSheet(reg, *device, sheet, false)) {
                result.outcome = RunOutcome::Stopped;
                return finishRun(*device, result);
            }
            if (askForNewSheets) {
                if (showMessage(Texts::get(Text::InserireNuovoFoglio), MsgTitle::Program, MsgIcon::None,
                                MsgButtons::OkCancel) != MsgAnswer::Ok) {
                    result.outcome = RunOutcome::Cancelled;
                    return finishRecorded(*device, result, reg, sheet);
                }
            }
            if (place.position > 1)
                device->setDocumentName(jobPrefix + QString::number(++sheet));
            allowedOnSheet = layout.checksPerSheet;
            place = {1, true};
        }
        // A preview shows the numbers a run would propose: from the layout's next.
        const std::optional<qint64> number =
            reg ? reg->numberOf(index)
                : (data.numbering.numbered ? std::optional<qint64>(data.numbering.next + index) : std::nullopt);
        NumberTexts numbers;
        if (number)
            numbers.fill(QString::number(*number));
        if (!PrintCheck(*device, layout, place, texts, numbers))
            whole = false;
        if (reg)
            reg->placed(index, sheet, qint16(place.position));
        if (!whole)
            ++result.checksNotWhole;
        if (device->failed())
            return stopOnFailure(*device, result);
        ++place.position;
    }
    return finishRecorded(*device, result, reg, sheet);
}

// The printer the user chooses, kept in `chosen`.
DeviceSource printerChosenInto(std::unique_ptr<PrintDevice> &chosen)
{
    return [&chosen] {
        chosen = prompt().choosePrinter();
        return chosen.get();
    };
}

} // namespace

RunResult printChecks(const CheckRunRequest &request)
{
    std::unique_ptr<PrintDevice> chosen;
    RunRegister reg;
    return runChecks(request, printerChosenInto(chosen), true, &reg);
}

RunResult printChecksUnrecorded(const CheckRunRequest &request)
{
    std::unique_ptr<PrintDevice> chosen;
    return runChecks(request, printerChosenInto(chosen), true, nullptr);
}

CheckPreview previewChecks(const CheckRunRequest &request)
{
    PreviewPrintDevice device;
    CheckPreview preview;
    const auto withScan = [&device, &request]() -> PrintDevice * {
        // The scan only helps the eye: a layout without one, or one that
        // cannot be read, is previewed on white.
        ArchiveConnection archive(AppState::databasePath);
        const StoreResult<LayoutImage> scan = LayoutImageStore::load(archive, request.layoutKey);
        if (scan.isDone())
            device.setSheetScan(scan.value().picture(), scan.value().widthMm);
        return &device;
    };
    preview.result = runChecks(request, withScan, false, nullptr);
    preview.sheets = device.sheets();
    return preview;
}

std::optional<PrintLayout> loadMaskLayout(qint32 layoutKey)
{
    PrintLayout layout;
    LayoutLoad load;
    {
        ArchiveConnection archive(AppState::databasePath);
        load = loadPrintLayout(archive, layoutKey, layout);
    }
    if (load == LayoutLoad::Loaded)
        return layout;
    reportLayoutLoad(load, layoutKey, MsgTitle::None, u" "_s);
    return std::nullopt;
}

CheckTexts maskRuns(PrintDevice &device, const PrintLayout &layout)
{
    device.setFontSize(10);
    CheckTexts runs;
    // Eleven fields: a fixed cost per mask.
    for (int i = 0; i < LayoutFieldCount; ++i)
        runs[i] = PlaceholderRun(device, layout.fields[i].width);
    return runs;
}

NumberTexts maskNumberRuns(PrintDevice &device, const PrintLayout &layout)
{
    NumberTexts runs;
    // The check number's two places, at the font maskRuns set.
    for (int i = 0; i < NumberFieldCount; ++i)
        runs[i] = PlaceholderRun(device, layout.numberFields[i].width);
    return runs;
}

qint32 maskPlaces(const PrintLayout &layout, MaskChecks checks)
{
    // From the first position, below the header strip whatever the main
    // window's options say; one sheet at most, however many checks it holds.
    return checks == MaskChecks::Sheet ? std::max<qint32>(1, layout.checksPerSheet) : 1;
}

RunResult printMask(const QString &layoutText, qint32 layoutKey, MaskChecks checks)
{
    if (layoutText.trimmed().isEmpty())
        return refuse(Texts::get(Text::IndicareModelloAssegno), RunFocus::LayoutSelector);
    const std::unique_ptr<PrintDevice> device = prompt().choosePrinter();
    if (!device)
        return {RunOutcome::Cancelled, RunFocus::None};
    if (replacesTheArchive(*device))
        return {RunOutcome::Stopped, RunFocus::None};
    BusyPointer busy;

    const std::optional<PrintLayout> layout = loadMaskLayout(layoutKey);
    if (!layout)
        return {RunOutcome::Stopped, RunFocus::None};

    device->setDocumentName(u"Assegni - "_s + Texts::get(Text::StampaMaschera) + u" - "_s + layoutText.trimmed());
    const CheckTexts runs = maskRuns(*device, *layout);
    const NumberTexts numberRuns = maskNumberRuns(*device, *layout);
    RunResult result;
    for (qint32 position = 1; position <= maskPlaces(*layout, checks); ++position)
        if (!PrintCheck(*device, *layout, SheetPlace{position, true}, runs, numberRuns))
            ++result.checksNotWhole;
    if (device->failed())
        return stopOnFailure(*device, result);
    return finishRun(*device, result);
}
