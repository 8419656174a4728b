/*
 * Compares a scan of a printed mask with its layout and shows the outcome as a list of fields
 * beside a drawing. The scan from a file and the one from a scanner meet in checkScan(), and a
 * check that succeeds goes on to showCheck(). That method keeps the check in shown_, fills the
 * list in the order of its fields and sets the drawing with its scale. Choosing a row then scrolls
 * the drawing to that field, which relies on the rows, shown_ and shownPerMm_ all belonging to the
 * same check.
 */
#include "printing/ui/frmControlloMaschera.h"

#include "printing/PreviewPrintDevice.h"
#include "printing/SaneScanner.h"
#include "printing/ui/ScannerChoice.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/LeavingBox.h"
#include "shell/ui/Mnemonics.h"
#include "shell/ui/Named.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The values follow the order of the headings given to setHeaderLabels(); ColumnCount, kept last,
// is their number.
enum Column { FieldColumn, CheckColumn, AcrossColumn, DownColumn, ResultColumn, ColumnCount };

} // namespace

frmControlloMaschera::frmControlloMaschera(const QString &layoutText, qint32 layoutKey, MaskChecks checks,
                                           const QPointF &marginsMm, QWidget *parent)
    : QDialog(parent)
    , layoutKey_(layoutKey)
    , checks_(checks)
    , marginsMm_(marginsMm)
{
    setObjectName(QStringLiteral("frmControlloMaschera"));
    setWindowTitle(Texts::get(Text::ControlloMaschera));
    lblModello = named(new QLabel(Texts::get(Text::Modello) + u' ' + layoutText.trimmed(), this), "lblModello");
    cmdScansione = named(new QPushButton(Texts::get(Text::ScansioneMaschera), this), "cmdScansione");
    cmdScanner = named(new QPushButton(Texts::get(Text::MisuraScanner), this), "cmdScanner");
    lblScanner = named(new QLabel(Texts::get(Text::Scanner), this), "lblScanner");
    cmbScanner = named(new QComboBox(this), "cmbScanner");
    lblScanner->setBuddy(cmbScanner);
    lblScanner->hide();
    cmbScanner->hide();
    scrFoglio = named(new QScrollArea(this), "scrFoglio");
    scrFoglio->setBackgroundRole(QPalette::Mid);
    scrFoglio->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    imgFoglio = named(new QLabel, "imgFoglio");
    scrFoglio->setWidget(imgFoglio);
    lstCampi = named(new QTreeWidget(this), "lstCampi");
    lstCampi->setRootIsDecorated(false);
    lstCampi->setColumnCount(ColumnCount);
    lstCampi->setHeaderLabels({Texts::get(Text::MascheraCampo), Texts::get(Text::MascheraAssegno),
                               Texts::get(Text::MascheraOrizzontaleMm), Texts::get(Text::MascheraVerticaleMm),
                               Texts::get(Text::MascheraEsito)});
    lstCampi->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every column in sight: the headings and the longest field's name.
    {
        const QFontMetrics metrics(lstCampi->font());
        // The widest of the texts, plus three average characters as room for the cell's padding.
        const auto widest = [&metrics](const QStringList &texts) {
            int w = 0;
            for (const QString &t : texts)
                w = std::max(w, metrics.horizontalAdvance(t));
            return w + 3 * metrics.averageCharWidth();
        };
        QStringList names{lstCampi->headerItem()->text(FieldColumn)};
        for (int f = 0; f < LayoutFieldCount; ++f)
            names.append(LayoutRecord::fieldLabel(static_cast<LayoutField>(f)));
        // The list is still empty, so its widths are worked out from the texts it may come to
        // hold: every field name, an offset as long as -00,00 and the three results. The list is
        // then fixed at that width, and the drawing takes the rest of the window.
        const int width = widest(names) + widest({lstCampi->headerItem()->text(CheckColumn)}) +
                          widest({lstCampi->headerItem()->text(AcrossColumn), u"-00,00"_s}) +
                          widest({lstCampi->headerItem()->text(DownColumn), u"-00,00"_s}) +
                          widest({lstCampi->headerItem()->text(ResultColumn), Texts::get(Text::CampoAPosto),
                                  Texts::get(Text::CampoFuoriPosto), Texts::get(Text::CampoNonTrovato)});
        lstCampi->setFixedWidth(width + 2 * metrics.averageCharWidth());
    }
    lblEsito = named(new QLabel(this), "lblEsito");
    lblEsito->setWordWrap(true);
    cmdChiudi = named(new QPushButton(Texts::get(Text::Esci), this), "cmdChiudi");
    LeavingBox::markLeaveOnly(cmdChiudi);
    cmdScansione->setDefault(true);

    auto *top = new QHBoxLayout;
    top->addWidget(lblModello, 1);
    top->addWidget(cmdScansione);
    top->addWidget(cmdScanner);
    top->addWidget(lblScanner);
    top->addWidget(cmbScanner);
    auto *middle = new QHBoxLayout;
    middle->addWidget(scrFoglio, 1);
    middle->addWidget(lstCampi);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblEsito, 1);
    buttons->addWidget(cmdChiudi);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(middle, 1);
    outer->addLayout(buttons);

    connect(cmdScansione, &QPushButton::clicked, this, &frmControlloMaschera::openScan);
    connect(cmdScanner, &QPushButton::clicked, this, &frmControlloMaschera::scanFromScanner);
    // The field chosen in the list is brought into sight on the drawing.
    connect(lstCampi, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // The current item is null when the list is cleared, and before the first check there is
        // neither a result nor a drawing to scroll.
        if (!item || !shown_ || imgFoglio->pixmap().isNull())
            return;
        // Row n stands for shown_->fields[n], as showCheck() adds the rows in that order. Sorting
        // the list would break this match.
        const qsizetype row = lstCampi->indexOfTopLevelItem(item);
        if (row < 0 || row >= shown_->fields.size())
            return;
        const MaskScan::FieldCheck &field = shown_->fields[row];
        // A field that was found is looked for where it landed, one that was not found where it
        // belongs.
        const QRectF run = field.offsetMm ? field.runMm.translated(*field.offsetMm) : field.runMm;
        // Millimetres become pixels of the shown drawing: at 4 pixels a millimetre, a run centred
        // 50 mm across lies at x = 200. If that run is 40 mm wide, the margin asked for below is
        // (20 + 30) * 4 = 200 pixels on either side.
        const QPointF at = run.center() * shownPerMm_;
        // The run and its offset written beside it.
        scrFoglio->ensureVisible(int(at.x()), int(at.y()), int((run.width() / 2 + 30) * shownPerMm_), 60);
    });
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(cmdScansione, cmdScanner);
    setTabOrder(cmdScanner, cmbScanner);
    setTabOrder(cmbScanner, lstCampi);
    setTabOrder(lstCampi, cmdChiudi);
    cmdScansione->setFocus();
    const QFontMetrics metrics(font());
    // The opening size follows the font: 200 average characters by 40 lines.
    resize(metrics.averageCharWidth() * 200, metrics.height() * 40);
    Mnemonics::assign(this);
    CentreWindow(this);
}

