/*
 * Shows a layout's sheet on a canvas and lets the user put a scan behind it, take it away and give
 * its real width in millimetres. Loading, choosing and removing a scan each set the image, its
 * decoded picture, the changed flag and the width box together, then call showScan, which brings
 * the canvas and the controls into line. The width in force is read from the box whenever it is
 * needed, while image_ keeps the one it arrived with. On confirmation the editor calls
 * checkScanWidth before it takes the result from scan().
 */
#include "layouts/ui/LayoutSheetView.h"

#include "shell/Prompt.h"
#include "shell/Texts.h"
#include "shell/ui/FontSizes.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

LayoutSheetView::LayoutSheetView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"fraFoglio"_s);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns and deletes it.
    picFoglio = new LayoutSheetCanvas;
    scrFoglio = new QScrollArea(this);
    scrFoglio->setObjectName(u"scrFoglio"_s);
    scrFoglio->setWidget(picFoglio);
    // The canvas keeps its own size, so once zoomed beyond the frame it scrolls instead of being
    // squeezed to fit.
    scrFoglio->setWidgetResizable(false);
    scrFoglio->setMinimumSize(FontSizes::textWidth(scrFoglio, 28), FontSizes::textHeight(scrFoglio, 9));

    const auto button = [this](const QString &name) {
        auto *b = new QPushButton(this);
        b->setObjectName(name);
        // Inside a dialog, push buttons are auto-default: Return in the width box would otherwise
        // press one of them.
        b->setAutoDefault(false);
        return b;
    };
    cmdImmagineFoglio = button(u"cmdImmagineFoglio"_s);
    cmdTogliImmagine = button(u"cmdTogliImmagine"_s);
    cmdRiduci = button(u"cmdRiduci"_s);
    cmdIngrandisci = button(u"cmdIngrandisci"_s);
    cmdRiduci->setText(u"\u2212"_s);
    cmdIngrandisci->setText(u"+"_s);
    // The texts must be set before this, as the size hint depends on them; a width taken from the
    // height makes both buttons nearly square.
    for (QPushButton *b : {cmdRiduci, cmdIngrandisci})
        b->setFixedWidth(b->sizeHint().height() + 4);
    lblLarghezzaFoglio = new QLabel(this);
    txtLarghezzaFoglio = new QLineEdit(this);
    txtLarghezzaFoglio->setObjectName(u"txtLarghezzaFoglio"_s);
    txtLarghezzaFoglio->setMaxLength(7);
    txtLarghezzaFoglio->setFixedWidth(FontSizes::digitBoxWidth(txtLarghezzaFoglio, 7));
    lblLarghezzaFoglio->setBuddy(txtLarghezzaFoglio);
    lblSpostaCampi = new QLabel(this);
    lblSpostaCampi->setWordWrap(true);
    QFont small = lblSpostaCampi->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblSpostaCampi->setFont(small);

    auto *scanRow = new QHBoxLayout;
    scanRow->addWidget(cmdImmagineFoglio);
    scanRow->addWidget(cmdTogliImmagine);
    scanRow->addStretch();
    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(lblLarghezzaFoglio);
    widthRow->addWidget(txtLarghezzaFoglio);
    widthRow->addStretch();
    widthRow->addWidget(cmdRiduci);
    widthRow->addWidget(cmdIngrandisci);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 8, 0);
    column->addLayout(scanRow);
    column->addLayout(widthRow);
    column->addWidget(scrFoglio, 1);
    column->addWidget(lblSpostaCampi);

    connect(cmdImmagineFoglio, &QPushButton::clicked, this, &LayoutSheetView::chooseScan);
    connect(cmdTogliImmagine, &QPushButton::clicked, this, &LayoutSheetView::removeScan);
    connect(cmdIngrandisci, &QPushButton::clicked, picFoglio, &LayoutSheetCanvas::zoomIn);
    connect(cmdRiduci, &QPushButton::clicked, picFoglio, &LayoutSheetCanvas::zoomOut);
    // textEdited fires for the user's typing only, not for setText or clear, so code that fills
    // the box has to call showScan itself.
    connect(txtLarghezzaFoglio, &QLineEdit::textEdited, this, &LayoutSheetView::showScan);
    showScan();
}

void LayoutSheetView::localise()
{
    cmdImmagineFoglio->setText(Texts::get(Text::ImmagineFoglio));
    cmdTogliImmagine->setText(Texts::get(Text::TogliImmagine));
    lblLarghezzaFoglio->setText(Texts::get(Text::LarghezzaRealeFoglio));
    cmdIngrandisci->setToolTip(Texts::get(Text::Ingrandisci));
    cmdRiduci->setToolTip(Texts::get(Text::Riduci));
    lblSpostaCampi->setText(Texts::get(Text::TrascinareCampo));
    picFoglio->update();
}

