#include "shell/TextShaper.h"

#include <QPaintDevice>
#include <QTextOption>
#include <algorithm>

namespace {

// Shaped texts kept in each generation: the eleven of a check, the forms of
// its amount in words tried and a cut or two, for a few checks.
constexpr qsizetype ShapedTextsKept = 64;

} // namespace

TextShaper::TextShaper(QPaintDevice *device, const QFont &font)
    : device_(device)
    , font_(font)
{}

double TextShaper::pixelsPerMmX() const
{
    return device_->logicalDpiX() / 25.4;
}

double TextShaper::pixelsPerMmY() const
{
    return device_->logicalDpiY() / 25.4;
}

const QFontMetricsF &TextShaper::metrics()
{
    // Measured on the device itself: screen metrics differ by several percent.
    if (!metrics_)
        metrics_.emplace(font_, device_);
    return *metrics_;
}

void TextShaper::setPointSize(double points)
{
    if (font_.pointSizeF() == points)
        return;
    font_.setPointSizeF(points);
    metrics_.reset();
    rawFont_.reset();
    recent_.clear();
    older_.clear();
    plainAdvances_.clear();
}

const QRawFont &TextShaper::rawFont()
{
    if (!rawFont_)
        rawFont_ = QRawFont::fromFont(QFont(font_, device_));
    return *rawFont_;
}

bool TextShaper::takesFontGlyphs(const QString &text)
{
    // Below the combining marks every character stands for one glyph of its
    // own; one the font lacks needs another font's, which full shaping finds.
    const QRawFont &font = rawFont();
    return font.isValid() && std::all_of(text.cbegin(), text.cend(), [&font](QChar c) {
               return c.unicode() >= 0x20 && c.unicode() < 0x300 && (c.unicode() < 0x7f || c.unicode() > 0x9f) &&
                      font.supportsCharacter(c);
           });
}

const std::shared_ptr<const TextShaper::Shaped> *TextShaper::kept(const QString &text)
{
    if (const auto found = recent_.constFind(text); found != recent_.constEnd())
        return &*found;
    const auto old = older_.find(text);
    if (old == older_.end())
        return nullptr;
    std::shared_ptr<const Shaped> s = std::move(*old);
    older_.erase(old);
    keep(text, std::move(s));
    return &*recent_.constFind(text);
}

void TextShaper::keep(const QString &text, std::shared_ptr<const Shaped> s)
{
    if (recent_.size() >= ShapedTextsKept) {
        older_ = std::move(recent_);
        recent_.clear();
    }
    recent_.insert(text, std::move(s));
}

double TextShaper::plainAdvance(quint32 glyph)
{
    if (glyph >= quint32(plainAdvances_.size()))
        plainAdvances_.resize(qsizetype(glyph) + 1, -1);
    double &advance = plainAdvances_[qsizetype(glyph)];
    if (advance < 0) {
        QPointF a;
        advance = rawFont().advancesForGlyphIndexes(&glyph, &a, 1) ? a.x() : 0;
    }
    return advance;
}

std::shared_ptr<const TextShaper::Shaped> TextShaper::shaped(const QString &text)
{
    if (const std::shared_ptr<const Shaped> *found = kept(text))
        return *found;
    auto s = std::make_shared<Shaped>();
    const QList<quint32> glyphs = takesFontGlyphs(text) ? rawFont().glyphIndexesForString(text) : QList<quint32>();
    if (!glyphs.isEmpty() && glyphs.size() == text.size()) {
        // Linear in the text: its glyphs, their kerned advances placed one
        // after another, and the width of each beginning drawn alone (the
        // kerning with the character after it left out).
        const QRawFont &font = rawFont();
        const QList<QPointF> kerned = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        s->prefixWidths.reserve(glyphs.size());
        double x = 0;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            positions.append(QPointF(x, 0));
            s->prefixWidths.append(x + plainAdvance(glyphs[i]));
            x += kerned[i].x();
        }
        s->run.setRawFont(font);
        s->run.setGlyphIndexes(glyphs);
        s->run.setPositions(positions);
        s->advance = s->prefixWidths.isEmpty() ? 0 : s->prefixWidths.last();
    } else {
        s->layout = std::make_shared<QTextLayout>(text, font_, device_);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        s->layout->setTextOption(option);
        s->layout->setCacheEnabled(true);
        // One line holding the whole text: shaping is linear in its length.
        s->layout->beginLayout();
        const QTextLine line = s->layout->createLine();
        s->layout->endLayout();
        s->advance = line.horizontalAdvance();
        s->ascent = line.ascent();
    }
    keep(text, s);
    return s;
}

double TextShaper::textWidth(const QString &text)
{
    if (text.isEmpty())
        return 0;
    return shaped(text)->advance / pixelsPerMmX();
}

qsizetype TextShaper::fittingLength(const QString &text, double widthMm)
{
    if (textWidth(text) <= widthMm)
        return text.size();
    if (widthMm < 0)
        return 0;
    std::shared_ptr<const Shaped> whole = shaped(text);
    if (!whole->layout && whole->prefixWidths.size() != text.size()) {
        // Known only as a cut of a longer text: laid out on its own now.
        recent_.remove(text);
        older_.remove(text);
        whole = shaped(text);
    }
    const double widthPx = widthMm * pixelsPerMmX();
    auto cut = std::make_shared<Shaped>();
    qsizetype n = 0;
    if (!whole->layout) {
        // The longest beginning that fits, from the widths of the beginnings.
        n = whole->prefixWidths.size() - 1;
        while (n > 0 && whole->prefixWidths[n - 1] > widthPx)
            --n;
        if (n > 0) {
            cut->run = whole->run;
            cut->run.setGlyphIndexes(whole->run.glyphIndexes().first(n));
            cut->run.setPositions(whole->run.positions().first(n));
            cut->advance = whole->prefixWidths[n - 1];
        }
    } else {
        // The cursor position nearest the width on the shaped line, stepped
        // back while it lies beyond it; cursor positions never split a character.
        const QTextLine line = whole->layout->lineAt(0);
        int at = line.xToCursor(widthPx, QTextLine::CursorBetweenCharacters);
        while (at > 0 && line.cursorToX(at) > widthPx)
            at = whole->layout->previousCursorPosition(at);
        n = at;
        cut->cutRuns = line.glyphRuns(0, at);
        cut->advance = line.cursorToX(at);
        cut->ascent = whole->ascent;
    }
    // The beginning is drawn from the same glyphs, cut at the same place.
    const QString beginning = text.left(n);
    if (n > 0 && !kept(beginning))
        keep(beginning, std::move(cut));
    return n;
}

void TextShaper::forEachRun(const Shaped &s, const std::function<void(const QGlyphRun &, const QPointF &)> &use)
{
    if (!s.run.isEmpty())
        use(s.run, QPointF());
    // A layout and a cut from one stand with their top-left corner where the
    // baseline is less their ascent.
    const QPointF top(0, -s.ascent);
    if (s.layout)
        for (const QGlyphRun &run : s.layout->glyphRuns())
            use(run, top);
    for (const QGlyphRun &run : s.cutRuns)
        use(run, top);
}
