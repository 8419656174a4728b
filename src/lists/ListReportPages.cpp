#include "lists/ListReportPages.h"

#include "shell/TextForms.h"
#include "shell/TextShaper.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSet>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Template = ListReportTemplate;

constexpr double BlockGapMm = 3;  // between the page heading and the table, the table and the totals
constexpr double FooterGapMm = 2; // between the rows and the page footer

// The text of every field of a check, as the row shows it.
QList<QString> rowFields(const EntryRecord &e, const ListReportContent &content)
{
    QList<QString> fields(12);
    fields[int(Template::Field::Order)] = QString::number(e.ordinale);
    fields[int(Template::Field::Date)] = TextForms::fullDateText(e.data);
    fields[int(Template::Field::City)] = e.citta;
    fields[int(Template::Field::Payee)] = e.intestazione;
    fields[int(Template::Field::Amount)] = TextForms::moneySumText(e.importo);
    fields[int(Template::Field::Cause)] = e.causa.value_or(QString());
    fields[int(Template::Field::Signature)] = e.firma.value_or(QString());
    if (const auto number = content.checkNumbers.constFind(e.indice); number != content.checkNumbers.cend())
        fields[int(Template::Field::CheckNumber)] = QString::number(*number);
    if (const auto facts = content.registered.constFind(e.indice); facts != content.registered.cend()) {
        fields[int(Template::Field::Row)] = QString::number(e.indice);
        fields[int(Template::Field::List)] = QString::number(facts->list);
        fields[int(Template::Field::PrintedAt)] = facts->printedAt;
        fields[int(Template::Field::State)] = facts->state;
    }
    return fields;
}

// Lays out and draws the report on one device. Every page costs the same
// whatever the length of the list: the blocks are small documents of their
// own, and a row is measured and drawn from its own texts.
class Renderer {
public:
    Renderer(QPagedPaintDevice &device, const Template &layout, const ListReportContent &content)
        : device_(device)
        , layout_(layout)
        , content_(content)
        , pxPerMmX_(device.logicalDpiX() / 25.4)
        , pxPerMmY_(device.logicalDpiY() / 25.4)
        , font_(layout.fontFamily)
        , bold_(layout.fontFamily)
    {
        font_.setStyleHint(QFont::SansSerif);
        font_.setPointSizeF(layout.fontSize);
        bold_ = font_;
        bold_.setBold(true);
        setMargins();
        const QRectF paint = device_.pageLayout().paintRect(QPageLayout::Millimeter);
        width_ = paint.width() * pxPerMmX_;
        height_ = paint.height() * pxPerMmY_;
        metrics_.emplace(font_, &device_);
        boldMetrics_.emplace(bold_, &device_);
        shaper_.emplace(&device_, font_);
        boldShaper_.emplace(&device_, bold_);
        padX_ = layout.cellPaddingMm * pxPerMmX_;
        padY_ = layout.rowSpacingMm * pxPerMmY_;
        for (const Template::Column &column : layout.columns)
            columnWidth_.append(column.width * width_);
        widenUnbrokenColumns();
        double x = 0;
        for (const double w : std::as_const(columnWidth_)) {
            columnX_.append(x);
            x += w;
        }
        values_ = QList<QString>(8);
        values_[int(Template::Value::Filter)] = content.filter;
        values_[int(Template::Value::ListCode)] = QString::number(content.code);
        values_[int(Template::Value::ListDescription)] = content.description;
        values_[int(Template::Value::PrintDate)] = TextForms::fullDateText(content.printDate);
        values_[int(Template::Value::Count)] = QString::number(content.entries.size());
        TextForms::AmountSum total = 0;
        // In integers: the total is exact.
        for (const EntryRecord &e : content.entries)
            if (const auto facts = content.registered.constFind(e.indice);
                facts == content.registered.cend() || facts->inTotal)
                total += e.importo;
        values_[int(Template::Value::Total)] = TextForms::moneySumText(total);
        paginate();
    }

