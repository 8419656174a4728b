#include "shell/Prompt.h"

#include "shell/PrintDevice.h"
#include "shell/Texts.h"

#include <utility>

namespace {
Prompt *current = nullptr;
// The busy pointers held now, each one a level of the prompt's pointer.
int busyHeld = 0;
} // namespace

std::optional<QString> Prompt::askPassword(const QString &)
{
    return std::nullopt;
}

std::optional<QString> Prompt::askText(const QString &, const QString &, const QString &proposed)
{
    return proposed;
}

std::unique_ptr<PrintDevice> Prompt::printerInForce()
{
    return nullptr;
}

Prompt &prompt()
{
    Q_ASSERT_X(current, "prompt", "no prompt installed");
    return *current;
}

Prompt *setPrompt(Prompt *p)
{
    return std::exchange(current, p);
}

MsgAnswer showMessage(const QString &text, MessageTitle title, MsgIcon icon, MsgButtons buttons)
{
    // A message waits with the normal pointer; the work that goes on after it
    // has the busy one again.
    Prompt &p = prompt();
    const int held = busyHeld;
    for (int i = 0; i < held; ++i)
        p.setBusy(false);
    const MsgAnswer answer = p.message(text, title ? Texts::get(*title) : QString(), icon, buttons);
    for (int i = 0; i < held; ++i)
        p.setBusy(true);
    return answer;
}

BusyPointer::BusyPointer()
{
    hold();
}

BusyPointer::~BusyPointer()
{
    release();
}

void BusyPointer::release()
{
    if (busy_) {
        busy_ = false;
        --busyHeld;
        prompt().setBusy(false);
    }
}

void BusyPointer::hold()
{
    if (!busy_) {
        busy_ = true;
        ++busyHeld;
        prompt().setBusy(true);
    }
}
