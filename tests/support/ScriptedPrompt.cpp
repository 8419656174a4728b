/*
 * Stands in for the user in tests by playing back a queue of announced calls. The expect functions
 * append to expected_, and each prompt function packs what it was given into a Call and hands it
 * to take(), which logs it, removes the front of the queue and compares the two. A match gives the
 * announced answer; a mismatch fails the test and gives a neutral answer instead, so the code
 * under test still runs on. Announcements must be made before the code that asks, in the order it
 * asks.
 */
#include "support/ScriptedPrompt.h"

#include "printing/PdfPrintDevice.h"
#include "printing/ui/PrinterPrintDevice.h"

#include <QPrinter>
#include <QTest>

namespace {

const char *kindName(ScriptedPrompt::Call::Kind kind)
{
    using K = ScriptedPrompt::Call::Kind;
    // Without a default case the compiler can point out a kind added later and not named here.
    switch (kind) {
    case K::Message: return "message";
    case K::OpenFile: return "open-file dialog";
    case K::SaveFile: return "save-file dialog";
    case K::ChoosePrinter: return "printer dialog";
    case K::PrinterInForce: return "printer in force";
    case K::SetupPrinter: return "printer set-up";
    case K::Help: return "help";
    case K::Password: return "password dialog";
    case K::Text: return "text question";
    }
    return "?";
}

// qFail records the failure but normally returns, so whatever follows a fail() must still leave a
// usable result.
void fail(const QString &what)
{
    QTest::qFail(qPrintable(what), __FILE__, __LINE__);
}

QString describe(const ScriptedPrompt::Call &c)
{
    return QStringLiteral("%1 [text \"%2\", title \"%3\", icon %4, buttons %5]")
        .arg(QString::fromLatin1(kindName(c.kind)), c.text, c.title)
        .arg(static_cast<int>(c.icon))
        .arg(static_cast<int>(c.buttons));
}

} // namespace

// setPrompt() gives back the prompt it replaced, which the destructor restores: of two nested
// ones, the inner must go first.
ScriptedPrompt::ScriptedPrompt()
    : previous_(setPrompt(this))
{}

ScriptedPrompt::~ScriptedPrompt()
{
    setPrompt(previous_);
    // Only the first of the announcements left over is named.
    if (!expected_.isEmpty())
        fail(QStringLiteral("announced but never came: ") + describe(expected_.first().call));
}

void ScriptedPrompt::expectMessage(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                                   MsgAnswer answer)
{
    Expected e;
    e.call.kind = Call::Kind::Message;
    e.call.text = text;
    e.call.title = title;
    e.call.icon = icon;
    e.call.buttons = buttons;
    e.answer = answer;
    expected_.append(e);
}

void ScriptedPrompt::expectOpenFile(std::optional<QString> answer)
{
    Expected e;
    e.call.kind = Call::Kind::OpenFile;
    e.path = std::move(answer);
    expected_.append(e);
}

void ScriptedPrompt::expectSaveFile(std::optional<QString> answer)
{
    Expected e;
    e.call.kind = Call::Kind::SaveFile;
    e.path = std::move(answer);
    expected_.append(e);
}

void ScriptedPrompt::expectPrinter(std::optional<QString> pdfPath)
{
    Expected e;
    e.call.kind = Call::Kind::ChoosePrinter;
    e.path = std::move(pdfPath);
    expected_.append(e);
}

void ScriptedPrompt::expectPrinterInForce(std::optional<QString> pdfPath)
{
    Expected e;
    e.call.kind = Call::Kind::PrinterInForce;
    e.path = std::move(pdfPath);
    expected_.append(e);
}

// Sets queue and not path, which is how choosePrinter() tells a printer queue from a PDF file or a
// cancel.
void ScriptedPrompt::expectPrinterQueue(const QString &queue, const QString &paper)
{
    Expected e;
    e.call.kind = Call::Kind::ChoosePrinter;
    e.queue = queue;
    e.paper = paper;
    expected_.append(e);
}

