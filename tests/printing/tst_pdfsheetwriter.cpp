#include "printing/PaintPrintDevice.h"
#include "printing/PdfPrintDevice.h"
#include "printing/PdfSheetWriter.h"
#include "support/Files.h"
#include "support/PdfInk.h"
#include "support/PdfText.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QFile>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <poppler-qt6.h>

namespace {

// The words of one printed line, left to right, and how far they reach.
struct Line {
    QString text;
    double left = 1e9, top = 1e9, right = -1e9;
};

Line lineOf(const PdfContent &pdf, double y)
{
    Line line;
    line.text = pdf.lineAt(0, y, 1.5);
    for (const PdfWord &w : pdf.words)
        if (std::abs(w.y - y) <= 1.5) {
            line.left = std::min(line.left, w.x);
            line.top = std::min(line.top, w.y);
            line.right = std::max(line.right, w.x + w.width);
        }
    return line;
}

// Every object the cross-reference table names starts where it says, and
// the table where the trailer says: a reader need not rebuild it.
QString crossReferenceFaults(const QByteArray &pdf)
{
    const qsizetype start = pdf.lastIndexOf("startxref\n");
    if (start < 0)
        return QStringLiteral("no startxref");
    const qsizetype xref = pdf.mid(start + 10, 20).split('\n').value(0).toLongLong();
    if (!pdf.mid(xref).startsWith("xref\n0 "))
        return QStringLiteral("no table at %1").arg(xref);
    const QList<QByteArray> head = pdf.mid(xref, 40).split('\n');
    const int count = head.value(1).split(' ').value(1).toInt();
    qsizetype at = xref + head.value(0).size() + head.value(1).size() + 2;
    QStringList faults;
    for (int object = 0; object < count; ++object, at += 20) {
        const QByteArray entry = pdf.mid(at, 20);
        if (entry.size() != 20 || !entry.endsWith(" \n"))
            return QStringLiteral("entry %1 is not 20 bytes").arg(object);
        if (object == 0)
            continue;
        const qsizetype offset = entry.left(10).toLongLong();
        if (!pdf.mid(offset).startsWith(QByteArray::number(object) + " 0 obj\n"))
            faults.append(QString::number(object));
    }
    if (!pdf.mid(at).startsWith("trailer\n<</Size " + QByteArray::number(count)))
        faults.append(QStringLiteral("trailer"));
    return faults.join(u',');
}

} // namespace

