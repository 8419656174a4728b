#pragma once

#include <QByteArray>
#include <QGlyphRun>
#include <QHash>
#include <QPointF>
#include <QRawFont>
#include <QSizeF>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class QIODevice;

// A PDF of pages of positioned texts, written as the pages come: each page
// one text object and one compressed stream, every text drawn from glyphs
// placed beforehand (so it stands where it was measured), the fonts embedded
// at the end with only the glyphs used and a map back to the characters, so
// that the text reads back. The glyphs of a font whose outlines cannot be
// embedded are drawn as outlines of their own.
class PdfSheetWriter {
public:
    // Writes to `out`, which is open and not owned.
    explicit PdfSheetWriter(QIODevice *out);
    ~PdfSheetWriter();
    PdfSheetWriter(const PdfSheetWriter &) = delete;
    PdfSheetWriter &operator=(const PdfSheetWriter &) = delete;

    // Starts a page of this size in millimetres (ending the one before).
    void beginPage(const QSizeF &sizeMm);
    void endPage();
    bool pageOpen() const { return pageOpen_; }
    int pageCount() const { return int(pageObjects_.size()); }

    // Draws the run's glyphs with the run's origin at `originMm` (from the
    // page's top-left corner, downwards), its positions and its font's pixel
    // size turned into millimetres by `pixelsPerMm`. `characters` is what the
    // glyphs stand for when there is one glyph for each of its characters;
    // otherwise pass null and put the run inside an actual text.
    void drawGlyphs(const QGlyphRun &run, const QPointF &originMm, double pixelsPerMm, const QString *characters);
    // The glyphs drawn until endActualText() read back as `text`.
    void beginActualText(const QString &text);
    void endActualText();

    // Writes the fonts and the document's index; false when any write failed.
    bool finish();
    bool failed() const { return failed_; }

    struct Font;

private:
    int newObject();
    void startObject(int number);
    void write(const char *data, size_t size);
    void write(const std::string &bytes) { write(bytes.data(), bytes.size()); }
    void writeStream(int number, const std::string &dictionary, const std::string &data, bool compress);
    const std::string &deflated(const std::string &data);
    Font &fontOf(const QRawFont &raw);
    void endTextObject();
    void beginTextObject();
    void drawOutlines(const QGlyphRun &run, const QPointF &originPt, double pointsPerPixel);
    void writeFont(Font &font, int type0);

    QIODevice *out_;
    qint64 written_ = 0;
    bool failed_ = false;
    bool finished_ = false;
    std::vector<qint64> offsets_; // of every object, by number (0 unused)
    std::vector<int> pageObjects_;
    std::vector<std::unique_ptr<Font>> fonts_;
    QHash<QString, Font *> fontsByName_;
    struct Deflater;
    std::unique_ptr<Deflater> deflater_;
    // The page being drawn: its content and the state of its text object.
    bool pageOpen_ = false;
    QSizeF pageSizePt_;
    std::string content_;
    bool inText_ = false;
    const Font *currentFont_ = nullptr;
    double currentSize_ = -1;
};