void frmControlloMaschera::openScan()
{
    const std::optional<QString> path =
        ScanAlignment::chooseScanFile(Texts::get(Text::ScansioneMaschera), Texts::get(Text::ScansioniMaschera));
    // Giving up the file choice leaves the last check on show.
    if (!path)
        return;
    ScanAlignment::ScanResult scan;
    {
        // The scan is declared outside this block so that the busy pointer ends before
        // checkScan(), which may have a message to show.
        BusyPointer busy;
        scan = ScanAlignment::readScan(*path);
    }
    checkScan(scan);
}

void frmControlloMaschera::scanFromScanner()
{
    const std::optional<QString> device = chooseScanner(lblScanner, cmbScanner);
    // Empty also when several scanners have just been listed: the user picks one and presses the
    // button again.
    if (!device)
        return;
    ScanAlignment::ScanResult scan;
    {
        BusyPointer busy;
        scan = SaneScanner::acquire(*device);
    }
    checkScan(scan);
}

void frmControlloMaschera::checkScan(const ScanAlignment::ScanResult &scan)
{
    // The result of the reading is passed on untested, even when it holds no image. An empty
    // answer leaves the list, the drawing and shown_ as they were.
    const std::optional<MaskScan::Check> found = MaskScan::checkLayout(scan, layoutKey_, checks_, marginsMm_);
    if (found)
        showCheck(*found);
}