    int pageCount() const { return static_cast<int>(pages_.size()); }

    bool draw()
    {
        QPainter painter;
        if (!painter.begin(&device_))
            return false;
        for (qsizetype n = 0; n < pages_.size(); ++n) {
            if (n > 0 && !device_.newPage())
                return false;
            drawPage(painter, n);
        }
        return painter.end();
    }

private:
    struct Page {
        qsizetype firstRow = 0;
        qsizetype endRow = 0;
        bool noChecks = false;
        bool totals = false;
    };

    void setMargins()
    {
        QPageLayout page = device_.pageLayout();
        const QMarginsF least = page.minimumMargins();
        const double m = layout_.marginMm;
        // A printer's edge it cannot print on wins over the template's margin.
        const QMarginsF wanted(qMax(m, least.left()), qMax(m, least.top()), qMax(m, least.right()),
                               qMax(m, least.bottom()));
        device_.setPageMargins(wanted, QPageLayout::Millimeter);
    }

    QString pageValue(qsizetype n) const { return QString::number(n + 1); }

    // An amount, a date, an order or check number is never broken across lines, where
    // a reader could take its pieces for numbers of their own: a column that
    // shows one is as wide as the widest of its texts in the list, the same on
    // every page, the room taken from the columns of other texts, which wrap.
    void widenUnbrokenColumns()
    {
        const qsizetype count = layout_.columns.size();
        QList<bool> unbroken(count, false);
        for (qsizetype c = 0; c < count; ++c)
            for (const auto &piece : layout_.columns[c].cell)
                unbroken[c] = unbroken[c] || piece.name == Template::Field::Amount ||
                              piece.name == Template::Field::Date || piece.name == Template::Field::Order ||
                              piece.name == Template::Field::CheckNumber || piece.name == Template::Field::List ||
                              piece.name == Template::Field::Row || piece.name == Template::Field::PrintedAt;
        if (!unbroken.contains(true))
            return;
        // Each distinct text of these columns is measured once.
        QList<double> widest(count, 0);
        QList<QSet<QString>> seen(count);
        for (const EntryRecord &e : content_.entries) {
            const QList<QString> fields = rowFields(e, content_);
            for (qsizetype c = 0; c < count; ++c) {
                if (!unbroken[c])
                    continue;
                const QString text = Template::fill(layout_.columns[c].cell, fields);
                if (seen[c].contains(text))
                    continue;
                seen[c].insert(text);
                widest[c] = qMax(widest[c], metrics_->horizontalAdvance(text));
            }
        }
        double wanted = 0;   // what the unbroken columns need beyond their share
        double wrapping = 0; // the width of the others
        for (qsizetype c = 0; c < count; ++c) {
            // A hair over the text's own width, so that rounding never breaks it.
            const double need = widest[c] > 0 ? widest[c] + 2 * padX_ + 0.5 : 0;
            if (unbroken[c] && need > columnWidth_[c]) {
                wanted += need - columnWidth_[c];
                columnWidth_[c] = need;
            } else if (!unbroken[c]) {
                wrapping += columnWidth_[c];
            }
        }
        if (wanted <= 0 || wrapping <= 0)
            return;
        // The text columns give in proportion to their width, each keeping
        // room for a few characters.
        const double least = 4 * metrics_->averageCharWidth() + 2 * padX_;
        const double scale = qMax(0.0, (wrapping - wanted) / wrapping);
        for (qsizetype c = 0; c < count; ++c)
            if (!unbroken[c])
                columnWidth_[c] = qMax(least, columnWidth_[c] * scale);
    }

    // The block's height with the widest page numbers, for laying the pages out.
    double blockHeight(const Template::BlockHtml &block, const QString &widestNumber)
    {
        if (block.isEmpty())
            return 0;
        QList<QString> values = values_;
        values[int(Template::Value::Page)] = widestNumber;
        values[int(Template::Value::Pages)] = widestNumber;
        return setBlock(block, values).size().height();
    }