void LayoutSheetView::showStoredScan(const std::optional<LayoutImage> &image)
{
    image_ = image;
    picture_ = image ? image->picture() : QImage();
    // One decimal is kept, and the box is what gets read back: a width of 209.97 shows as 210.0
    // and scan() then returns 210.
    txtLarghezzaFoglio->setText(image ? QString::number(image->widthMm, 'f', 1) : QString());
    changed_ = false;
    showScan();
}

QString LayoutSheetView::typedWidthText() const
{
    return txtLarghezzaFoglio->text();
}

// Takes a decimal comma or point whatever the locale: " 210,5 " is trimmed, becomes "210.5" and
// gives 210.5. Empty text, anything not a number and a width isSheetWidth rejects all give an
// empty optional.
std::optional<double> LayoutSheetView::typedWidth() const
{
    QString text = txtLarghezzaFoglio->text().trimmed();
    text.replace(u',', u'.');
    bool ok = false;
    const double mm = text.toDouble(&ok);
    if (!ok || !SheetScan::isSheetWidth(mm))
        return std::nullopt;
    return mm;
}

void LayoutSheetView::showScan()
{
    cmdTogliImmagine->setEnabled(image_.has_value());
    txtLarghezzaFoglio->setEnabled(image_.has_value());
    lblLarghezzaFoglio->setEnabled(image_.has_value());
    // Until a width is typed the scan is drawn as wide as a plain sheet.
    picFoglio->setScan(image_ ? picture_ : QImage(), typedWidth().value_or(LayoutSheetCanvas::PlainSheetWidthMm));
}

std::optional<LayoutImage> LayoutSheetView::scan() const
{
    if (!image_)
        return std::nullopt;
    LayoutImage image = *image_;
    // The copy gets the typed width, or 0 when the box holds no valid one; a successful
    // checkScanWidth beforehand rules that 0 out.
    image.widthMm = typedWidth().value_or(0);
    return image;
}

bool LayoutSheetView::checkScanWidth()
{
    if (!image_ || typedWidth())
        return true;
    showMessage(Texts::get(Text::LarghezzaFoglioFuoriLimiti), MsgTitle::Program, MsgIcon::Exclamation);
    txtLarghezzaFoglio->setFocus();
    return false;
}

void LayoutSheetView::chooseScan()
{
    FileRequest request;
    request.title = Texts::get(Text::ImmagineFoglio);
    request.filter = Texts::get(Text::ImmaginiFoglio) + u"|*.png *.jpg *.jpeg *.pdf"_s;
    request.filterIndex = 1;
    const std::optional<QString> path = prompt().openFile(request);
    if (!path)
        return;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(Texts::get(Text::ImmagineIllegibile), MsgTitle::Program, MsgIcon::Exclamation);
        return;
    }
    // Checked before reading, so that an oversized file is never loaded into memory.
    if (file.size() > LayoutImageStore::MaxBytes) {
        showMessage(Texts::get(Text::ImmagineTroppoGrande), MsgTitle::Program, MsgIcon::Exclamation);
        return;
    }
    LayoutImage image;
    // Asking for one byte over the limit reveals a file that grew after the size check.
    image.bytes = file.read(LayoutImageStore::MaxBytes + 1);
    image.format = SheetScan::formatOf(image.bytes);
    const QImage picture = image.picture();
    // No member has been touched yet, so any failure up to here leaves the previous scan and width
    // in place.
    if (file.error() != QFileDevice::NoError || image.bytes.size() > LayoutImageStore::MaxBytes || picture.isNull()) {
        showMessage(Texts::get(Text::ImmagineIllegibile), MsgTitle::Program, MsgIcon::Exclamation);
        return;
    }
    const std::optional<double> own = SheetScan::ownWidthMm(image.bytes, image.format);
    image.widthMm = own.value_or(0);
    image_ = image;
    picture_ = picture;
    changed_ = true;
    txtLarghezzaFoglio->setText(own ? QString::number(*own, 'f', 1) : QString());
    showScan();
    // The picture is already on the sheet, at the plain sheet's width, when the message asks for
    // attention; the focus moves to the empty box afterwards.
    if (!own) {
        showMessage(Texts::get(Text::ImmagineSenzaRisoluzione), MsgTitle::Program, MsgIcon::Information);
        txtLarghezzaFoglio->setFocus();
    }
}

void LayoutSheetView::removeScan()
{
    image_.reset();
    picture_ = QImage();
    // With the flag set and image_ empty, the editor passes on a change without an image, which is
    // how a removal reaches the store.
    changed_ = true;
    txtLarghezzaFoglio->clear();
    showScan();
}
