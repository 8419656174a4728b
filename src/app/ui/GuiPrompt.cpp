#include "app/ui/GuiPrompt.h"

#include "printing/PdfPrintDevice.h"
#include "printing/ui/PrinterPrintDevice.h"
#include "printing/ui/frmAllineamentoStampante.h"
#include "shell/Texts.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/LeavingBox.h"
#include "shell/ui/Mnemonics.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// What a title bar holds beside its title (the window's icon, its buttons and
// their margins), in heights of the title's type.
constexpr int TitleBarHeights = 6;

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

// Whether to replace the PDF file chosen in the printer dialog.
QString overwriteQuestion(const QString &path)
{
    return Texts::get(Text::PdfEsisteSostituire) + u"\n\n"_s + path;
}

// Qt's printer dialog asks by itself before it accepts a PDF file that
// exists. That question is made the program's own (its words, title and safe
// default), so that it is asked once; the path it was asked for is kept.
class OverwriteQuestionWatch : public QObject {
public:
    explicit OverwriteQuestionWatch(QPrintDialog &dialog)
        : dialog_(dialog)
    {
        qApp->installEventFilter(this);
    }
    ~OverwriteQuestionWatch() override { qApp->removeEventFilter(this); }
    const QString &askedFor() const { return askedFor_; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *box = qobject_cast<QMessageBox *>(watched);
        const auto *file = dialog_.findChild<QLineEdit *>(u"filename"_s);
        if (!box || !file || !insideDialog(box) || box->standardButtons() != (QMessageBox::Yes | QMessageBox::No))
            return false;
        askedFor_ = QFileInfo(file->text()).absoluteFilePath();
        box->setWindowTitle(Texts::get(MsgTitle::Program));
        box->setTextFormat(Qt::PlainText);
        box->setText(overwriteQuestion(QDir::toNativeSeparators(file->text())));
        box->setIcon(QMessageBox::Warning);
        box->setDefaultButton(QMessageBox::No);
        return false;
    }

private:
    // The question is a window of its own, its parent inside the dialog.
    bool insideDialog(const QObject *object) const
    {
        for (const QObject *p = object->parent(); p; p = p->parent())
            if (p == &dialog_)
                return true;
        return false;
    }

