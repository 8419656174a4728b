#include "printing/CheckRun.h"

#include "archive/ArchiveConnection.h"
#include "layouts/LayoutStore.h"
#include "lists/EntryStore.h"
#include "printing/CheckPrinting.h"
#include "printing/NumberWords.h"
#include "shell/AppState.h"
#include "shell/PrintDevice.h"
#include "shell/Prompt.h"
#include "shell/TextForms.h"
#include "shell/Texts.h"

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A layout row that holds a value its column cannot is refused as unusable,
// with the message of a layout that is not there.
enum class LayoutLoad { Loaded, QueryFailed, Unusable };

LayoutLoad loadPrintLayout(ArchiveConnection &archive, qint32 key, PrintLayout &layout)
{
    const StoreResult<LayoutRecord> record = LayoutStore::load(archive, key);
    if (record.isDone()) {
        layout = PrintLayout::fromRecord(record.value());
        return LayoutLoad::Loaded;
    }
    if (record.isFailed() && record.failure() != StoreFailure::BadValue)
        return LayoutLoad::QueryFailed;
    return LayoutLoad::Unusable;
}

// A number joined into a message: one leading blank unless negative.
QString numberText(qint64 n)
{
    return (n < 0 ? QString() : u" "_s) + QString::number(n);
}

// The two layout messages of the run and the mask differ in their 835 title
// and in the blank between texts 61 and 23.
void reportLayoutLoad(LayoutLoad load, qint32 key, int queryFailedTitle, const QString &between)
{
    if (load == LayoutLoad::QueryFailed)
        showMessage(Texts::get(835), queryFailedTitle, MsgIcon::Exclamation);
    else
        showMessage(Texts::get(61) + between + Texts::get(23) + u" = "_s + numberText(key), 39, MsgIcon::Critical);
}

// The first-sheet count as typed: a whole number from 0 to 32767.
std::optional<qint32> sheetCount(const QString &text)
{
    bool ok = IsAllDigits(text);
    const int count = ok ? text.toInt(&ok) : 0;
    if (!ok || count > 32767)
        return std::nullopt;
    return count;
}

// A refused input: its message, title text 39, and the focus back to it.
RunResult refuse(const QString &text, RunFocus focus)
{
    showMessage(text, 39, MsgIcon::Exclamation);
    return {RunOutcome::Stopped, focus};
}

// The printer or the archive failed during the run: what was printed comes out.
RunResult stopOnFailure(PrintDevice &device, BusyPointer &busy)
{
    device.endDocument();
    busy.release();
    showMessage(Texts::get(844), 0, MsgIcon::Exclamation);
    return {RunOutcome::Stopped, RunFocus::None};
}

CheckTexts textsOf(PrintDevice &device, const PrintLayout &layout, const EntryRecord &entry, bool printDate,
                   BusyPointer &busy)
{
    const auto width = [&layout](LayoutField f) { return double(layout.field(f).width); };
    const auto at = [](LayoutField f) { return static_cast<int>(f); };
    CheckTexts t;
    t[at(LayoutField::Citta)] = FitText(device, entry.citta, width(LayoutField::Citta));
    if (entry.data.isValid()) {
        if (printDate)
            t[at(LayoutField::Data)] = TextForms::dayMonthText(entry.data);
        t[at(LayoutField::Anno)] =
            layout.yearDigits == 2 ? TextForms::twoDigitYearText(entry.data) : TextForms::yearText(entry.data);
        t[at(LayoutField::BisData)] = FitText(device, TextForms::fullDateText(entry.data), width(LayoutField::BisData));
    }
    // The counterfoil amount is fitted bare and grouped afterwards.
    const QString amount = TextForms::amountText(entry.importo);
    t[at(LayoutField::Importo)] = AggiungiPunti(amount.trimmed());
    t[at(LayoutField::BisImporto)] = AggiungiPunti(FitText(device, amount, width(LayoutField::BisImporto)).trimmed());
    t[at(LayoutField::Intestazione)] = FitText(device, entry.intestazione, width(LayoutField::Intestazione));
    t[at(LayoutField::BisIntestazione)] = FitText(device, entry.intestazione, width(LayoutField::BisIntestazione));
    const double value = entry.importo / 10000.0;
    // An amount too large for words shows its overflow message: with the normal pointer.
    const bool overflows = value > LargestAmountInWords;
    if (overflows)
        busy.release();
    t[at(LayoutField::ImportoLettere)] = FitAmountInWords(device, value, width(LayoutField::ImportoLettere));
    if (overflows)
        busy.hold();
    if (entry.firma)
        t[at(LayoutField::Firma)] = FitText(device, *entry.firma, width(LayoutField::Firma));
    if (entry.causa)
        t[at(LayoutField::BisCausa)] = FitText(device, *entry.causa, width(LayoutField::BisCausa));
    return t;
}

