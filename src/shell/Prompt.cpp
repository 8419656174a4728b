#include "shell/Prompt.h"

#include "shell/PrintDevice.h"
#include "shell/Texts.h"

#include <utility>

namespace {
Prompt *current = nullptr;
}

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

MsgAnswer showMessage(const QString &text, int titleText, MsgIcon icon, MsgButtons buttons)
{
    return prompt().message(text, titleText ? Texts::get(titleText) : QString(), icon, buttons);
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
        prompt().setBusy(false);
    }
}

void BusyPointer::hold()
{
    if (!busy_) {
        busy_ = true;
        prompt().setBusy(true);
    }
}
