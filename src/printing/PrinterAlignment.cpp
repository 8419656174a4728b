/*
 * Keeps how far a printer's output lands from where it should, and draws the page on which that is
 * measured. A value typed and a value read back from the settings go through the same parser, so
 * both obey one range. The stored error becomes a move of opposite sign for printing. One routine
 * draws the calibration page in millimetres; the printer and PDF paths differ in the scale, area
 * and margins they hand it.
 */
#include "printing/PrinterAlignment.h"

#include "printing/PaintPrintDevice.h"
#include "printing/PdfPrintDevice.h"
#include "shell/Digits.h"
#include "shell/WriteGuard.h"

#include <QLocale>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QSettings>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

constexpr auto Organisation = "Assegni";
constexpr auto Application = "Assegni";
constexpr auto Group = "Allineamento";

// A printer's name as one settings key: "/" and "\" would make groups of it.
QString keyOf(const QString &printerName)
{
    // Encoding turns \\srv\HP 1 into %5C%5Csrv%5CHP%201, plain ASCII, so the Latin-1 conversion
    // loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(printerName));
}

QSettings settings()
{
    return QSettings(QString::fromLatin1(Organisation), QString::fromLatin1(Application));
}

// A stored value: a whole number of tenths within the range, else 0.
int storedTenths(const QVariant &value)
{
    const std::optional<int> tenths = PrinterAlignment::parseTenths(value.toString());
    return tenths.value_or(0);
}

} // namespace