    // The block's own document, laid out for these values; a block whose
    // text is the same as on the page before is not laid out again.
    QTextDocument &setBlock(const Template::BlockHtml &block, const QList<QString> &values)
    {
        const QString html = Template::fill(block, values);
        BlockDocument &d = documents_[&block];
        if (!d.document) {
            d.document = std::make_unique<QTextDocument>();
            d.document->setDefaultStyleSheet(layout_.styleSheet);
            // Pictures named relative to the template are read from its folder.
            if (!layout_.folder.isEmpty())
                d.document->setBaseUrl(QUrl::fromLocalFile(layout_.folder + u'/'));
            d.document->setDefaultFont(font_);
            d.document->documentLayout()->setPaintDevice(&device_);
            d.document->setDocumentMargin(0);
        } else if (d.html == html) {
            return *d.document;
        }
        d.html = html;
        d.document->setHtml(html);
        d.document->setTextWidth(width_);
        return *d.document;
    }

    // A row as it is drawn: its texts, the width of each on one line (or
    // Wrapped), and its height.
    static constexpr double Wrapped = -1;
    struct Line {
        int start;
        int length;
        double width;
    };
    struct Measured {
        double advance;    // on one line, or Wrapped
        QList<Line> lines; // where it is Wrapped
    };
    struct Row {
        QList<QString> cells;
        QList<Measured> measured;
        double height = 0;
    };

    static QTextOption wrapping(int alignment)
    {
        QTextOption option{Qt::Alignment(alignment)};
        // A word wider than its column is broken rather than run into the next.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return option;
    }

    // The lines a text takes in a column of this width.
    QList<Line> wrappedLines(const QString &text, const QFont &font, double width) const
    {
        QTextLayout textLayout(text, font, &device_);
        textLayout.setTextOption(wrapping(Qt::AlignLeft));
        textLayout.beginLayout();
        QList<Line> lines;
        for (QTextLine line = textLayout.createLine(); line.isValid(); line = textLayout.createLine()) {
            line.setLineWidth(width);
            lines.append({line.textStart(), line.textLength(), line.naturalTextWidth()});
        }
        textLayout.endLayout();
        return lines;
    }

