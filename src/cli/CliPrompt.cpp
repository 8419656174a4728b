/*
 * Stands in for the user during a command-line run: each request gets an immediate answer, and
 * file choices come back empty as if cancelled. A device needs setPrinter() or setPdfPath() to be
 * called first.
 */
#include "cli/CliPrompt.h"

#include "printing/PdfPrintDevice.h"

#include <cstdio>

using namespace Qt::StringLiterals;

MsgAnswer CliPrompt::message(const QString &text, const QString &title, MsgIcon, MsgButtons buttons)
{
    // Returns before the counter, so these prompts are neither written nor included in
    // shownCount().
    if (buttons == MsgButtons::OkCancel)
        return MsgAnswer::Ok;
    writeError(text, title);
    ++shown_;
    return isYesNo(buttons) ? MsgAnswer::No : MsgAnswer::Ok;
}

std::optional<QString> CliPrompt::openFile(const FileRequest &)
{
    return std::nullopt;
}

std::optional<QString> CliPrompt::saveFile(const FileRequest &)
{
    return std::nullopt;
}

std::unique_ptr<PrintDevice> CliPrompt::choosePrinter()
{
    // The queue wins when a PDF path is set as well.
    if (openPrinter_)
        return openPrinter_();
    if (pdfPath_.isEmpty())
        return nullptr;
    return std::make_unique<PdfPrintDevice>(pdfPath_);
}

std::unique_ptr<PrintDevice> CliPrompt::printerInForce()
{
    return choosePrinter();
}

void CliPrompt::writeError(const QString &text, const QString &title)
{
    const QString line = (title.isEmpty() ? text : title + u": "_s + text) + u'\n';
    std::fputs(line.toUtf8().constData(), stderr);
    std::fflush(stderr);
}
