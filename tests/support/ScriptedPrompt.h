#pragma once

#include "shell/Prompt.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;

// The prompt of the tests: every call must have been announced with an
// expect...() in order; the answer comes from the announcement. Any other call,
// or one whose text, title, icon or buttons differ, fails the running test, and
// so does one that would wait for the user under the busy pointer.
class ScriptedPrompt : public Prompt {
public:
    struct Call {
        enum class Kind {
            Message,
            OpenFile,
            SaveFile,
            ChoosePrinter,
            PrinterInForce,
            SetupPrinter,
            Help,
            Password,
            Text
        } kind;
        QString text;
        QString title;
        MsgIcon icon = MsgIcon::None;
        MsgButtons buttons = MsgButtons::Ok;
        FileRequest file;
        QString helpFile;
        int command = 0;
        int context = 0;
    };

    ScriptedPrompt();           // installs itself in place of the prompt in force
    ~ScriptedPrompt() override; // puts that prompt back; fails the test if announced calls never came

    void expectMessage(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok,
                       MsgAnswer answer = MsgAnswer::Ok);
    void expectOpenFile(std::optional<QString> answer);
    void expectSaveFile(std::optional<QString> answer);
    // The printer dialog answered with a PDF file at this path (empty optional: cancel).
    void expectPrinter(std::optional<QString> pdfPath);
    // The printer in force asked for, without a dialog: a PDF file at this path (empty optional: none).
    void expectPrinterInForce(std::optional<QString> pdfPath);
    // The printer dialog answered with a printer queue, at its default paper
    // or the one named, as the windows print on it.
    void expectPrinterQueue(const QString &queue, const QString &paper = QString());
    void expectSetupPrinter();
    void expectHelp(const QString &helpFile, int command, int context);
    // The password of the server archive `archive` (its URI as shown) asked
    // for, answered with `password` (empty optional: none given).
    void expectPassword(const QString &archive, std::optional<QString> password);
    // A text asked for with this question, title and proposal, answered with
    // `answer` (empty optional: cancel).
    void expectText(const QString &text, const QString &title, const QString &proposed, std::optional<QString> answer);

    // Every call received, in order.
    const QList<Call> &calls() const { return calls_; }
    // The file dialog requests received, in order.
    QList<FileRequest> fileRequests() const;
    int pendingCount() const { return static_cast<int>(expected_.size()); }
    bool isBusy() const { return busyDepth_ > 0; }
    // Whether the pointer was normal at every message and dialog.
    bool pointerNormalAtEveryPrompt() const { return pointerNormalAtEveryPrompt_; }
    // Drops what is still announced (after a test has failed on purpose).
    void clear() { expected_.clear(); }

    MsgAnswer message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons) override;
    std::optional<QString> openFile(const FileRequest &request) override;
    std::optional<QString> saveFile(const FileRequest &request) override;
    std::unique_ptr<PrintDevice> choosePrinter() override;
    std::unique_ptr<PrintDevice> printerInForce() override;
    void setupPrinter() override;
    void showHelp(const QString &helpFile, int command, int context) override;
    std::optional<QString> askPassword(const QString &archive) override;
    std::optional<QString> askText(const QString &text, const QString &title, const QString &proposed) override;
    void setBusy(bool busy) override;

private:
    struct Expected {
        Call call;
        MsgAnswer answer = MsgAnswer::Ok;
        std::optional<QString> path;
        std::optional<QString> queue;
        QString paper;
    };
    std::optional<Expected> take(Call::Kind kind, const Call &received);

    QList<Expected> expected_;
    QList<Call> calls_;
    std::vector<std::unique_ptr<QPrinter>> printers_; // of the queues answered, alive while the prompt is
    int busyDepth_ = 0;
    bool pointerNormalAtEveryPrompt_ = true;
    Prompt *previous_ = nullptr;
};