    // Measures the cells once; drawing reuses what is found here.
    Row measure(QList<QString> cells, bool heading) const
    {
        const QFont &font = heading ? bold_ : font_;
        const QFontMetricsF &metrics = heading ? *boldMetrics_ : *metrics_;
        Row row;
        row.measured.reserve(cells.size());
        int lines = 1;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const QString &text = cells[c];
            // A column's texts repeat (the same city, signature, date): each
            // is measured once. The memory is bounded, so each lookup costs
            // the same however long the list.
            QHash<QString, Measured> &known = measured_[heading ? 0 : c + 1];
            auto found = known.constFind(text);
            if (found == known.constEnd()) {
                if (known.size() >= 1024)
                    known.clear();
                const double width = columnWidth_[c] - 2 * padX_;
                // Measured on the glyphs the cell is drawn with.
                const double advance =
                    text.contains(u'\n') ? width + 1 : (heading ? *boldShaper_ : *shaper_).shaped(text)->advance;
                found = known.insert(text, advance <= width ? Measured{advance, {}}
                                                            : Measured{Wrapped, wrappedLines(text, font, width)});
            }
            row.measured.append(*found);
            lines = qMax(lines, int(found->lines.size()));
        }
        row.cells = std::move(cells);
        row.height = lines * metrics.lineSpacing() + 2 * padY_;
        return row;
    }

    QList<QString> cellsOf(const EntryRecord &e) const
    {
        const QList<QString> fields = rowFields(e, content_);
        QList<QString> cells;
        cells.reserve(layout_.columns.size());
        for (const Template::Column &column : layout_.columns)
            cells.append(Template::fill(column.cell, fields));
        return cells;
    }

    QList<QString> headings() const
    {
        QList<QString> out;
        for (const Template::Column &column : layout_.columns)
            out.append(column.heading);
        return out;
    }

    void paginate()
    {
        // Page numbers no wider than this: a page holds at least one row.
        const QString widest = QString(QString::number(content_.entries.size() + 2).size(), u'8');
        headerHeight_ = blockHeight(layout_.pageHeader, widest);
        footerHeight_ = blockHeight(layout_.pageFooter, widest);
        noChecksHeight_ = blockHeight(layout_.noChecks, widest);
        totalsHeight_ = blockHeight(layout_.totals, widest);
        headings_ = measure(headings(), true);
        bodyTop_ = headerHeight_ + BlockGapMm * pxPerMmY_ + headings_.height;
        bodyBottom_ = height_ - footerHeight_ - (footerHeight_ > 0 ? FooterGapMm * pxPerMmY_ : 0);
        const double room = bodyBottom_ - bodyTop_;

        // Each check is measured once, from its own texts, and its measure kept
        // for drawing.
        rows_.reserve(content_.entries.size());
        Page page;
        double y = 0;
        for (qsizetype i = 0; i < content_.entries.size(); ++i) {
            rows_.append(measure(cellsOf(content_.entries[i]), false));
            const double h = rows_.last().height;
            if (y + h > room && i > page.firstRow) {
                page.endRow = i;
                pages_.append(page);
                page = Page{i, i, false, false};
                y = 0;
            }
            y += h;
        }
        page.endRow = content_.entries.size();
        if (content_.entries.isEmpty()) {
            page.noChecks = true;
            y += noChecksHeight_;
        }
        const double totals = BlockGapMm * pxPerMmY_ + totalsHeight_;
        if (!layout_.totals.isEmpty() && y + totals > room && y > 0) {
            // The totals never stand alone under the headings: the last row
            // goes to their page with them, when its own page keeps another.
            const qsizetype carried = page.endRow - page.firstRow >= 2 ? 1 : 0;
            page.endRow -= carried;
            pages_.append(page);
            page = Page{page.endRow, page.endRow + carried, false, false};
        }
        page.totals = true;
        pages_.append(page);
    }

    void drawBlock(QPainter &painter, const Template::BlockHtml &block, qsizetype n, double y)
    {
        if (block.isEmpty())
            return;
        QList<QString> values = values_;
        values[int(Template::Value::Page)] = pageValue(n);
        values[int(Template::Value::Pages)] = QString::number(pages_.size());
        QTextDocument &document = setBlock(block, values);
        painter.save();
        painter.translate(0, y);
        document.drawContents(&painter);
        painter.restore();
    }

    void drawCell(QPainter &painter, const Row &row, qsizetype column, double y, int alignment, bool heading) const
    {
        const QString &text = row.cells[column];
        if (text.isEmpty())
            return;
        const double x = columnX_[column] + padX_;
        const double w = columnWidth_[column] - 2 * padX_;
        const QFontMetricsF &metrics = heading ? *boldMetrics_ : *metrics_;
        const Measured &measured = row.measured[column];
        auto leftOf = [&](double advance) {
            if (alignment & Qt::AlignRight)
                return x + w - advance;
            if (alignment & Qt::AlignHCenter)
                return x + (w - advance) / 2;
            return x;
        };
        if (measured.advance != Wrapped) {
            // Drawn from glyphs shaped here once, rather than shaped again
            // inside the painter.
            const QPointF baseline(leftOf(measured.advance), y + metrics.ascent());
            const std::shared_ptr<const TextShaper::Shaped> shaped = (heading ? *boldShaper_ : *shaper_).shaped(text);
            if (!shaped->run.isEmpty())
                painter.drawGlyphRun(baseline, shaped->run);
            else if (shaped->layout)
                shaped->layout->draw(&painter, baseline - QPointF(0, shaped->ascent));
            return;
        }
        // The lines found when the row was measured, one below the other.
        double baseline = y + metrics.ascent();
        for (const Line &line : measured.lines) {
            painter.drawText(QPointF(leftOf(line.width), baseline), text.mid(line.start, line.length));
            baseline += metrics.lineSpacing();
        }
    }

    void drawRow(QPainter &painter, const Row &row, double y, bool heading) const
    {
        painter.setFont(heading ? bold_ : font_);
        for (qsizetype c = 0; c < row.cells.size(); ++c) {
            const Template::Column &column = layout_.columns[c];
            drawCell(painter, row, c, y + padY_, heading ? column.headingAlignment : column.alignment, heading);
        }
    }

    void rule(QPainter &painter, double y, double widthMm, const QColor &colour) const
    {
        painter.setPen(QPen(colour, widthMm * pxPerMmY_));
        painter.drawLine(QPointF(0, y), QPointF(width_, y));
        painter.setPen(QPen(Qt::black));
    }

    void drawPage(QPainter &painter, qsizetype n)
    {
        const Page &page = pages_[n];
        drawBlock(painter, layout_.pageHeader, n, 0);
        double y = headerHeight_ + BlockGapMm * pxPerMmY_;
        drawRow(painter, headings_, y, true);
        y += headings_.height;
        rule(painter, y, 0.3, Qt::black);
        // The page's own rows; the rules between them drawn at once.
        QList<QLineF> rules;
        rules.reserve(page.endRow - page.firstRow);
        for (qsizetype i = page.firstRow; i < page.endRow; ++i) {
            drawRow(painter, rows_[i], y, false);
            y += rows_[i].height;
            rules.append(QLineF(0, y, width_, y));
        }
        painter.setPen(QPen(QColor(160, 160, 160), 0.1 * pxPerMmY_));
        painter.drawLines(rules);
        painter.setPen(QPen(Qt::black));
        if (page.noChecks) {
            drawBlock(painter, layout_.noChecks, n, y);
            y += noChecksHeight_;
        }
        if (page.totals)
            drawBlock(painter, layout_.totals, n, y + BlockGapMm * pxPerMmY_);
        drawBlock(painter, layout_.pageFooter, n, height_ - footerHeight_);
    }

    QPagedPaintDevice &device_;
    const Template &layout_;
    const ListReportContent &content_;
    double pxPerMmX_;
    double pxPerMmY_;
    QFont font_;
    QFont bold_;
    double width_ = 0;
    double height_ = 0;
    std::optional<QFontMetricsF> metrics_; // of the fonts on the device itself
    std::optional<QFontMetricsF> boldMetrics_;
    mutable std::optional<TextShaper> shaper_; // the same fonts, as glyphs
    mutable std::optional<TextShaper> boldShaper_;
    double padX_ = 0;
    double padY_ = 0;
    QList<double> columnX_;
    QList<double> columnWidth_;
    QList<QString> values_;
    struct BlockDocument {
        std::unique_ptr<QTextDocument> document;
        QString html;
    };
    std::map<const Template::BlockHtml *, BlockDocument> documents_; // the four blocks
    double headerHeight_ = 0;
    double footerHeight_ = 0;
    double noChecksHeight_ = 0;
    double totalsHeight_ = 0;
    Row headings_;
    double bodyTop_ = 0;
    double bodyBottom_ = 0;
    QList<Row> rows_;
    mutable QHash<qsizetype, QHash<QString, Measured>> measured_; // by column; 0 the headings
    QList<Page> pages_;
};

} // namespace

namespace ListReportPages {

bool draw(QPagedPaintDevice &device, const ListReportTemplate &layout, const ListReportContent &content)
{
    return Renderer(device, layout, content).draw();
}

int pageCount(QPagedPaintDevice &device, const ListReportTemplate &layout, const ListReportContent &content)
{
    return Renderer(device, layout, content).pageCount();
}

} // namespace ListReportPages