void frmControlloMaschera::showCheck(const MaskScan::Check &check)
{
    // Kept before the list is filled, because selecting a row at the end runs the handler that
    // reads shown_.
    shown_ = check;
    lstCampi->clear();
    for (const MaskScan::FieldCheck &field : check.fields) {
        auto *row = new QTreeWidgetItem(lstCampi);
        row->setText(FieldColumn, LayoutRecord::fieldLabel(field.field));
        row->setText(CheckColumn, QString::number(field.place));
        // A field that was not found leaves both offset cells empty, so that it cannot be taken
        // for an offset of zero.
        if (field.offsetMm) {
            row->setText(AcrossColumn, MaskScan::offsetText(field.offsetMm->x()));
            row->setText(DownColumn, MaskScan::offsetText(field.offsetMm->y()));
            row->setTextAlignment(AcrossColumn, Qt::AlignRight | Qt::AlignVCenter);
            row->setTextAlignment(DownColumn, Qt::AlignRight | Qt::AlignVCenter);
        }
        // A missing offset is tested first; off() then tells a field out of place from one in
        // place.
        row->setText(ResultColumn, Texts::get(!field.offsetMm ? Text::CampoNonTrovato
                                              : field.off()   ? Text::CampoFuoriPosto
                                                              : Text::CampoAPosto));
        // The colour belongs to each cell, not to the row, so it is set column by column.
        if (field.off())
            for (int c = 0; c < ColumnCount; ++c)
                row->setForeground(c, QColor(200, 0, 0));
    }
    lblEsito->setText(MaskScan::summary(check));
    // The sheet at about two thirds of its printed size, as in the check preview.
    const QImage drawn = MaskScan::drawingForLayout(check, layoutKey_, PreviewPrintDevice::Dpi);
    // The whole sheet across, so that every field is in sight at once; at
    // two thirds of its printed size where the window is too small for that.
    const int room =
        scrFoglio->width() - 2 * scrFoglio->frameWidth() - scrFoglio->verticalScrollBar()->sizeHint().width();
    // The drawing is not enlarged beyond its own width. With 200 pixels of room or less, a sheet
    // 210 mm wide on a 96 dpi screen is shown 210 / 25.4 * 0.66 * 96 = 524 pixels wide, and the
    // user scrolls.
    const int width =
        std::min(drawn.width(),
                 room > 200 ? room : int(std::lround(drawn.width() * 0.66 * logicalDpiX() / PreviewPrintDevice::Dpi)));
    // The divisor is the sheet's width in millimetres, as the drawing is made at Dpi dots an inch.
    // A 210 mm sheet shown 840 pixels wide gives 4 pixels a millimetre.
    shownPerMm_ = width / (drawn.width() / (PreviewPrintDevice::Dpi / 25.4));
    imgFoglio->setPixmap(QPixmap::fromImage(drawn.scaledToWidth(width, Qt::SmoothTransformation)));
    imgFoglio->adjustSize();
    // The first field out of place is the one to look at.
    const auto first =
        std::find_if(check.fields.cbegin(), check.fields.cend(), [](const MaskScan::FieldCheck &f) { return f.off(); });
    // Selecting comes last because it scrolls the drawing, which needs the new pixmap and scale.
    // With no field out of place the first row is chosen; with no fields at all the item is null
    // and nothing is selected.
    lstCampi->setCurrentItem(
        lstCampi->topLevelItem(first == check.fields.cend() ? 0 : int(first - check.fields.cbegin())));
}
