#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QTextLayout>
#include <functional>
#include <memory>
#include <optional>

class QPaintDevice;

// Texts measured and laid out once at a font on a device's own metrics, so
// that whatever draws them (a printer, the PDF file, the preview, the list
// report) draws the glyphs and positions that were measured.
class TextShaper {
public:
    // A text laid out once, measured and drawn from the same glyphs. Texts
    // of the font's own Latin characters take its glyphs and kerned advances
    // (one glyph a character); any other text is shaped in full.
    struct Shaped {
        QGlyphRun run;                       // the font's glyphs, the baseline at 0
        QList<double> prefixWidths;          // of the first 1, 2, ... characters drawn alone
        std::shared_ptr<QTextLayout> layout; // a text shaped in full
        QList<QGlyphRun> cutRuns;            // a beginning cut from a text shaped in full
        double advance = 0;                  // device pixels
        double ascent = 0;                   // of the layout or cut
    };

    // Measures on the device at the font; the device is not owned and must
    // outlive this object.
    TextShaper(QPaintDevice *device, const QFont &font);

    const QFont &font() const { return font_; }
    void setPointSize(double points);
    double pixelsPerMmX() const;
    double pixelsPerMmY() const;
    const QFontMetricsF &metrics();

    // Printed width of the text at the current font, in millimetres.
    double textWidth(const QString &text);
    // How many characters of the text's beginning fit the width, never half a character.
    qsizetype fittingLength(const QString &text, double widthMm);
    std::shared_ptr<const Shaped> shaped(const QString &text);

    // Every glyph run of a shaped text, with where its origin lies from the
    // text's baseline origin, in device pixels.
    static void forEachRun(const Shaped &s, const std::function<void(const QGlyphRun &, const QPointF &)> &use);

private:
    const QRawFont &rawFont();
    bool takesFontGlyphs(const QString &text);
    void keep(const QString &text, std::shared_ptr<const Shaped> s);
    const std::shared_ptr<const Shaped> *kept(const QString &text);
    double plainAdvance(quint32 glyph);

    QPaintDevice *device_;
    QFont font_;
    std::optional<QFontMetricsF> metrics_; // of font_ on the device
    std::optional<QRawFont> rawFont_;      // the same, as glyphs
    // The texts of the last checks, shaped, in two generations: a text met
    // again moves to the newer one, so the texts every check repeats (the
    // city, the signature) stay for the whole run while the others pass.
    QHash<QString, std::shared_ptr<const Shaped>> recent_;
    QHash<QString, std::shared_ptr<const Shaped>> older_;
    // The advance of each glyph drawn alone, by glyph index (negative: not yet known).
    QList<double> plainAdvances_;
};