class TestPdfSheetWriter : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private Q_SLOTS:
    // Texts of every kind read back as they were given, at the place and the
    // width they were measured with: the fast glyphs of the check font,
    // kerned pairs, texts shaped in full (signs beyond Latin, combining
    // accents, a sign only another font has) and one glyph for two characters.
    void textsReadBackWhereTheyWerePut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("oneFont");
        QTest::newRow("plain Latin") << QStringLiteral("Bologna 12/03/2026") << 8.0 << true;
        QTest::newRow("kerned pairs") << QStringLiteral("AVATAR Tyre WAVE") << 8.0 << true;
        QTest::newRow("accented Latin") << QStringLiteral("Città Perù Ñandú") << 8.0 << true;
        QTest::newRow("another size") << QStringLiteral("xxxxxxxxxx") << 10.0 << true;
        QTest::newRow("euro sign") << QStringLiteral("€ 1.234,56") << 8.0 << true;
        QTest::newRow("Greek") << QStringLiteral("Αθήνα Ωμέγα") << 8.0 << true;
        QTest::newRow("combining accent") << QStringLiteral("Cafe\u0301 cre\u0300me") << 8.0 << true;
        QTest::newRow("a sign of another font") << QStringLiteral("pagato \u2713 \u2713") << 8.0 << false;
    }
    void textsReadBackWhereTheyWerePut()
    {
        QFETCH(QString, text);
        QFETCH(double, points);
        QFETCH(bool, oneFont);
        const QString path = dir.filePath(QStringLiteral("text.pdf"));
        const double x = 20.5, y = 40.25;
        double measured = 0;
        {
            PdfPrintDevice device(path);
            device.setPageHeightTwips(200 * Twips::PerMm);
            device.setPageWidthTwips(300 * Twips::PerMm);
            device.setFontSize(points);
            measured = device.textWidth(text);
            device.setCurrentX(x);
            device.setCurrentY(y);
            device.printText(text);
        }
        const PdfContent pdf = readPdf(path);
        QVERIFY(pdf.ok);
        const Line line = lineOf(pdf, y);
        // Read back as one writes it: accents joined to their letters.
        QCOMPARE(line.text.normalized(QString::NormalizationForm_C), text.normalized(QString::NormalizationForm_C));
        QVERIFY2(std::abs(line.left - x) <= 0.1, qPrintable(QString::number(line.left)));
        QVERIFY2(std::abs(line.right - line.left - measured) <= 0.1,
                 qPrintable(QStringLiteral("%1 against %2").arg(line.right - line.left).arg(measured)));
        // The box of a text in another font has that font's ascent.
        if (oneFont)
            QVERIFY2(std::abs(line.top - y) <= 0.1, qPrintable(QString::number(line.top)));
        const PdfInk ink(path, 0);
        QVERIFY(!ink.isNull());
        const std::optional<QPointF> inked = ink.topLeftIn(QRectF(x - 2, y - 2, measured + 4, 8));
        QVERIFY(inked);
        QVERIFY2(std::abs(inked->x() - x) <= 0.5, qPrintable(QString::number(inked->x())));
    }

    // The check font goes into the file with only the glyphs drawn, and says
    // so in its name; the file of a short text is a small part of the font's.
    void theFontIsEmbeddedWithTheGlyphsDrawnOnly()
    {
        const QString path = dir.filePath(QStringLiteral("subset.pdf"));
        {
            PdfPrintDevice device(path);
            device.setCurrentX(10);
            device.setCurrentY(10);
            device.printText(QStringLiteral("Bologna"));
        }
        const std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
        QVERIFY(doc);
        const QList<Poppler::FontInfo> fonts = doc->fonts();
        QCOMPARE(fonts.size(), 1);
        QVERIFY(fonts[0].isEmbedded());
        QVERIFY(fonts[0].isSubset());
        QCOMPARE(fonts[0].type(), Poppler::FontInfo::CIDTrueType);
        QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+LiberationSans$")).match(fonts[0].name()).hasMatch(),
                 qPrintable(fonts[0].name()));
        const qint64 fontFile =
            QFileInfo(QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf")).size();
        const qint64 written = QFileInfo(path).size();
        QVERIFY2(written < 40000, qPrintable(QString::number(written)));
        if (fontFile > 0)
            QVERIFY2(written * 8 < fontFile, qPrintable(QStringLiteral("%1 of %2").arg(written).arg(fontFile)));
    }

    // Many pages of two sizes: every object stands where the index of the
    // file says, and every page has its own size and text.
    void manyPagesAreIndexedExactly()
    {
        const QString path = dir.filePath(QStringLiteral("pages.pdf"));
        constexpr int Pages = 300;
        {
            PdfPrintDevice device(path);
            for (int page = 0; page < Pages; ++page) {
                device.setPageHeightTwips((page % 2 ? 200 : 367.5) * Twips::PerMm);
                device.setPageWidthTwips(300 * Twips::PerMm);
                device.setCurrentX(15);
                device.setCurrentY(25);
                device.printText(QStringLiteral("pagina%1").arg(page + 1));
                device.endDocument();
            }
        }
        QCOMPARE(crossReferenceFaults(contentOf(path)), QString());
        const PdfContent pdf = readPdf(path);
        QVERIFY(pdf.ok);
        QCOMPARE(pdf.pageCount(), Pages);
        for (const int page : {0, 1, 150, Pages - 1}) {
            QVERIFY(std::abs(pdf.pageSizes[page].height() - (page % 2 ? 200 : 367.5)) < 0.01);
            QVERIFY(std::abs(pdf.pageSizes[page].width() - 300) < 0.01);
            const PdfWord w = pdf.find(page, QStringLiteral("pagina%1").arg(page + 1));
            QCOMPARE(w.page, page);
            QVERIFY(std::abs(w.x - 15) <= 0.1 && std::abs(w.y - 25) <= 0.1);
        }
    }

    // A font whose outlines are not TrueType's cannot go into the file as
    // one: its glyphs are drawn as outlines, where they were placed.
    void glyphsOfAnotherKindOfFontAreDrawnAsOutlines()
    {
        const QString otf = QStringLiteral("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf");
        if (!QFileInfo::exists(otf))
            QSKIP("no font with PostScript outlines here");
        const double pixelsPerMm = 1200 / 25.4;
        const QRawFont font(otf, 8 * 1200 / 72.0);
        QVERIFY(font.isValid());
        QVERIFY(font.fontTable("glyf").isEmpty());
        QGlyphRun run;
        run.setRawFont(font);
        const QList<quint32> glyphs = font.glyphIndexesForString(QStringLiteral("HHHH"));
        run.setGlyphIndexes(glyphs);
        QList<QPointF> positions;
        double at = 0;
        for (const QPointF &advance : font.advancesForGlyphIndexes(glyphs)) {
            positions.append(QPointF(at, 0));
            at += advance.x();
        }
        run.setPositions(positions);
        const QString path = dir.filePath(QStringLiteral("outlines.pdf"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            PdfSheetWriter writer(&file);
            writer.beginPage(QSizeF(100, 50));
            const QString text = QStringLiteral("HHHH");
            writer.drawGlyphs(run, QPointF(30, 20), pixelsPerMm, &text);
            QVERIFY(writer.finish());
        }
        QCOMPARE(crossReferenceFaults(contentOf(path)), QString());
        const PdfInk ink(path, 0);
        QVERIFY(!ink.isNull());
        const std::optional<QPointF> inked = ink.topLeftIn(QRectF(0, 0, 100, 50));
        QVERIFY(inked);
        // "H" stands on the baseline, its left stem near the origin.
        const double capMm = font.capHeight() / pixelsPerMm;
        QVERIFY2(std::abs(inked->x() - 30) <= 0.5, qPrintable(QString::number(inked->x())));
        QVERIFY2(std::abs(inked->y() - (20 - capMm)) <= 0.2, qPrintable(QString::number(inked->y())));
        QVERIFY(!ink.topLeftIn(QRectF(0, 20.2, 100, 29.8)));
    }

    // A glyph reads back as what it stood for the first time; drawn again
    // for another character (fonts that give two characters one glyph), that
    // text still reads back as itself.
    void aGlyphForTwoCharactersReadsBackAsEach()
    {
        const QRawFont font = QRawFont::fromFont(PaintPrintDevice::checkFont(8));
        QVERIFY(font.isValid());
        const QString path = dir.filePath(QStringLiteral("shared.pdf"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            PdfSheetWriter writer(&file);
            writer.beginPage(QSizeF(100, 50));
            QGlyphRun run;
            run.setRawFont(font);
            run.setGlyphIndexes(font.glyphIndexesForString(QStringLiteral("ab")));
            run.setPositions({QPointF(0, 0), QPointF(font.averageCharWidth(), 0)});
            const double pixelsPerMm = font.pixelSize() / (8 * 25.4 / 72);
            for (const auto &[text, y] : {std::pair{QStringLiteral("ab"), 10.0}, {QStringLiteral("xy"), 30.0}})
                writer.drawGlyphs(run, QPointF(10, y), pixelsPerMm, &text);
            QVERIFY(writer.finish());
        }
        const PdfContent pdf = readPdf(path);
        QVERIFY(pdf.ok);
        QCOMPARE(pdf.words.size(), 2);
        QCOMPARE(pdf.wordsStartingWith(0, QString())[0].text, QStringLiteral("ab"));
        QCOMPARE(pdf.wordsStartingWith(0, QString())[1].text, QStringLiteral("xy"));
    }

    // Pages without a text, and a document without a page, are still files
    // a reader opens.
    void emptyPagesAndAnEmptyDocumentAreWhole()
    {
        for (const int pages : {0, 2}) {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            PdfSheetWriter writer(&buffer);
            for (int p = 0; p < pages; ++p)
                writer.beginPage(QSizeF(210, 297));
            QVERIFY(writer.finish());
            QCOMPARE(crossReferenceFaults(buffer.data()), QString());
            const QString path = dir.filePath(QStringLiteral("empty%1.pdf").arg(pages));
            writeFile(path, buffer.data());
            const std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
            QVERIFY(doc);
            QCOMPARE(doc->numPages(), pages);
        }
    }
};

ASSEGNI_TEST_MAIN(TestPdfSheetWriter)
#include "tst_pdfsheetwriter.moc"
