// Times the check run on the longest list an archive can hold (order numbers
// are 16-bit): a temporary archive, one layout, one list, every sheet a page
// of one PDF file. Beside it, in the same process and in turn, the same run
// through Qt's painter (as every PDF was written before the program had a
// writer of its own) and three floors that draw the same eleven 8-point texts
// per check with no archive, no fitting and no words: a bare QPdfWriter loop
// drawing the texts, the same drawing glyph runs shaped beforehand, and
// cairo's PDF surface drawing those glyphs from the same font file. Prints
// each one's quickest of three rounds and the run's ratio to each.
// With "run" after the count, only the run, once: its peak memory alone; with
// "register", the run with the register and without it, in turn, the
// quickest of five rounds of each. Last, in either form, what the register
// adds to the run: the wall clock the user waits, and processor time (the
// register writes on a thread of its own while the run draws).
// Usage: bench_print [CHECKS [run|register]]

#include "BenchRun.h"
#include "Floors.h"
#include "archive/ArchiveConnection.h"
#include "printing/CheckRegister.h"
#include "printing/NumberWords.h"
#include "printing/PaintPrintDevice.h"
#include "printing/PrintLayout.h"
#include "shell/TextForms.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#ifdef ASSEGNI_BENCH_CAIRO
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Floor: the sheets of the run as pages of a PDF at the run's resolution,
// each text drawn where the run puts it. Linear in the checks.
void printQtTexts(const PrintLayout &layout, const QList<CheckTexts> &texts, const QString &path)
{
    QPdfWriter writer(path);
    const Sheet sheet{layout};
    sheet.setUp(writer);
    QPainter painter(&writer);
    const QFont font = PaintPrintDevice::checkFont(8);
    painter.setFont(font);
    const double perMm = writer.logicalDpiX() / 25.4;
    const double ascent = QFontMetricsF(font, &writer).ascent();
    int position = 0;
    for (const CheckTexts &check : texts) {
        if (position == layout.checksPerSheet) {
            writer.newPage();
            position = 0;
        }
        for (int i = 0; i < LayoutFieldCount; ++i)
            painter.drawText(sheet.fieldMm(position, i) * perMm + QPointF(0, ascent), check[i]);
        ++position;
    }
    painter.end();
}

