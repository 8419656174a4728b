#pragma once

#include "shell/Prompt.h"

#include <QPointer>
#include <memory>

class HelpWindow;
class QPrinter;
class QWidget;

// The prompt of the windows: message boxes, file and printer dialogs, the help
// window, the password dialog of a server archive and the wait cursor.
class GuiPrompt : public Prompt {
public:
    GuiPrompt();
    ~GuiPrompt() override;

    // Dialogs open over this window (the active window when none is set).
    void setParentWindow(QWidget *window);

    MsgAnswer message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons) override;
    std::optional<QString> openFile(const FileRequest &request) override;
    std::optional<QString> saveFile(const FileRequest &request) override;
    std::unique_ptr<PrintDevice> choosePrinter() override;
    std::unique_ptr<PrintDevice> printerInForce() override;
    void setupPrinter() override;
    void showHelp(const QString &helpFile, int command, int context) override;
    void setBusy(bool busy) override;
    std::optional<QString> askPassword(const QString &archive) override;
    std::optional<QString> askText(const QString &text, const QString &title, const QString &proposed) override;

    // "desc|pattern|desc|pattern" as the texts give it, in Qt's filter form.
    static QString qtFilter(const QString &filter);

private:
    QWidget *parentWindow() const;
    QPrinter &printer();

    QPointer<QWidget> parent_;
    QPointer<HelpWindow> help_;
    std::unique_ptr<QPrinter> printer_; // kept, so set-up choices hold for the next print
    int busyDepth_ = 0;
};