// The layout and the list's checks, on one connection closed before anything
// is shown; `entriesRead` tells whether the checks could be read.
LayoutLoad readRun(const CheckRunRequest &request, PrintLayout &layout, QList<EntryRecord> &entries, bool &entriesRead)
{
    ArchiveConnection archive(AppState::databasePath);
    const LayoutLoad load = loadPrintLayout(archive, request.layoutKey, layout);
    if (load != LayoutLoad::Loaded)
        return load;
    bool isNumber = false;
    const qint32 list = request.listCode.trimmed().toInt(&isNumber);
    if (!isNumber)
        return load;
    StoreResult<QList<EntryRecord>> read = EntryStore::entriesOfList(archive, list);
    entriesRead = read.isDone();
    if (entriesRead)
        entries = std::move(read).value();
    return load;
}

} // namespace

RunResult PrintChecks(const CheckRunRequest &request)
{
    if (request.listCode.trimmed().isEmpty())
        return refuse(Texts::get(59), RunFocus::ListCode);
    if (request.layoutText.trimmed().isEmpty())
        return refuse(Texts::get(60), RunFocus::LayoutSelector);
    // A count that is no number is refused before the printer is asked for.
    std::optional<qint32> firstSheetCount;
    if (const QString count = request.firstSheetCount.trimmed(); !count.isEmpty()) {
        firstSheetCount = sheetCount(count);
        if (!firstSheetCount)
            return refuse(Texts::get(25), RunFocus::FirstSheetCount);
    }
    const std::unique_ptr<PrintDevice> device = prompt().choosePrinter();
    if (!device)
        return {RunOutcome::Cancelled, RunFocus::None};
    BusyPointer busy;

    PrintLayout layout;
    QList<EntryRecord> entries;
    bool entriesRead = false;
    if (const LayoutLoad load = readRun(request, layout, entries, entriesRead); load != LayoutLoad::Loaded) {
        busy.release();
        reportLayoutLoad(load, request.layoutKey, 31, QString());
        return {RunOutcome::Stopped, RunFocus::None};
    }
    if (!entriesRead)
        return stopOnFailure(*device, busy);
    if (entries.isEmpty()) {
        busy.release();
        showMessage(Texts::get(62), 39, MsgIcon::Exclamation);
        return {RunOutcome::Stopped, RunFocus::None};
    }

    layout.headerFlag = !request.noHeaderOnFirstSheet;
    layout.position = 1;
    bool firstSheetStarted = false;
    qint32 allowedOnSheet = 0;
    // One pass over the checks, each a fixed number of measurements and prints.
    for (const EntryRecord &entry : entries) {
        const CheckTexts texts = textsOf(*device, layout, entry, request.printDate, busy);
        if (layout.position == 1 && !firstSheetStarted) {
            allowedOnSheet = firstSheetCount.value_or(layout.checksPerSheet);
            firstSheetStarted = true;
        }
        if (allowedOnSheet < layout.position) {
            device->endDocument();
            if (device->failed())
                return stopOnFailure(*device, busy);
            busy.release();
            if (showMessage(Texts::get(69), 39, MsgIcon::None, MsgButtons::OkCancel) != MsgAnswer::Ok)
                return {RunOutcome::Cancelled, RunFocus::None};
            busy.hold();
            allowedOnSheet = layout.checksPerSheet;
            layout.position = 1;
            layout.headerFlag = true;
        }
        PrintCheck(*device, layout, texts, &busy);
        if (device->failed())
            return stopOnFailure(*device, busy);
        ++layout.position;
    }
    device->endDocument();
    if (device->failed())
        return stopOnFailure(*device, busy);
    return {RunOutcome::Printed, RunFocus::None};
}

RunResult PrintMask(const QString &layoutText, qint32 layoutKey)
{
    if (layoutText.trimmed().isEmpty())
        return refuse(Texts::get(60), RunFocus::LayoutSelector);
    const std::unique_ptr<PrintDevice> device = prompt().choosePrinter();
    if (!device)
        return {RunOutcome::Cancelled, RunFocus::None};
    BusyPointer busy;

    PrintLayout layout;
    LayoutLoad load;
    {
        ArchiveConnection archive(AppState::databasePath);
        load = loadPrintLayout(archive, layoutKey, layout);
    }
    if (load != LayoutLoad::Loaded) {
        busy.release();
        reportLayoutLoad(load, layoutKey, 0, u" "_s);
        return {RunOutcome::Stopped, RunFocus::None};
    }

    // Below the header strip whatever the main window's options say.
    layout.headerFlag = true;
    device->setFontSize(10);
    CheckTexts runs;
    // Eleven fields: a fixed cost per mask.
    for (int i = 0; i < LayoutFieldCount; ++i)
        runs[i] = PlaceholderRun(*device, layout.fields[i].width);
    layout.position = 1;
    PrintCheck(*device, layout, runs, &busy);
    device->endDocument();
    if (device->failed())
        return stopOnFailure(*device, busy);
    return {RunOutcome::Printed, RunFocus::None};
}
