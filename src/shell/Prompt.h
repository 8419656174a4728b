#pragma once

#include "shell/TextNames.h"

#include <QString>
#include <memory>
#include <optional>

class PrintDevice;

enum class MsgIcon { None, Information, Exclamation, Critical };
// YesNo has Yes as the button Enter presses; a question whose Yes destroys
// something (a layout, an archive, a table) is YesNoDefaultNo, so Enter keeps it.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoDefaultNo };
enum class MsgAnswer { Ok, Cancel, Yes, No };

inline bool isYesNo(MsgButtons buttons)
{
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoDefaultNo;
}

// What a file dialog is opened with.
struct FileRequest {
    QString title;
    QString filter; // description and pattern pairs, every piece separated by "|"
    int filterIndex = 0;
    QString fileName; // the name the dialog starts with
};

// Every message box, question, file dialog, printer dialog, help request and
// busy pointer of the program goes through the one Prompt in force, so that
// the windows, the command line and the tests each answer them their own way.
class Prompt {
public:
    virtual ~Prompt() = default;

    virtual MsgAnswer message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons) = 0;

    // The full path chosen, or empty optional on cancel.
    virtual std::optional<QString> openFile(const FileRequest &request) = 0;
    virtual std::optional<QString> saveFile(const FileRequest &request) = 0;

    // The printer dialog of a print command: the device to print on, or null on cancel.
    virtual std::unique_ptr<PrintDevice> choosePrinter() = 0;

    // The printer in force (the last one chosen or set up, else the system's
    // default), without a dialog; null when there is none.
    virtual std::unique_ptr<PrintDevice> printerInForce();

    // The printer set-up entry: the dialog alone, nothing read back.
    virtual void setupPrinter() = 0;

    // Help file of the current language; command 3 is the contents page,
    // command 1 the page of the context number.
    virtual void showHelp(const QString &helpFile, int command, int context) = 0;

    virtual void setBusy(bool busy) = 0;
    // The password of a server archive (`archive` is its URI without one) that
    // libpq found nowhere; empty optional when none is given. Asked at most
    // once a session while it works: the connection keeps it in memory only.
    virtual std::optional<QString> askPassword(const QString &archive);
    // A short text asked for (a number), the box holding `proposed` to start
    // with; empty optional on cancel. Without anybody to ask, the proposal.
    virtual std::optional<QString> askText(const QString &text, const QString &title, const QString &proposed);
};

Prompt &prompt();
// Puts `prompt` in force and gives the one it replaces (may be null). Not owned:
// the caller keeps it alive while in force.
Prompt *setPrompt(Prompt *prompt);

// The title of a message: a text of the table, or none.
using MessageTitle = std::optional<Text>;

// The titles a message may have.
namespace MsgTitle {
constexpr MessageTitle None = std::nullopt;
constexpr Text Main = Text::MarvoltStampaAssegni; // the main window's caption
constexpr Text Program = Text::StampaAssegni;
} // namespace MsgTitle

// A message titled `title` (MsgTitle::None: no title).
// It shows with the normal pointer whatever BusyPointer is held, and the busy
// pointer comes back once it is answered.
MsgAnswer showMessage(const QString &text, MessageTitle title, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok);

// The busy pointer while in scope; release() gives the normal pointer back early
// (before a question of the prompt other than a message, which needs none) and
// hold() takes it again.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
    void release();
    void hold();

private:
    bool busy_ = false;
};