void ScriptedPrompt::expectSetupPrinter()
{
    Expected e;
    e.call.kind = Call::Kind::SetupPrinter;
    expected_.append(e);
}

void ScriptedPrompt::expectHelp(const QString &helpFile, int command, int context)
{
    Expected e;
    e.call.kind = Call::Kind::Help;
    e.call.helpFile = helpFile;
    e.call.command = command;
    e.call.context = context;
    expected_.append(e);
}

QList<FileRequest> ScriptedPrompt::fileRequests() const
{
    QList<FileRequest> out;
    for (const Call &c : calls_)
        if (c.kind == Call::Kind::OpenFile || c.kind == Call::Kind::SaveFile)
            out.append(c.file);
    return out;
}

std::optional<ScriptedPrompt::Expected> ScriptedPrompt::take(Call::Kind kind, const Call &received)
{
    // Logged before any check, so calls() also shows the calls that failed.
    calls_.append(received);
    // Whatever waits for the user does so with the normal pointer. The printer
    // in force is taken without asking; a server's password is asked from inside
    // its connection, under whatever pointer its caller holds, and the prompt's
    // own dialog shows the normal one.
    if (busyDepth_ > 0) {
        // The flag falls for any kind of call; the two exempt kinds are only spared the failure.
        pointerNormalAtEveryPrompt_ = false;
        if (kind != Call::Kind::PrinterInForce && kind != Call::Kind::Password)
            fail(QStringLiteral("the busy pointer still shown at ") + describe(received));
    }
    if (expected_.isEmpty()) {
        fail(QStringLiteral("unexpected ") + describe(received));
        return std::nullopt;
    }
    // Removed before it is compared: a mismatch uses up its announcement, and the next call is
    // held against the one after it.
    Expected e = expected_.takeFirst();
    // For the file and printer kinds the kind alone decides; what a file dialog was asked with can
    // be read from fileRequests() afterwards.
    bool same = e.call.kind == kind;
    if (same && kind == Call::Kind::Message)
        same = e.call.text == received.text && e.call.title == received.title && e.call.icon == received.icon &&
               e.call.buttons == received.buttons;
    if (same && kind == Call::Kind::Password)
        same = e.call.text == received.text;
    if (same && kind == Call::Kind::Text)
        same = e.call.text == received.text && e.call.title == received.title && e.call.helpFile == received.helpFile;
    if (same && kind == Call::Kind::Help)
        same = e.call.helpFile == received.helpFile && e.call.command == received.command &&
               e.call.context == received.context;
    if (!same) {
        fail(QStringLiteral("expected ") + describe(e.call) + QStringLiteral("\n   but got ") + describe(received));
        return std::nullopt;
    }
    return e;
}

MsgAnswer ScriptedPrompt::message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons)
{
    Call c{Call::Kind::Message, text, title, icon, buttons, {}, {}, 0, 0};
    const auto e = take(Call::Kind::Message, c);
    // After a failure the question gets the refusing answer its buttons offer, No or Cancel, and
    // otherwise Ok.
    if (!e)
        return isYesNo(buttons) ? MsgAnswer::No : buttons == MsgButtons::OkCancel ? MsgAnswer::Cancel : MsgAnswer::Ok;
    return e->answer;
}

std::optional<QString> ScriptedPrompt::openFile(const FileRequest &request)
{
    Call c{Call::Kind::OpenFile, {}, request.title, MsgIcon::None, MsgButtons::Ok, request, {}, 0, 0};
    const auto e = take(Call::Kind::OpenFile, c);
    // Empty both for an announced cancel and after a failure: the code under test sees a cancel
    // either way.
    return e ? e->path : std::nullopt;
}

std::optional<QString> ScriptedPrompt::saveFile(const FileRequest &request)
{
    Call c{Call::Kind::SaveFile, {}, request.title, MsgIcon::None, MsgButtons::Ok, request, {}, 0, 0};
    const auto e = take(Call::Kind::SaveFile, c);
    return e ? e->path : std::nullopt;
}

