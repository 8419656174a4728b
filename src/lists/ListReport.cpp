/*
 * Builds the printed report of one list and sends it to a paged device. Preparation reads the page
 * template first, then the list's description, checks and printed numbers, and gives a report only
 * when template and data are complete. From then on the report holds its own layout and content,
 * and drawing and page counting hand that same pair to ListReportPages without going back to the
 * archive. The template's file name is kept beside them for the message of a failed drawing.
 */
#include "lists/ListReport.h"

#include "archive/ArchiveConnection.h"
#include "lists/EntryStore.h"
#include "lists/EntryTexts.h"
#include "lists/ListReportPages.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/Digits.h"
#include "shell/PrintDevice.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"
#include "shell/WriteGuard.h"

#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <limits>

using namespace Qt::StringLiterals;

ListReport::ListReport(ListReportTemplate layout, ListReportContent content)
    : layout_(std::move(layout))
    , content_(std::move(content))
    , fileName_(templateFileName(AppState::linguaCorrente))
{}

ListReport::ListReport(ListReportTemplate layout, ListReportContent content, QString fileName)
    : layout_(std::move(layout))
    , content_(std::move(content))
    , fileName_(std::move(fileName))
{}

// Any language but English and Spanish, an unknown value included, falls back to ElAsse.html.
QString ListReport::templateFileName(qint16 languageBase)
{
    switch (languageBase) {
    case AppState::English: return u"ElAsseEN.html"_s;
    case AppState::Spanish: return u"ElAsseES.html"_s;
    default: return u"ElAsse.html"_s;
    }
}

// A template that cannot be read ends the preparation before the archive is opened, and no message
// is shown here for it; the failures further down show theirs before returning nothing.
std::optional<ListReport> ListReport::prepare(qint32 list)
{
    std::optional<ListReportTemplate> layout = ListReportTemplate::read(templateFileName(AppState::linguaCorrente));
    if (!layout)
        return std::nullopt;
    BusyPointer busy;
    ListReportContent content;
    content.code = list;
    content.printDate = Clock::today();
    {
        ArchiveConnection archive(AppState::databasePath);
        const StoreResult<QString> description = EntryStore::listDescription(archive, list);
        // Only a failed read of the description stops here. A list that is not found goes on to
        // the reading of its checks.
        StoreResult<EntryStore::ListEntries> entries = description.isFailed()
                                                           ? StoreResult<EntryStore::ListEntries>::failed()
                                                           : EntryStore::entriesOfList(archive, list);
        if (!entries.isDone()) {
            showMessage(Texts::get(Text::ErroreAccessoDati), MsgTitle::None, MsgIcon::Exclamation);
            return std::nullopt;
        }
        // A report whose totals leave out a payment the archive holds would mislead.
        if (!entries.value().unreadable.isEmpty()) {
            showMessage(EntryTexts::unreadableText(list, entries.value().unreadable, Text::NullaStampato),
                        MsgTitle::Program, MsgIcon::Exclamation);
            return std::nullopt;
        }
        StoreResult<QHash<qint32, qint64>> numbers = EntryStore::printedNumbers(archive, list);
        if (!numbers.isDone()) {
            showMessage(Texts::get(Text::ErroreAccessoDati), MsgTitle::None, MsgIcon::Exclamation);
            return std::nullopt;
        }
        // For a list that was not found the description stays empty, and the report is still made.
        if (description.isDone())
            content.description = description.value();
        content.entries = std::move(entries).value().entries;
        content.checkNumbers = std::move(numbers).value();
    }
    return ListReport(std::move(*layout), std::move(content));
}

// Blanks around the number are dropped. The upper bound is that of qint32, so the cast below loses
// nothing: 2147483647 is accepted, 2147483648 gives no code.
std::optional<qint32> ListReport::listCode(const QString &typed)
{
    const std::optional<qint64> value = readWholeNumber(typed.trimmed(), 0, std::numeric_limits<qint32>::max());
    if (!value)
        return std::nullopt;
    return static_cast<qint32>(*value);
}

void ListReport::showPrintFailure()
{
    ListReportTemplate::showFailure(templateFileName(AppState::linguaCorrente));
}

// Portrait paper of a standard size is kept, so portrait Letter stays Letter; landscape A5 or a
// custom size becomes portrait A4.
void ListReport::useReportPaper(QPagedPaintDevice &device)
{
    const QPageLayout page = device.pageLayout();
    if (page.pageSize().id() == QPageSize::Custom || page.orientation() != QPageLayout::Portrait) {
        device.setPageOrientation(QPageLayout::Portrait);
        device.setPageSize(QPageSize(QPageSize::A4));
    }
}

// Draws on the device with the paper it already has; useReportPaper is not called here, unlike in
// printOn.
bool ListReport::print(QPagedPaintDevice &device) const
{
    BusyPointer busy;
    if (ListReportPages::draw(device, layout_, content_))
        return true;
    ListReportTemplate::showFailure(fileName_);
    return false;
}

bool ListReport::printOn(PrintDevice &printer) const
{
    // The guard is asked before any drawing starts, and only when the output goes to a file.
    const QString file = printer.outputFile();
    if (!file.isEmpty() && !WriteGuard::mayWrite(file))
        return false;
    BusyPointer busy;
    const bool drawn = printer.drawPages([this](QPagedPaintDevice &device) {
        useReportPaper(device);
        return ListReportPages::draw(device, layout_, content_);
    });
    // Finishing comes before failed() is asked, so that an error met while the output is completed
    // counts too; it also runs when the drawing failed.
    printer.finish();
    if (drawn && !printer.failed())
        return true;
    // The template was read whole before: what failed is the file.
    if (!file.isEmpty() && printer.failed())
        WriteGuard::showPdfNotWritten(file);
    else
        ListReportTemplate::showFailure(fileName_);
    return false;
}

// The device's paper is left as it is: for a count that matches printOn, useReportPaper must have
// been applied to it first.
int ListReport::pageCount(QPagedPaintDevice &device) const
{
    return ListReportPages::pageCount(device, layout_, content_);
}
