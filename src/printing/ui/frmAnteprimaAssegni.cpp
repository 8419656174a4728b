/*
 * Shows a list of sheets already drawn as images, one at a time, scaled to a fixed width. Buttons
 * and keys alike ask showSheet() for an index, which it brings into range, so they need not check
 * for the first or last sheet themselves. Nothing is printed here: the print button closes the
 * window and emits a signal for the caller to act on.
 */
#include "printing/ui/frmAnteprimaAssegni.h"

#include "shell/Texts.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/Mnemonics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

// A sheet is shown at about two thirds of its printed size on a usual screen.
constexpr int ShownWidth = 820;

// The sheet on a grey ground with a thin edge, so that a white sheet shows
// where it ends.
QPixmap framed(const QImage &sheet)
{
    const QImage scaled = sheet.scaledToWidth(ShownWidth, Qt::SmoothTransformation);
    // Two pixels more each way leave a grey edge one pixel wide on each side: a sheet 820 wide is
    // drawn from x = 1 in a pixmap 822 wide.
    QPixmap out(scaled.width() + 2, scaled.height() + 2);
    out.fill(Qt::darkGray);
    QPainter painter(&out);
    painter.drawImage(1, 1, scaled);
    return out;
}

} // namespace

frmAnteprimaAssegni::frmAnteprimaAssegni(const QList<QImage> &sheets, QWidget *parent)
    : QDialog(parent)
    , sheets_(sheets)
{
    setObjectName(QStringLiteral("frmAnteprimaAssegni"));
    setWindowTitle(Texts::get(Text::AnteprimaAssegni));
    lblFoglio = new QLabel(this);
    lblFoglio->setObjectName(QStringLiteral("lblFoglio"));
    scrFoglio = new QScrollArea(this);
    scrFoglio->setObjectName(QStringLiteral("scrFoglio"));
    scrFoglio->setBackgroundRole(QPalette::Mid);
    scrFoglio->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Made without a parent, as setWidget() below hands the label over to the scroll area, which
    // then owns it.
    imgFoglio = new QLabel;
    imgFoglio->setObjectName(QStringLiteral("imgFoglio"));
    scrFoglio->setWidget(imgFoglio);
    cmdPrecedente = new QPushButton(Texts::get(Text::FoglioPrecedente), this);
    cmdPrecedente->setObjectName(QStringLiteral("cmdPrecedente"));
    cmdSeguente = new QPushButton(Texts::get(Text::FoglioSeguente), this);
    cmdSeguente->setObjectName(QStringLiteral("cmdSeguente"));
    cmdStampa = new QPushButton(Texts::get(Text::PulsanteStampaAssegni), this);
    cmdStampa->setObjectName(QStringLiteral("cmdStampa"));
    cmdChiudi = new QPushButton(Texts::get(Text::Esci), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrecedente);
    buttons->addWidget(lblFoglio);
    buttons->addWidget(cmdSeguente);
    buttons->addStretch();
    buttons->addWidget(cmdStampa);
    buttons->addWidget(cmdChiudi);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(scrFoglio, 1);
    outer->addLayout(buttons);

    connect(cmdPrecedente, &QPushButton::clicked, this, [this] { showSheet(current_ - 1); });
    connect(cmdSeguente, &QPushButton::clicked, this, [this] { showSheet(current_ + 1); });
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    // Closing comes first, so that windows a slot opens for the printing do not appear over a
    // preview still in place.
    connect(cmdStampa, &QPushButton::clicked, this, [this] {
        accept();
        Q_EMIT printRequested();
    });
    cmdStampa->setDefault(true);
    // The keys turn the sheets whatever has the focus: the sheet's scroll area
    // would take Page Up and Page Down for scrolling.
    const auto turn = [this](Qt::Key key, const std::function<int()> &to) {
        // `to` is copied into the slot and called at each key press, so it works from the sheet
        // shown then, not from the one shown when the key was set up.
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this, to] { showSheet(to()); });
    };
    turn(Qt::Key_PageDown, [this] { return current_ + 1; });
    turn(Qt::Key_PageUp, [this] { return current_ - 1; });
    turn(Qt::Key_Home, [] { return 0; });
    // With no sheets this asks for -1, which showSheet() never uses because it returns early on an
    // empty list.
    turn(Qt::Key_End, [this] { return int(sheets_.size()) - 1; });
    resize(ShownWidth + 60, 640);
    showSheet(0);
    Mnemonics::assign(this);
    CentreWindow(this);
}

void frmAnteprimaAssegni::showSheet(int index)
{
    const int count = int(sheets_.size());
    // An empty run must leave before the clamp below, whose upper bound would be -1, under its
    // lower bound. The label then reads 0 of 0.
    if (count == 0) {
        lblFoglio->setText(Texts::get(Text::FoglioDi).arg(0).arg(0));
        scrFoglio->setAccessibleName(lblFoglio->text());
        cmdPrecedente->setEnabled(false);
        cmdSeguente->setEnabled(false);
        return;
    }
    const int shown = std::clamp(index, 0, count - 1);
    // current_ starts at 0, the very index the constructor asks for, so the pixmap test is what
    // lets the first sheet be drawn. Later, Page Down on the last sheet ends here and keeps the
    // scroll position.
    if (shown == current_ && !imgFoglio->pixmap().isNull())
        return;
    current_ = shown;
    imgFoglio->setPixmap(framed(sheets_[current_]));
    // The scroll area does not resize its widget by itself, so the label has to take the new
    // pixmap's size here.
    imgFoglio->adjustSize();
    // A sheet is read from its top, whichever part of the last one was in sight.
    scrFoglio->verticalScrollBar()->setValue(0);
    scrFoglio->horizontalScrollBar()->setValue(0);
    lblFoglio->setText(Texts::get(Text::FoglioDi).arg(current_ + 1).arg(count));
    scrFoglio->setAccessibleName(lblFoglio->text());
    // With three sheets, index 0 disables the previous button and index 2 the next one.
    cmdPrecedente->setEnabled(current_ > 0);
    cmdSeguente->setEnabled(current_ + 1 < count);
}