#ifdef ASSEGNI_BENCH_CAIRO
// The file of the font Qt draws the checks with, as fontconfig finds it.
QByteArray fontFile(const QRawFont &font, int &index)
{
    FcPattern *pattern = FcPatternCreate();
    const QByteArray family = font.familyName().toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    QByteArray file;
    FcChar8 *name = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch) {
        file = reinterpret_cast<const char *>(name);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

// Floor: cairo's PDF surface drawing the same glyphs from the same font file
// through FreeType, at the same places. False when the font cannot be had.
bool printCairo(const PrintLayout &layout, const ShapedChecks &shaped, const QString &path)
{
    int index = 0;
    const QByteArray file = fontFile(shaped.font, index);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (file.isEmpty() || FT_Init_FreeType(&library) != 0)
        return false;
    if (FT_New_Face(library, file.constData(), index, &face) != 0) {
        FT_Done_FreeType(library);
        return false;
    }
    constexpr double PointsPerMm = 72 / 25.4;
    const Sheet sheet{layout};
    cairo_surface_t *surface =
        cairo_pdf_surface_create(path.toLocal8Bit().constData(), 300 * PointsPerMm, sheet.heightMm() * PointsPerMm);
    cairo_t *cr = cairo_create(surface);
    cairo_font_face_t *cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_set_font_face(cr, cairoFace);
    cairo_set_font_size(cr, 8);
    const double pointsPerPixel = 72 / Dpi;
    std::vector<cairo_glyph_t> glyphs;
    int position = 0;
    for (qsizetype t = 0; t < shaped.textCount(); ++t) {
        const int field = int(t % LayoutFieldCount);
        if (field == 0 && t > 0 && ++position == layout.checksPerSheet) {
            cairo_show_page(cr);
            position = 0;
        }
        const qsizetype from = shaped.start[size_t(t)], to = shaped.start[size_t(t + 1)];
        const QPointF origin =
            sheet.fieldMm(position, field) * PointsPerMm + QPointF(0, shaped.ascentPx * pointsPerPixel);
        glyphs.clear();
        for (qsizetype i = from; i < to; ++i)
            glyphs.push_back({shaped.glyphs[size_t(i)], origin.x() + shaped.x[size_t(i)] * pointsPerPixel, origin.y()});
        if (!glyphs.empty())
            cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    cairo_font_face_destroy(cairoFace);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}
#endif

// The run as it went before the program wrote its own PDF: Qt's painter on
// a PDF writer, with the same fitting and positions.
struct QtPainterPdf : private std::unique_ptr<QPdfWriter>, public PaintPrintDevice {
    explicit QtPainterPdf(const QString &path)
        : std::unique_ptr<QPdfWriter>(configured(path))
        , PaintPrintDevice(get(), SheetMode::SheetPerPage)
    {}
    ~QtPainterPdf() override { finish(); }
    static QPdfWriter *configured(const QString &path)
    {
        auto *writer = new QPdfWriter(path);
        writer->setResolution(int(Dpi));
        writer->setCreator(u"Assegni"_s);
        return writer;
    }
};

// What the register adds to the run, from the quickest rounds with it and without.
void reportRegister(const Timing &with, const Timing &without)
{
    std::printf("register: the run %.2f s with it, %.2f s without: %+.1f%% (wall clock), %+.1f%% processor time\n",
                with.wall, without.wall, 100 * (with.wall / without.wall - 1), 100 * (with.cpu / without.cpu - 1));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = benchCount(argc, argv, "bench_print");
    if (count == 0)
        return 2;

    const BenchArchive bench(count);
    CliPrompt prompt;
    CliPrompt painterPrompt;
    const QString pdf = bench.archive.filePath(u"bench.pdf"_s);
    const QString painterPdf = bench.archive.filePath(u"painter.pdf"_s);
    painterPrompt.setPrinter([&painterPdf] { return std::make_unique<QtPainterPdf>(painterPdf); });

    if (argc > 2 && qstrcmp(argv[2], "run") == 0) {
        const double seconds = timeCheckRun(bench, pdf, prompt);
        std::printf("run: %d checks in %.2f s (PDF %.1f MB)\n", count, seconds, QFileInfo(pdf).size() / 1e6);
        return seconds < 0 ? 1 : 0;
    }
    if (argc > 2 && qstrcmp(argv[2], "register") == 0) {
        Timing with, without;
        for (int round = 0; round < 5; ++round) {
            double a = 0, b = 0;
            with.keepQuickest(timed([&] { a = timeCheckRun(bench, pdf, prompt); }));
            without.keepQuickest(timed([&] { b = timeCheckRun(bench, pdf, prompt, false); }));
            if (a < 0 || b < 0)
                return 1;
        }
        reportRegister(with, without);
        return 0;
    }

    // The eleven texts of every check for the floors, and their glyphs, made
    // before any timing.
    QList<CheckTexts> texts;
    texts.reserve(count);
    for (const EntryRecord &e : benchChecks(count))
        texts.append(textsOf(e));
    const PrintLayout printLayout = PrintLayout::fromRecord(bench.layout);
    const QString textsPdf = bench.archive.filePath(u"texts.pdf"_s);
    const QString glyphsPdf = bench.archive.filePath(u"glyphs.pdf"_s);
    const QString cairoPdf = bench.archive.filePath(u"cairo.pdf"_s);
    QPdfWriter device(glyphsPdf);
    device.setResolution(int(Dpi));
    const ShapedChecks shaped(texts, device);
    // A few sheets first to warm the font caches all use; then each in turn,
    // three times, the quickest of each kept: other work on the machine only
    // ever adds time.
    printQtTexts(printLayout, texts.mid(0, 300), textsPdf);
    Timing run, unrecorded, painter, qtTexts, qtGlyphs, cairo;
    bool cairoRan = false;
    for (int round = 0; round < 3; ++round) {
        double seconds = 0;
        run.keepQuickest(timed([&] { seconds = timeCheckRun(bench, pdf, prompt); }));
        double unrecordedSeconds = 0;
        unrecorded.keepQuickest(timed([&] { unrecordedSeconds = timeCheckRun(bench, pdf, prompt, false); }));
        double painterSeconds = 0;
        painter.keepQuickest(timed([&] { painterSeconds = timeCheckRun(bench, painterPdf, painterPrompt); }));
        if (seconds < 0 || unrecordedSeconds < 0 || painterSeconds < 0) {
            std::fputs("the run did not print\n", stderr);
            return 1;
        }
        qtTexts.keepQuickest(timed([&] { printQtTexts(printLayout, texts, textsPdf); }));
        qtGlyphs.keepQuickest(timed([&] { printQtGlyphRuns(printLayout, shaped, glyphsPdf); }));
#ifdef ASSEGNI_BENCH_CAIRO
        Timing c = timed([&] { cairoRan = printCairo(printLayout, shaped, cairoPdf); });
        if (cairoRan)
            cairo.keepQuickest(c);
#endif
    }
    const auto report = [count](const char *what, const Timing &t, const QString &file) {
        std::printf("%s %d checks in %.2f s (processor %.2f s): %.0f checks/s (PDF %.1f MB)\n", what, count, t.wall,
                    t.cpu, count / t.wall, QFileInfo(file).size() / 1e6);
    };
    report("run:                  ", run, pdf);
    report("run on Qt's painter:  ", painter, painterPdf);
    report("floor Qt texts:       ", qtTexts, textsPdf);
    report("floor Qt glyph runs:  ", qtGlyphs, glyphsPdf);
    if (cairoRan)
        report("floor cairo:          ", cairo, cairoPdf);
    const auto ratio = [&run](const char *what, const Timing &to) {
        std::printf("run / %s %.2f (processor time), %.2f (wall clock)\n", what, run.cpu / to.cpu, run.wall / to.wall);
    };
    ratio("run on Qt's painter:", painter);
    ratio("floor Qt texts:     ", qtTexts);
    ratio("floor Qt glyph runs:", qtGlyphs);
    if (cairoRan)
        ratio("floor cairo:        ", cairo);

    reportRegister(run, unrecorded);
    return 0;
}