std::unique_ptr<PrintDevice> ScriptedPrompt::choosePrinter()
{
    Call c{Call::Kind::ChoosePrinter, {}, {}, MsgIcon::None, MsgButtons::Ok, {}, {}, 0, 0};
    const auto e = take(Call::Kind::ChoosePrinter, c);
    if (e && e->queue) {
        QueuePrinter queue = printerOnQueue(*e->queue, e->paper);
        if (!queue.printer) {
            fail(QStringLiteral("no printer queue ") + *e->queue + QStringLiteral(" with paper ") + e->paper);
            return nullptr;
        }
        // The device gets a bare pointer, so the QPrinter is owned here and must outlive it.
        // Growing the vector moves the owning pointers, not the printers, so devices handed out
        // earlier keep a valid one; none may be used after this prompt is gone.
        printers_.push_back(std::move(queue.printer));
        return std::make_unique<PrinterPrintDevice>(printers_.back().get());
    }
    if (!e || !e->path)
        return nullptr;
    return std::make_unique<PdfPrintDevice>(*e->path);
}

std::unique_ptr<PrintDevice> ScriptedPrompt::printerInForce()
{
    Call c{Call::Kind::PrinterInForce, {}, {}, MsgIcon::None, MsgButtons::Ok, {}, {}, 0, 0};
    const auto e = take(Call::Kind::PrinterInForce, c);
    // Only a path counts here: expectPrinterInForce() never sets a queue.
    if (!e || !e->path)
        return nullptr;
    return std::make_unique<PdfPrintDevice>(*e->path);
}

void ScriptedPrompt::setupPrinter()
{
    Call c{Call::Kind::SetupPrinter, {}, {}, MsgIcon::None, MsgButtons::Ok, {}, {}, 0, 0};
    // There is no answer to give back; take() is called for its log and its checks.
    take(Call::Kind::SetupPrinter, c);
}

void ScriptedPrompt::expectPassword(const QString &archive, std::optional<QString> password)
{
    Expected e;
    e.call.kind = Call::Kind::Password;
    e.call.text = archive;
    // The password travels in path, the one slot for an optional text answer.
    e.path = std::move(password);
    expected_.append(e);
}

void ScriptedPrompt::expectText(const QString &text, const QString &title, const QString &proposed,
                                std::optional<QString> answer)
{
    Expected e;
    e.call.kind = Call::Kind::Text;
    e.call.text = text;
    e.call.title = title;
    e.call.helpFile = proposed; // the proposal, compared as the help file is
    e.path = std::move(answer);
    expected_.append(e);
}

std::optional<QString> ScriptedPrompt::askText(const QString &text, const QString &title, const QString &proposed)
{
    // The proposal goes into the helpFile slot, where expectText() put its own for the comparison.
    Call c{Call::Kind::Text, text, title, MsgIcon::None, MsgButtons::Ok, {}, proposed, 0, 0};
    const std::optional<Expected> e = take(Call::Kind::Text, c);
    return e ? e->path : std::nullopt;
}

std::optional<QString> ScriptedPrompt::askPassword(const QString &archive)
{
    Call c{Call::Kind::Password, archive, {}, MsgIcon::None, MsgButtons::Ok, {}, {}, 0, 0};
    const std::optional<Expected> e = take(Call::Kind::Password, c);
    return e ? e->path : std::nullopt;
}

void ScriptedPrompt::showHelp(const QString &helpFile, int command, int context)
{
    Call c{Call::Kind::Help, {}, {}, MsgIcon::None, MsgButtons::Ok, {}, helpFile, command, context};
    take(Call::Kind::Help, c);
}

void ScriptedPrompt::setBusy(bool busy)
{
    // A depth and not a flag, since busy stretches can nest: set, set, clear leaves 1 and the
    // pointer still busy.
    busyDepth_ += busy ? 1 : -1;
    if (busyDepth_ < 0) {
        // Back to 0, so that the next set counts as 1 again; from -1 it would only reach 0 and
        // pass for not busy.
        busyDepth_ = 0;
        fail(QStringLiteral("the busy pointer was cleared more often than set"));
    }
}
