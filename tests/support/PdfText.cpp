/*
 * Reads a PDF through poppler into plain values once, after which the document is closed and the
 * queries work on the collected words alone. readPdf() turns points into millimetres and numbers
 * the pages from 0; the queries then pick words by page, text or position, and those that return
 * lines or fields put them in order by x. Callers look at ok first, since a failed read can leave
 * some pages behind.
 */
#include "support/PdfText.h"

#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {
// A point is 1/72 inch: a page 595 points wide comes out as 209.9 mm.
constexpr double MmPerPoint = 25.4 / 72.0;
}

PdfContent readPdf(const QString &path)
{
    PdfContent content;
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
    if (!doc || doc->isLocked())
        return content;
    for (int i = 0; i < doc->numPages(); ++i) {
        std::unique_ptr<Poppler::Page> page = doc->page(i);
        if (!page)
            return content;
        const QSizeF size = page->pageSizeF();
        content.pageSizes.append(QSizeF(size.width() * MmPerPoint, size.height() * MmPerPoint));
        for (const std::unique_ptr<Poppler::TextBox> &box : page->textList()) {
            const QRectF r = box->boundingBox();
            content.words.append({i, box->text(), r.left() * MmPerPoint, r.top() * MmPerPoint, r.width() * MmPerPoint,
                                  r.height() * MmPerPoint});
        }
    }
    for (const Poppler::FontInfo &font : doc->fonts())
        content.fontNames.append(font.name());
    content.ok = true;
    return content;
}

QList<PdfWord> PdfContent::wordsOnPage(int page) const
{
    QList<PdfWord> out;
    for (const PdfWord &w : words)
        if (w.page == page)
            out.append(w);
    return out;
}

QList<PdfWord> PdfContent::wordsStartingWith(int page, const QString &prefix) const
{
    QList<PdfWord> out;
    for (const PdfWord &w : words)
        if (w.page == page && w.text.startsWith(prefix))
            out.append(w);
    // Words at the same height come in no fixed order, as std::sort does not keep the order of
    // equals.
    std::sort(out.begin(), out.end(), [](const PdfWord &a, const PdfWord &b) { return a.y < b.y; });
    return out;
}

namespace {

QString joinedLeftToRight(QList<PdfWord> line)
{
    std::sort(line.begin(), line.end(), [](const PdfWord &a, const PdfWord &b) { return a.x < b.x; });
    QStringList texts;
    for (const PdfWord &w : line)
        texts.append(w.text);
    return texts.join(u' ');
}

} // namespace

QString PdfContent::lineAt(int page, double y, double tolerance) const
{
    QList<PdfWord> line;
    for (const PdfWord &w : words)
        if (w.page == page && std::abs(w.y - y) <= tolerance)
            line.append(w);
    return joinedLeftToRight(line);
}

QString PdfContent::textIn(int page, double x, double y, double width) const
{
    // The left edge has this slack, the right end none: for x 70 and width 40, words starting from
    // 69.9 to 110 belong to the field, however far they run on.
    constexpr double Tolerance = 0.1;
    QList<PdfWord> field;
    for (const PdfWord &w : words)
        if (w.page == page && std::abs(w.y - y) <= Tolerance && w.x >= x - Tolerance && w.x <= x + width)
            field.append(w);
    return joinedLeftToRight(field);
}

PdfWord PdfContent::find(int page, const QString &text) const
{
    for (const PdfWord &w : words)
        if (w.page == page && w.text == text)
            return w;
    // A fresh PdfWord says page 0, which is a real page, so a miss is marked with -1.
    PdfWord none;
    none.page = -1;
    return none;
}

QStringList PdfContent::lines(int page) const
{
    std::map<int, QList<PdfWord>> byLine; // tenths of a millimetre from the top
    for (const PdfWord &w : wordsOnPage(page))
        byLine[qRound(w.y * 10)].append(w);
    QStringList out;
    QList<PdfWord> current;
    int lastKey = -100;
    auto flush = [&] {
        std::sort(current.begin(), current.end(), [](const PdfWord &a, const PdfWord &b) { return a.x < b.x; });
        QStringList texts;
        for (const PdfWord &w : current)
            texts.append(w.text);
        if (!texts.isEmpty())
            out.append(texts.join(u' '));
        current.clear();
    };
    // A key is compared with the one before it, not with the first of its line: tops at 42.0, 42.4
    // and 42.8 mm give 420, 424 and 428 and stay one line.
    for (auto &[key, onLine] : byLine) {
        // Words of one line lie within half a millimetre of each other.
        if (key - lastKey > 5)
            flush();
        current.append(onLine);
        lastKey = key;
    }
    // The last line has no later key to close it.
    flush();
    return out;
}