namespace PrinterAlignment {

std::optional<int> parseTenths(const QString &typed)
{
    const QString text = typed.trimmed();
    // Three digits at most, as the box takes them: "0015" is no measure.
    const bool signedText = text.startsWith(u'-') || text.startsWith(u'+');
    const std::optional<qint64> tenths = readWholeNumber(text, -LargestTenths, LargestTenths, NumberSign::Allowed);
    // A sign is not counted: -200 has three digits and passes, +0015 has four and fails although
    // 15 is in range.
    if (!tenths || text.size() - (signedText ? 1 : 0) > 3)
        return std::nullopt;
    return static_cast<int>(*tenths);
}

QPoint measured(const QString &printerName)
{
    QSettings s = settings();
    s.beginGroup(QString::fromLatin1(Group));
    s.beginGroup(keyOf(printerName));
    return {storedTenths(s.value(u"Orizzontale"_s)), storedTenths(s.value(u"Verticale"_s))};
}

bool store(const QString &printerName, const QPoint &tenths)
{
    QSettings s = settings();
    // Asked before anything changes, so a refusal leaves the stored values as they were.
    if (WriteGuard::check(s.fileName()) != WriteGuard::Verdict::Allowed)
        return false;
    s.beginGroup(QString::fromLatin1(Group));
    // Null means both axes are 0; (0, 5) is still stored, with its zero.
    if (tenths.isNull()) {
        s.remove(keyOf(printerName));
    } else {
        s.beginGroup(keyOf(printerName));
        s.setValue(u"Orizzontale"_s, QString::number(tenths.x()));
        s.setValue(u"Verticale"_s, QString::number(tenths.y()));
        s.endGroup();
    }
    s.endGroup();
    // Writes the pending changes now, so that status() tells how this write went.
    s.sync();
    return s.status() == QSettings::NoError;
}

QPointF correctionMm(const QPoint &tenths)
{
    // A cross 1.5 mm to the right and 2 mm too high, (15, -20), gives (-1.5, 2.0).
    return QPointF(-tenths.x() / 10.0, -tenths.y() / 10.0);
}

QString millimetresText(int tenths)
{
    const QString number = QLocale().toString(std::abs(tenths) / 10.0, 'f', 1);
    if (tenths == 0)
        return number;
    return (tenths < 0 ? u"-"_s : u"+"_s) + number;
}

void drawCalibrationPage(QPainter &painter, double dots, const QSizeF &areaMm, const QPointF &marginsMm,
                         const QString &title)
{
    // The grid is capped at 180 by 120 mm; a smaller area shrinks it, and marks or crosses that no
    // longer fit are left out.
    const double widthMm = std::min(areaMm.width(), 180.0);
    const double heightMm = std::min(areaMm.height(), 120.0);
    const auto at = [dots](double xMm, double yMm) { return QPointF(xMm * dots, yMm * dots); };

    painter.save();
    // The grid: a line every millimetre, darker every five and ten; a few
    // hundred lines.
    for (int mm = 0; mm <= int(widthMm); ++mm) {
        // Ten is tested before five, as multiples of ten pass both tests; widths are in
        // millimetres until multiplied by dots.
        const double ink = mm % 10 == 0 ? 0.25 : (mm % 5 == 0 ? 0.15 : 0.05);
        painter.setPen(QPen(mm % 10 == 0 ? Qt::black : Qt::gray, ink * dots));
        painter.drawLine(at(mm, 0), at(mm, heightMm));
    }
    for (int mm = 0; mm <= int(heightMm); ++mm) {
        const double ink = mm % 10 == 0 ? 0.25 : (mm % 5 == 0 ? 0.15 : 0.05);
        painter.setPen(QPen(mm % 10 == 0 ? Qt::black : Qt::gray, ink * dots));
        painter.drawLine(at(0, mm), at(widthMm, mm));
    }
    // The marks: a black disc in a white ring, wherever the area holds the ring whole.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    for (const auto &mark : MarkMm) {
        // The mark at 165, 105 needs 171 by 111 mm for its ring.
        if (mark[0] + MarkClearMm > widthMm || mark[1] + MarkClearMm > heightMm)
            continue;
        const QPointF centre = at(mark[0], mark[1]);
        painter.setBrush(Qt::white);
        painter.drawEllipse(centre, MarkClearMm * dots, MarkClearMm * dots);
        painter.setBrush(Qt::black);
        painter.drawEllipse(centre, MarkRadiusMm * dots, MarkRadiusMm * dots);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont font = PaintPrintDevice::checkFont(9);
    painter.setFont(font);
    // The marks left the painter without a pen, and lines and text need one.
    painter.setPen(QPen(Qt::black, 0.3 * dots));
    // Each cross 10 mm wide, with its place from the paper's edges beside it.
    for (const auto &cross : CrossMm) {
        const double x = cross[0];
        const double y = cross[1];
        if (x + 5 > widthMm || y + 5 > heightMm)
            continue;
        // Blanks the grid first, 1 mm beyond the arms, so the cross stands on white.
        painter.fillRect(QRectF(at(x - 6, y - 6), at(x + 6, y + 6)), Qt::white);
        painter.drawLine(at(x - 5, y), at(x + 5, y));
        painter.drawLine(at(x, y - 5), at(x, y + 5));
        // With a left margin of 4.2 mm the cross at 30 reads 34.2.
        const QString place = QLocale().toString(x + marginsMm.x(), 'f', 1) + u" mm, "_s +
                              QLocale().toString(y + marginsMm.y(), 'f', 1) + u" mm"_s;
        painter.fillRect(QRectF(at(x + 6, y - 8), at(x + 45, y - 3)), Qt::white);
        painter.drawText(at(x + 6, y - 4), place);
    }
    painter.fillRect(QRectF(at(2, heightMm + 2), at(widthMm, heightMm + 10)), Qt::white);
    painter.drawText(at(2, heightMm + 7), title);
    painter.restore();
}

bool printCalibrationPage(PaintPrintDevice &device, const QPointF &marginsMm, const QString &title)
{
    // The page must show the printer's raw error, so the correction is taken off, and put back on
    // both ways out.
    const QPointF offset = device.offsetMm();
    device.setOffsetMm({});
    QPainter *painter = device.pagePainter();
    if (!painter) {
        device.setOffsetMm(offset);
        return false;
    }
    const double dots = device.dotsPerMm();
    const QRect area = painter->viewport();
    drawCalibrationPage(*painter, dots, QSizeF(area.width() / dots, area.height() / dots), marginsMm, title);
    device.endDocument();
    device.setOffsetMm(offset);
    // Read after endDocument(), so a failure while ending the document counts too.
    return !device.failed();
}

bool writeCalibrationPdf(const QString &path, const QString &title)
{
    detail::PdfOutput output(path);
    if (!output.begin())
        return false;
    bool drawn = false;
    {
        // The page as a printer gets it, drawn by Qt's painter at the files' resolution.
        constexpr int Dpi = 1200;
        QPdfWriter writer(&output);
        writer.setResolution(Dpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Without margins the printable area starts at the paper's corner, so the empty marginsMm
        // passed below still gives distances from the paper's edges.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (painter.begin(&writer)) {
            drawCalibrationPage(painter, Dpi / 25.4, QPageSize(QPageSize::A4).size(QPageSize::Millimeter), {}, title);
            drawn = painter.end();
        }
    }
    // The block above has destroyed painter and writer by now, so they write nothing more to
    // output once it is discarded or committed.
    if (!drawn || output.failed()) {
        output.discard();
        return false;
    }
    return output.commit();
}

} // namespace PrinterAlignment
