#pragma once

#include "shell/Prompt.h"

#include <QString>
#include <functional>

// The prompt of assegni-cli: nobody is there to answer, so messages go to
// standard error, questions take the answer that lets a batch go on without
// harm, and the printer is the PDF file or the printer queue named on the
// command line.
class CliPrompt : public Prompt {
public:
    // The file that choosePrinter() prints to; empty: no printer.
    void setPdfPath(const QString &path) { pdfPath_ = path; }
    // Or the device that choosePrinter() opens: a printer queue.
    void setPrinter(std::function<std::unique_ptr<PrintDevice>()> open) { openPrinter_ = std::move(open); }
    // How many messages and questions have been written to standard error.
    int shownCount() const { return shown_; }

    // A sheet is full: the next one is the next page, asked of nobody (OK).
    // Yes/No questions are written and answered No; other messages written.
    MsgAnswer message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons) override;
    std::optional<QString> openFile(const FileRequest &request) override;
    std::optional<QString> saveFile(const FileRequest &request) override;
    std::unique_ptr<PrintDevice> choosePrinter() override;
    std::unique_ptr<PrintDevice> printerInForce() override;
    void setupPrinter() override {}
    void showHelp(const QString &, int, int) override {}
    void setBusy(bool) override {}

    // Writes one line to standard error, with the title in front when there is one.
    static void writeError(const QString &text, const QString &title = QString());

private:
    QString pdfPath_;
    std::function<std::unique_ptr<PrintDevice>()> openPrinter_;
    int shown_ = 0;
};