    QPrintDialog &dialog_;
    QString askedFor_;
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
    // A window manager draws the title in its own, often bold, type beside its
    // buttons: a box only as wide as a short text would cut it to "Sta…egni".
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        QFont titleFont = box.font();
        titleFont.setBold(true);
        const QFontMetrics metrics(titleFont);
        const int titleRoom = metrics.horizontalAdvance(title) + TitleBarHeights * metrics.height();
        grid->addItem(new QSpacerItem(titleRoom, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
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

QPrinter &GuiPrompt::printer()
{
    // The system's default printer at its default paper the first time; the
    // printer and paper chosen last afterwards.
    if (!printer_)
        printer_ = printerOnQueue(QPrinterInfo::defaultPrinterName()).printer;
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

std::unique_ptr<PrintDevice> GuiPrompt::choosePrinter()
{
    NormalPointer pointer;
    QPrinter &chosen = printer();
    // Until a printer, or a PDF file that may be written, is chosen.
    for (;;) {
        QPrintDialog dialog(&chosen, parentWindow());
        const OverwriteQuestionWatch watch(dialog);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        if (chosen.outputFormat() != QPrinter::PdfFormat)
            return std::make_unique<PrinterPrintDevice>(&chosen);
        const QFileInfo file(chosen.outputFileName());
        if (!file.exists() || watch.askedFor() == file.absoluteFilePath() ||
            message(overwriteQuestion(QDir::toNativeSeparators(file.filePath())), Texts::get(MsgTitle::Program),
                    MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo) == MsgAnswer::Yes)
            return std::make_unique<PdfPrintDevice>(chosen.outputFileName());
    }
}

std::unique_ptr<PrintDevice> GuiPrompt::printerInForce()
{
    QPrinter &chosen = printer();
    if (chosen.outputFormat() == QPrinter::PdfFormat)
        return std::make_unique<PdfPrintDevice>(chosen.outputFileName());
    if (!chosen.isValid())
        return nullptr;
    return std::make_unique<PrinterPrintDevice>(&chosen);
}

void GuiPrompt::setupPrinter()
{
    NormalPointer pointer;
    QPrintDialog dialog(&printer(), parentWindow());
    // The alignment the printer's checks are printed with, in the title and
    // inside the dialog (a window manager may cut a long title), for the
    // printer chosen in it; a file has none.
    auto *inForce = new QLabel(&dialog);
    inForce->setObjectName(u"lblCorrezione"_s);
    if (auto *layout = qobject_cast<QBoxLayout *>(dialog.layout()))
        layout->insertWidget(qMax(0, layout->count() - 1), inForce);
    const QString qtTitle = dialog.windowTitle();
    const auto showAlignmentOf = [&dialog, inForce, qtTitle](const QString &name) {
        const bool paper = !name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull();
        inForce->setText(paper ? alignmentInForceText(name) : QString());
        inForce->setVisible(paper);
        dialog.setWindowTitle(paper ? Texts::get(Text::ImpostaStampante) + u" - "_s + inForce->text() : qtTitle);
    };
    auto *printers = dialog.findChild<QComboBox *>(u"printers"_s);
    if (printers)
        QObject::connect(printers, &QComboBox::currentTextChanged, &dialog, showAlignmentOf);
    showAlignmentOf(printer().outputFormat() == QPrinter::NativeFormat ? printer().printerName() : QString());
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
    // A help page the installation lacks is said, never a "?" that does nothing.
    if (!help_->showPage(helpFile, command, context))
        message(Texts::get(Text::PaginaGuidaNonTrovata) + u' ' + HelpWindow::pageName(helpFile),
                Texts::get(MsgTitle::Program), MsgIcon::Exclamation, MsgButtons::Ok);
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

std::optional<QString> GuiPrompt::askPassword(const QString &archive)
{
    NormalPointer pointer;
    LeavingBox::noteMessageShown();
    QDialog dialog(parentWindow());
    dialog.setObjectName(u"dlgPassword"_s);
    dialog.setWindowTitle(Texts::get(MsgTitle::Main));
    auto *caption = new QLabel(Texts::get(Text::PasswordArchivio), &dialog);
    caption->setObjectName(u"lblPassword"_s);
    caption->setTextFormat(Qt::PlainText);
    // A long URI is cut in its middle rather than widen the dialog past the
    // screen; a usual one is shown whole. The dialog is wide enough for its
    // title as well.
    auto *where = new QLabel(&dialog);
    where->setObjectName(u"lblArchivio"_s);
    where->setTextFormat(Qt::PlainText);
    where->setToolTip(archive);
    const QScreen *screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    const QFontMetrics metrics(where->font());
    where->setText(metrics.elidedText(archive, Qt::ElideMiddle, screen->availableGeometry().width() * 2 / 3));
    where->setMinimumWidth(60 * metrics.averageCharWidth());
    auto *password = new QLineEdit(&dialog);
    password->setObjectName(u"txtPassword"_s);
    password->setEchoMode(QLineEdit::Password);
    caption->setBuddy(password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(caption);
    layout->addWidget(where);
    layout->addWidget(password);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    password->setFocus();
    Mnemonics::assign(&dialog);
    CentreWindow(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return password->text();
}

std::optional<QString> GuiPrompt::askText(const QString &text, const QString &title, const QString &proposed)
{
    NormalPointer pointer;
    LeavingBox::noteMessageShown();
    QDialog dialog(parentWindow());
    dialog.setObjectName(u"dlgTesto"_s);
    dialog.setWindowTitle(title);
    auto *caption = new QLabel(text, &dialog);
    caption->setObjectName(u"lblTesto"_s);
    caption->setTextFormat(Qt::PlainText);
    caption->setWordWrap(true);
    auto *box = new QLineEdit(proposed, &dialog);
    box->setObjectName(u"txtTesto"_s);
    box->setMinimumWidth(30 * box->fontMetrics().averageCharWidth());
    box->selectAll();
    caption->setBuddy(box);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(caption);
    layout->addWidget(box);
    layout->addWidget(buttons);
    box->setFocus();
    Mnemonics::assign(&dialog);
    CentreWindow(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return box->text();
}
