#include "app/ui/GuiPrompt.h"

#include "printing/PaintPrintDevice.h"
#include "printing/PdfPrintDevice.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/LeavingBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {

QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Message boxes wait with the normal pointer, whatever the caller holds.
class NormalPointer {
public:
    NormalPointer() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~NormalPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

GuiPrompt::GuiPrompt() = default;
GuiPrompt::~GuiPrompt()
{
    while (busyDepth_-- > 0)
        QApplication::restoreOverrideCursor();
}

void GuiPrompt::setParentWindow(QWidget *window)
{
    parent_ = window;
}

QWidget *GuiPrompt::parentWindow() const
{
    if (QWidget *active = QApplication::activeModalWidget())
        return active;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return parent_;
}

MsgAnswer GuiPrompt::message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons)
{
    NormalPointer pointer;
    LeavingBox::noteMessageShown();
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::NoButton, parentWindow());
    // Paths and descriptions inside a message are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(buttons == MsgButtons::YesNo ? QMessageBox::Yes : QMessageBox::No);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    default: break;
    }
    // Escape on a question means the safe answer.
    if (isYesNo(buttons) && box.clickedButton() != box.button(QMessageBox::Yes))
        return MsgAnswer::No;
    if (buttons == MsgButtons::OkCancel && box.clickedButton() != box.button(QMessageBox::Ok))
        return MsgAnswer::Cancel;
    return MsgAnswer::Ok;
}

QString GuiPrompt::qtFilter(const QString &filter)
{
    const QStringList pieces = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2)
        entries.append(pieces[i].trimmed() + QStringLiteral(" (") + pieces[i + 1].trimmed() + u')');
    return entries.join(QStringLiteral(";;"));
}

std::optional<QString> GuiPrompt::openFile(const FileRequest &request)
{
    NormalPointer pointer;
    const QStringList filters = qtFilter(request.filter).split(QStringLiteral(";;"));
    QString selected = filters.value(qMax(0, request.filterIndex - 1));
    const QString path = QFileDialog::getOpenFileName(parentWindow(), request.title, request.fileName,
                                                      filters.join(QStringLiteral(";;")), &selected);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> GuiPrompt::saveFile(const FileRequest &request)
{
    NormalPointer pointer;
    const QStringList filters = qtFilter(request.filter).split(QStringLiteral(";;"));
    QString selected = filters.value(qMax(0, request.filterIndex - 1));
    // The callers ask their own question before they overwrite anything.
    const QString path =
        QFileDialog::getSaveFileName(parentWindow(), request.title, request.fileName,
                                     filters.join(QStringLiteral(";;")), &selected, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::unique_ptr<PrintDevice> GuiPrompt::choosePrinter()
{
    NormalPointer pointer;
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer_.get(), parentWindow());
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    // A PDF file is written as the command line writes it: whole or not at all.
    if (printer_->outputFormat() == QPrinter::PdfFormat)
        return std::make_unique<PdfPrintDevice>(printer_->outputFileName());
    return std::make_unique<PaintPrintDevice>(printer_.get(), PaintPrintDevice::SheetMode::SheetPerJob);
}

std::unique_ptr<PrintDevice> GuiPrompt::printerInForce()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printer_->isValid())
        return nullptr;
    const auto mode = printer_->outputFormat() == QPrinter::PdfFormat ? PaintPrintDevice::SheetMode::SheetPerPage
                                                                      : PaintPrintDevice::SheetMode::SheetPerJob;
    return std::make_unique<PaintPrintDevice>(printer_.get(), mode);
}

void GuiPrompt::setupPrinter()
{
    NormalPointer pointer;
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer_.get(), parentWindow());
    dialog.exec();
}

void GuiPrompt::showHelp(const QString &helpFile, int command, int context)
{
    // The help belongs to the window that asked for it, so that a modal
    // window does not block it.
    QWidget *owner = parentWindow();
    if (help_ && help_->parentWidget() != owner)
        delete help_;
    if (!help_)
        help_ = new HelpWindow(owner);
    help_->showPage(helpFile, command, context);
}

void GuiPrompt::setBusy(bool busy)
{
    if (busy) {
        ++busyDepth_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0) {
        --busyDepth_;
        QApplication::restoreOverrideCursor();
    }
}
