#include "printing/PreviewPrintDevice.h"

#include "shell/Prompt.h"
#include "shell/Texts.h"
#include "shell/WriteGuard.h"

#include <QDir>
#include <QPainter>
#include <QSaveFile>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double MmPerInch = 25.4;

double previewDotsPerMm()
{
    return PreviewPrintDevice::Dpi / MmPerInch;
}

} // namespace

PreviewPrintDevice::PreviewPrintDevice()
    : PaintPrintDevice(writer.get(), SheetMode::SheetPerPage)
{}

PreviewPrintDevice::~PreviewPrintDevice()
{
    finish();
}

void PreviewPrintDevice::sheetBegun(const QSizeF &pageMm)
{
    const QSize pixels(std::max(1, int(std::lround(pageMm.width() * previewDotsPerMm()))),
                       std::max(1, int(std::lround(pageMm.height() * previewDotsPerMm()))));
    QImage sheet(pixels, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    // The picture knows its resolution, so that a point is a point on it.
    const int dotsPerMetre = int(std::lround(previewDotsPerMm() * 1000));
    sheet.setDotsPerMeterX(dotsPerMetre);
    sheet.setDotsPerMeterY(dotsPerMetre);
    if (!scan_.isNull()) {
        QPainter painter(&sheet);
        painter.drawImage(0, 0, scan_);
    }
    sheets_.append(sheet);
}

void PreviewPrintDevice::setSheetScan(const QImage &scan, double widthMm)
{
    scan_ = QImage();
    if (scan.isNull() || !(widthMm > 0))
        return;
    // Scaled once, not on every sheet.
    const int width = std::max(1, int(std::lround(widthMm * previewDotsPerMm())));
    scan_ = scan.convertToFormat(QImage::Format_RGB32).scaledToWidth(width, Qt::SmoothTransformation);
}

void PreviewPrintDevice::textDrawn(const QString &text, const QPointF &baselineMm, const QFont &font)
{
    if (sheets_.isEmpty() || text.trimmed().isEmpty())
        return;
    QPainter painter(&sheets_.last());
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont drawn = font;
    // The outlines as they are, not bent to the pixels of a coarse picture,
    // so that a text is as wide as on paper.
    drawn.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(drawn);
    painter.setPen(Qt::black);
    painter.drawText(baselineMm * previewDotsPerMm(), text);
}

bool savePreviewSheets(const QString &folder, const QList<QImage> &sheets)
{
    const QDir dir(folder);
    const auto failed = [&folder] {
        showMessage(Texts::get(Text::AnteprimaNonScritta) + u" <"_s + folder + u">"_s, MsgTitle::Main,
                    MsgIcon::Exclamation);
        return false;
    };
    if (!dir.mkpath(u"."_s))
        return failed();
    QStringList paths;
    paths.reserve(sheets.size());
    for (qsizetype i = 0; i < sheets.size(); ++i)
        paths << dir.filePath(u"sheet-%1.png"_s.arg(qlonglong(i + 1), 3, 10, QChar(u'0')));
    // Every name is tried first, so that a refused one leaves the folder as it was.
    for (const QString &path : paths) {
        if (!WriteGuard::mayWrite(path, folder))
            return false;
    }
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        QSaveFile file(paths[i]);
        if (!file.open(QIODevice::WriteOnly) || !sheets[i].save(&file, "PNG") || !file.commit())
            return failed();
    }
    return true;
}
