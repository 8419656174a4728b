#pragma once

// What bench_print and bench_report measure against: the texts of the checks
// made beforehand, their glyphs shaped beforehand, and the floor of Qt
// drawing those glyphs onto the pages of a PDF.

#include "lists/ListRecords.h"
#include "printing/NumberWords.h"
#include "printing/PaintPrintDevice.h"
#include "printing/PrintLayout.h"
#include "shell/AppState.h"
#include "shell/TextForms.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <algorithm>
#include <ctime>
#include <vector>

// Wall and processor time of one stretch of work: on a busy machine the
// processor time compares the two more steadily.
struct Timing {
    double wall = 1e9;
    double cpu = 1e9;
    void keepQuickest(const Timing &t)
    {
        wall = std::min(wall, t.wall);
        cpu = std::min(cpu, t.cpu);
    }
};

inline double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

template <typename Work> Timing timed(Work work)
{
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuSeconds();
    work();
    return {timer.nsecsElapsed() / 1e9, cpuSeconds() - cpu};
}

// The eleven texts the run prints for a check, made beforehand: the floors
// draw them and do nothing else.
inline CheckTexts textsOf(const EntryRecord &e)
{
    const auto at = [](LayoutField f) { return static_cast<int>(f); };
    CheckTexts t;
    t[at(LayoutField::Citta)] = e.citta;
    t[at(LayoutField::Data)] = TextForms::dayMonthText(e.data);
    t[at(LayoutField::Anno)] = TextForms::yearText(e.data);
    t[at(LayoutField::Importo)] = AggiungiPunti(TextForms::amountText(e.importo));
    t[at(LayoutField::ImportoLettere)] = amountInWords(double(e.importo) / 10000.0, AppState::linguaCorrente);
    t[at(LayoutField::Intestazione)] = e.intestazione;
    t[at(LayoutField::Firma)] = e.firma.value_or(QString());
    t[at(LayoutField::BisData)] = TextForms::fullDateText(e.data);
    t[at(LayoutField::BisImporto)] = t[at(LayoutField::Importo)];
    t[at(LayoutField::BisIntestazione)] = e.intestazione;
    t[at(LayoutField::BisCausa)] = e.causa.value_or(QString());
    return t;
}

constexpr double Dpi = 1200;
constexpr double PerMm = Dpi / 25.4;

// Where the floors put a check's field: the top-left corner in millimetres.
struct Sheet {
    const PrintLayout &layout;
    double heightMm() const { return double(layout.checksPerSheet) * layout.checkHeight + layout.headerHeight + 100; }
    // The writer at the run's resolution, its pages the sheet's size.
    void setUp(QPdfWriter &writer) const
    {
        writer.setResolution(int(Dpi));
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(300, heightMm()), QPageSize::Millimeter),
                                         QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
    }
    QPointF fieldMm(int position, int field) const
    {
        const double top = double(position) * layout.checkHeight + layout.headerHeight;
        return QPointF(layout.fields[field].x, layout.fields[field].y + top);
    }
};

// The texts of every check as glyphs of the check font and their kerned
// positions (device pixels at 1200 dpi), found once before any timing, in
// two flat arrays: the glyph-run and cairo floors draw them as they are.
struct ShapedChecks {
    QRawFont font;
    double ascentPx = 0;
    std::vector<quint32> glyphs;
    std::vector<float> x;
    std::vector<qsizetype> start; // of each text, one past the end at the back

    ShapedChecks(const QList<CheckTexts> &texts, QPaintDevice &device)
    {
        const QFont checkFont(PaintPrintDevice::checkFont(8), &device);
        font = QRawFont::fromFont(checkFont);
        ascentPx = QFontMetricsF(checkFont, &device).ascent();
        for (const CheckTexts &check : texts)
            for (const QString &text : check) {
                start.push_back(qsizetype(glyphs.size()));
                const QList<quint32> g = font.glyphIndexesForString(text);
                const QList<QPointF> advances = font.advancesForGlyphIndexes(g, QRawFont::KernedAdvances);
                double at = 0;
                for (qsizetype i = 0; i < g.size(); ++i) {
                    glyphs.push_back(g[i]);
                    x.push_back(float(at));
                    at += advances[i].x();
                }
            }
        start.push_back(qsizetype(glyphs.size()));
    }
    qsizetype textCount() const { return qsizetype(start.size()) - 1; }
};

// Floor: the same pages drawn from the glyphs shaped beforehand.
inline void printQtGlyphRuns(const PrintLayout &layout, const ShapedChecks &shaped, const QString &path)
{
    QPdfWriter writer(path);
    const Sheet sheet{layout};
    sheet.setUp(writer);
    QPainter painter(&writer);
    QGlyphRun run;
    run.setRawFont(shaped.font);
    int position = 0;
    for (qsizetype t = 0; t < shaped.textCount(); ++t) {
        const int field = int(t % LayoutFieldCount);
        if (field == 0 && t > 0 && ++position == layout.checksPerSheet) {
            writer.newPage();
            position = 0;
        }
        const qsizetype from = shaped.start[size_t(t)], to = shaped.start[size_t(t + 1)];
        if (from == to)
            continue;
        QList<quint32> glyphs(shaped.glyphs.begin() + from, shaped.glyphs.begin() + to);
        QList<QPointF> positions;
        positions.reserve(to - from);
        for (qsizetype i = from; i < to; ++i)
            positions.append(QPointF(shaped.x[size_t(i)], 0));
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.drawGlyphRun(sheet.fieldMm(position, field) * PerMm + QPointF(0, shaped.ascentPx), run);
    }
    painter.end();
}
