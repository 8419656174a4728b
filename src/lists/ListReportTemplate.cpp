/*
 * Turns an HTML report template into a ListReportTemplate: four text blocks and the columns of one
 * table, each cut into literal text and named placeholders. Control runs from read, which finds
 * and loads the file, through parseFile, which checks its size and encoding, to parse, which hands
 * the text to a Parser that walks the XML once. Anything the parser refuses is thrown as a
 * Failure, and parse turns it into a line number and a detail. When the report is drawn, the two
 * fill functions put the pieces together again with the values of a page or a check.
 */
#include "lists/ListReportTemplate.h"

#include "shell/AppState.h"
#include "shell/DataFiles.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace {

using Template = ListReportTemplate;

// Placeholders a table cell may hold. They are kept apart from valueNames() so that a name used in
// the wrong place, such as {{amount}} in the totals block, is refused as unknown when the template
// is read.
const QHash<QString, Template::Field> &fieldNames()
{
    static const QHash<QString, Template::Field> names{
        {u"order"_s, Template::Field::Order},         {u"date"_s, Template::Field::Date},
        {u"city"_s, Template::Field::City},           {u"payee"_s, Template::Field::Payee},
        {u"amount"_s, Template::Field::Amount},       {u"cause"_s, Template::Field::Cause},
        {u"signature"_s, Template::Field::Signature}, {u"check-number"_s, Template::Field::CheckNumber},
        {u"list"_s, Template::Field::List},           {u"printed-at"_s, Template::Field::PrintedAt},
        {u"state"_s, Template::Field::State},         {u"row"_s, Template::Field::Row},
    };
    return names;
}

// Placeholders the four blocks may hold, with values that belong to the whole report or to a page
// rather than to one check.
const QHash<QString, Template::Value> &valueNames()
{
    static const QHash<QString, Template::Value> names{
        {u"list-code"_s, Template::Value::ListCode},   {u"list-description"_s, Template::Value::ListDescription},
        {u"print-date"_s, Template::Value::PrintDate}, {u"page"_s, Template::Value::Page},
        {u"pages"_s, Template::Value::Pages},          {u"count"_s, Template::Value::Count},
        {u"total"_s, Template::Value::Total},          {u"filter"_s, Template::Value::Filter},
    };
    return names;
}

// Thrown from anywhere below parse(), which catches it and adds the line the reader had reached;
// the throwing code therefore gives no position.
struct Failure {
    QString detail;
};

// Splits a text at its {{name}} placeholders.
template <typename Name> QList<Template::Piece<Name>> pieces(const QString &text, const QHash<QString, Name> &names)
{
    QList<Template::Piece<Name>> out;
    qsizetype from = 0;
    // Literal and placeholder pieces come out in reading order: "{{page}} of {{pages}}" gives
    // Page, " of ", Pages. A }} with no {{ before it stays plain text.
    while (from < text.size()) {
        const qsizetype open = text.indexOf(u"{{"_s, from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u"}}"_s, open + 2);
        if (close < 0)
            throw Failure{u"a placeholder is not closed with }}"_s};
        const QString name = text.mid(open + 2, close - open - 2).trimmed();
        const auto found = names.constFind(name);
        if (found == names.constEnd())
            throw Failure{u"unknown placeholder {{%1}}"_s.arg(name)};
        // Empty literals are left out, so a cell holding just one placeholder becomes exactly one
        // piece, which the row version of fill() returns without building a new string.
        if (open > from)
            out.append({text.mid(from, open - from), std::nullopt});
        out.append({QString(), *found});
        from = close + 2;
    }
    if (from < text.size())
        out.append({text.mid(from), std::nullopt});
    return out;
}

// "width: 12%; text-align: right" as name and value pairs, names in lower case.
QHash<QString, QString> declarations(QStringView style)
{
    // A property given twice keeps its last value, as in CSS. Names are put in lower case for the
    // lookups, while values keep their case because font names pass through here.
    QHash<QString, QString> out;
    for (QStringView item : style.split(u';')) {
        const qsizetype colon = item.indexOf(u':');
        if (colon < 0)
            continue;
        out.insert(item.left(colon).trimmed().toString().toLower(), item.mid(colon + 1).trimmed().toString());
    }
    return out;
}

// A length in the given unit ("12%", "15mm", "9pt"); empty optional otherwise.
std::optional<double> lengthIn(const QString &value, QStringView unit)
{
    const QString v = value.trimmed().toLower();
    if (!v.endsWith(unit))
        return std::nullopt;
    bool ok = false;
    // The blanks between number and unit are dropped too, so "12 %" reads as 12. A value of
    // several parts, such as "10mm 5mm", leaves "10mm 5", which is no number, and is refused.
    const double number = QStringView(v).chopped(unit.size()).trimmed().toDouble(&ok);
    if (!ok || number < 0 || number > 1000)
        return std::nullopt;
    return number;
}

int alignmentOf(const QXmlStreamAttributes &attributes, int fallback)
{
    QString align = attributes.value(u"align"_s).toString();
    const QHash<QString, QString> style = declarations(attributes.value(u"style"_s));
    // The style wins over the align attribute, as in HTML. A value not known here, such as
    // justify, ends in the fallback.
    if (style.contains(u"text-align"_s))
        align = style.value(u"text-align"_s);
    align = align.trimmed().toLower();
    if (align == u"right")
        return Qt::AlignRight;
    if (align == u"center")
        return Qt::AlignHCenter;
    if (align == u"left")
        return Qt::AlignLeft;
    return fallback;
}

// An empty optional means that no width was given, and settleWidths() then picks one. A width that
// is given but not in percent is an error rather than a missing width.
std::optional<double> widthOf(const QXmlStreamAttributes &attributes)
{
    QString width = attributes.value(u"width"_s).toString();
    const QHash<QString, QString> style = declarations(attributes.value(u"style"_s));
    if (style.contains(u"width"_s))
        width = style.value(u"width"_s);
    if (width.isEmpty())
        return std::nullopt;
    const std::optional<double> percent = lengthIn(width, u"%");
    if (!percent)
        throw Failure{u"a column width must be given in percent"_s};
    return *percent;
}

// The ids run() takes as blocks. blockFor() must know each of them too, since it treats an id it
// does not name as the totals.
const QStringList &blockIds()
{
    static const QStringList ids{u"page-header"_s, u"page-footer"_s, u"no-checks"_s, u"totals"_s};
    return ids;
}

// HTML's named characters (&nbsp;, &euro;, &egrave;), which XML does not
// know, as Qt's rich text reads them.
class HtmlEntities : public QXmlStreamEntityResolver {
public:
    QString resolveUndeclaredEntity(const QString &name) override
    {
        const QString reference = u'&' + name + u';';
        // The name is given to the rich text as a reference of its own. An unknown one comes back
        // unchanged, and the empty string then tells the reader that it is undeclared, which ends
        // the parse with an error. The raw text is taken because the plain text would turn a
        // no-break space into an ordinary blank.
        const QString text = QTextDocumentFragment::fromHtml(reference).toRawText();
        return text == reference ? QString() : text;
    }
};

// Every url(...) of a style text, each checked.
void checkStyleUrls(QStringView style)
{
    // The quotes are optional but must match. The second group is the bare reference, so url(
    // 'logo.png' ) is checked as logo.png.
    static const QRegularExpression url(u"url\\s*\\(\\s*(['\"]?)([^'\")]*)\\1\\s*\\)"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    for (QRegularExpressionMatchIterator i = url.globalMatch(style); i.hasNext();) {
        if (!Template::isLocalResource(i.next().captured(2)))
            throw Failure{u"a picture from outside the template's folder"_s};
    }
    // A url( the expression above could not read is refused as well.
    if (style.contains(u"url("_s, Qt::CaseInsensitive) && !url.match(style).hasMatch())
        throw Failure{u"a url() that cannot be read"_s};
}

// Reads one template and is used once: the columns, the cell count and the nesting build up in its
// members. The helpers that read an element start just after its start tag and leave the reader on
// its end tag, so the caller goes on behind it.
class Parser {
public:
    explicit Parser(const QString &text)
        : xml_(text)
    {
        // The reader keeps just a pointer to the resolver, so entities_ is declared before xml_
        // and is destroyed after it.
        xml_.setEntityResolver(&entities_);
    }

    Template run()
    {
        bool seenTable = false;
        bool seenHeader = false;
        // Elements without a meaning here are simply entered. A block or the checks table is
        // consumed whole by its branch, so an id inside one of them is not looked at by this loop.
        while (!xml_.atEnd()) {
            next();
            if (!xml_.isStartElement())
                continue;
            const QString name = xml_.name().toString().toLower();
            const QString id = xml_.attributes().value(u"id"_s).toString();
            if (name == u"style") {
                const QString css = textOf();
                checkStyleUrls(css);
                // Several style elements add up in document order; the line end keeps the last
                // rule of one apart from the first of the next.
                out_.styleSheet += css + u'\n';
            } else if (name == u"body") {
                const QHash<QString, QString> style = declarations(xml_.attributes().value(u"style"_s));
                if (style.contains(u"margin"_s)) {
                    // One length for all four sides is taken. Without a margin in the body's
                    // style, the template's default stays.
                    const std::optional<double> mm = lengthIn(style.value(u"margin"_s), u"mm");
                    if (!mm || *mm > 100)
                        throw Failure{u"the body's margin must be given in mm"_s};
                    out_.marginMm = *mm;
                }
            } else if (name == u"table" && id == u"checks") {
                if (seenTable)
                    throw Failure{u"more than one table with id checks"_s};
                seenTable = true;
                readTable();
            } else if (blockIds().contains(id)) {
                Template::BlockHtml &block = blockFor(id);
                // A block that still has no pieces has not been met yet, so this test finds an id
                // used twice.
                if (!block.isEmpty())
                    throw Failure{u"more than one element with id %1"_s.arg(id)};
                seenHeader = seenHeader || id == u"page-header";
                block = pieces(innerText(), valueNames());
                // An element with nothing in it gets one blank, so that it counts as present for
                // the test above and is laid out like the other blocks.
                if (block.isEmpty())
                    block.append({u" "_s, std::nullopt});
            }
        }
        // The loop also ends when the reader meets broken markup. This comes before the checks for
        // missing parts, which would otherwise hide the real cause.
        if (xml_.hasError())
            throw Failure{xml_.errorString()};
        if (!seenTable)
            throw Failure{u"no table with id checks"_s};
        // The page heading is required; the footer, the text for no checks and the totals may be
        // left out and then stay empty.
        if (!seenHeader)
            throw Failure{u"no element with id page-header"_s};
        return out_;
    }

    // The place the reader has reached, which can lie after the mistake: an unknown placeholder is
    // noticed once its whole element has been read, and a missing table at the end of the
    // document.
    qint64 line() const { return xml_.lineNumber(); }

private:
    // The next token; every element start counts towards the nesting, an
    // entity declared in a DTD must be internal, and an entity reference
    // must have been expanded.
    void next()
    {
        xml_.readNext();
        if (xml_.isStartElement()) {
            // An element at exactly MaxDepth is still accepted. Every token must be read through
            // next(), or this count and the checks below miss it.
            if (++depth_ > Template::MaxDepth)
                throw Failure{u"elements nested deeper than %1"_s.arg(Template::MaxDepth)};
            const QXmlStreamAttributes attributes = xml_.attributes();
            checkStyleUrls(attributes.value(u"style"_s));
            for (const char *name : {"src", "background"}) {
                const QString reference = attributes.value(QLatin1StringView(name)).toString();
                if (!reference.isEmpty() && !Template::isLocalResource(reference))
                    throw Failure{u"a picture from outside the template's folder"_s};
            }
        } else if (xml_.isEndElement()) {
            --depth_;
        } else if (xml_.isDTD()) {
            // Entities that give their text in the DTD itself pass; those naming a system id, a
            // public id or a notation are refused.
            for (const QXmlStreamEntityDeclaration &e : xml_.entityDeclarations()) {
                if (!e.systemId().isEmpty() || !e.publicId().isEmpty() || !e.notationName().isEmpty())
                    throw Failure{u"an external entity (%1)"_s.arg(e.name())};
            }
        } else if (xml_.isEntityReference() && xml_.text().isEmpty()) {
            throw Failure{u"an entity that is not expanded (&%1;)"_s.arg(xml_.name())};
        }
    }

    // The text inside the element whose start tag was just read, the markup
    // of its children dropped; the reader ends on its end tag.
    QString textOf()
    {
        QString out;
        // Counts from the element whose start tag was already read, so 0 is its own end tag. It is
        // separate from depth_, the nesting in the whole document.
        int depth = 1;
        while (!xml_.atEnd()) {
            next();
            if (xml_.isStartElement()) {
                ++depth;
            } else if (xml_.isEndElement()) {
                if (--depth == 0)
                    break;
            } else if (xml_.isCharacters() || xml_.isEntityReference()) {
                out += xml_.text();
            }
        }
        if (xml_.hasError())
            throw Failure{xml_.errorString()};
        return out;
    }

    // Call it with an id from blockIds() only: whatever is not one of the first three gives the
    // totals.
    Template::BlockHtml &blockFor(const QString &id)
    {
        if (id == u"page-header")
            return out_.pageHeader;
        if (id == u"page-footer")
            return out_.pageFooter;
        if (id == u"no-checks")
            return out_.noChecks;
        return out_.totals;
    }

    // The markup inside the element whose start tag the reader has just
    // read, written out again (it is Qt's rich text when printed). The
    // reader ends on the element's end tag.
    QString innerText()
    {
        QString out;
        QXmlStreamWriter writer(&out);
        writer.setAutoFormatting(false);
        int depth = 1;
        while (!xml_.atEnd()) {
            next();
            if (xml_.isStartElement()) {
                ++depth;
                // Plain HTML names: the rich text knows no namespaces.
                writer.writeStartElement(xml_.name().toString());
                for (const QXmlStreamAttribute &a : xml_.attributes())
                    writer.writeAttribute(a.name().toString(), a.value().toString());
            } else if (xml_.isEndElement()) {
                // The element's own end tag is not written, as its start tag was not. Attributes
                // on the element that carries the id, its style among them, are thus not part of
                // the block.
                if (--depth == 0)
                    break;
                writer.writeEndElement();
            } else if (xml_.isCharacters() || xml_.isEntityReference()) {
                // The reader has already decoded the text and the writer escapes it again, so a
                // &lt; in the template stays a character and does not open a tag.
                writer.writeCharacters(xml_.text().toString());
            }
        }
        if (xml_.hasError())
            throw Failure{xml_.errorString()};
        return out;
    }

    // Fills the columns from the th cells of the thead, then gives each the td at the same
    // position in the tbody. The thead must come first, since a td with no column yet is refused.
    void readTable()
    {
        const QHash<QString, QString> style = declarations(xml_.attributes().value(u"style"_s));
        if (style.contains(u"font-size"_s)) {
            const std::optional<double> points = lengthIn(style.value(u"font-size"_s), u"pt");
            if (!points || *points < 4 || *points > 72)
                throw Failure{u"the table's font-size must be given in pt, from 4 to 72"_s};
            out_.fontSize = *points;
        }
        if (style.contains(u"font-family"_s)) {
            // Only the first family of the list is used, without its quotes.
            QString family = style.value(u"font-family"_s).section(u',', 0, 0).trimmed();
            family.remove(u'"').remove(u'\'');
            if (!family.isEmpty())
                out_.fontFamily = family;
        }
        QList<std::optional<double>> widths;
        enum class Part { None, Head, Body } part = Part::None;
        int bodyRows = 0;
        int depth = 1;
        while (depth > 0 && !xml_.atEnd()) {
            next();
            if (xml_.isEndElement()) {
                --depth;
                const QString name = xml_.name().toString().toLower();
                // Outside thead and tbody no cell counts, so the rows of a tfoot, for example, are
                // passed over.
                if (name == u"thead" || name == u"tbody")
                    part = Part::None;
                continue;
            }
            if (!xml_.isStartElement())
                continue;
            ++depth;
            const QString name = xml_.name().toString().toLower();
            const QXmlStreamAttributes attributes = xml_.attributes();
            if (name == u"thead") {
                part = Part::Head;
            } else if (name == u"tbody") {
                part = Part::Body;
            } else if (name == u"tr" && part == Part::Body) {
                if (++bodyRows > 1)
                    throw Failure{u"the tbody of the checks table must hold one row"_s};
            } else if (name == u"th" && part == Part::Head) {
                Template::Column column;
                widths.append(widthOf(attributes));
                column.headingAlignment = alignmentOf(attributes, Qt::AlignLeft);
                column.alignment = column.headingAlignment;
                column.heading = cellText();
                // cellText() has already consumed the end tag of the th, so this loop will not see
                // it. Without this step depth would stay one too high and the loop would run on
                // past the end of the table. The td branch does the same.
                --depth;
                out_.columns.append(column);
            } else if (name == u"td" && part == Part::Body) {
                // Counted over the whole body, which may hold one row, so the count is also the
                // column's index.
                const qsizetype index = cellCount_++;
                if (index >= out_.columns.size())
                    throw Failure{u"the row has more cells than the thead has headings"_s};
                Template::Column &column = out_.columns[index];
                // A cell without an alignment of its own takes that of its heading.
                column.alignment = alignmentOf(attributes, column.headingAlignment);
                column.cell = pieces(cellText(), fieldNames());
                --depth;
            }
        }
        if (xml_.hasError())
            throw Failure{xml_.errorString()};
        if (out_.columns.isEmpty())
            throw Failure{u"the checks table has no column headings (th in its thead)"_s};
        // Too many cells were refused above; this catches too few, and a body with no row at all.
        if (bodyRows != 1 || cellCount_ != out_.columns.size())
            throw Failure{u"the tbody of the checks table must hold one row with one td for every th"_s};
        settleWidths(widths);
    }

    // The text of a cell, inner markup dropped, runs of blanks and line ends
    // one blank as in HTML (a no-break space stays).
    QString cellText()
    {
        static const QRegularExpression blanks(u"[ \\t\\r\\n]+"_s);
        // Blanks are collapsed before the placeholders are cut out, so those inside a check's own
        // texts are untouched when the row is filled.
        return textOf().replace(blanks, u" "_s).trimmed();
    }

    // Shares of the table's width: the given percentages, the rest shared
    // equally by the columns without one, all scaled to add up to 1.
    void settleWidths(const QList<std::optional<double>> &widths)
    {
        double given = 0;
        int unset = 0;
        for (const std::optional<double> &w : widths) {
            if (w)
                given += *w;
            else
                ++unset;
        }
        // Widths of 20, 30 and two unset leave 50, so 25 each. A column without a width gets at
        // least 5: with 98 given and two unset, each takes 5, the sum is 108 and the share becomes
        // 5 / 108, about 0.046.
        const double share = unset > 0 ? qMax(100.0 - given, 5.0 * unset) / unset : 0;
        double sum = 0;
        for (qsizetype i = 0; i < widths.size(); ++i) {
            out_.columns[i].width = widths[i].value_or(share);
            sum += out_.columns[i].width;
        }
        // Columns all given as 0% would otherwise be divided by zero below.
        if (sum <= 0)
            throw Failure{u"the columns have no width"_s};
        for (Template::Column &column : out_.columns)
            column.width /= sum;
    }

    HtmlEntities entities_;
    QXmlStreamReader xml_;
    Template out_;
    qsizetype cellCount_ = 0;
    int depth_ = 0;
};

QString escaped(const QString &value)
{
    return value.toHtmlEscaped();
}

} // namespace

ListReportTemplate::Parsed ListReportTemplate::parse(const QString &text)
{
    // Built outside the try so that the handler can still ask it for the line.
    Parser parser(text);
    try {
        return {parser.run(), {}};
    } catch (const Failure &failure) {
        return {std::nullopt, {parser.line(), failure.detail}};
    }
}

ListReportTemplate::Parsed ListReportTemplate::parseFile(const QByteArray &bytes)
{
    // The line reported is the one in which the limit is passed: the line ends in the first
    // MaxBytes bytes, plus one.
    if (bytes.size() > MaxBytes)
        return {std::nullopt, {QByteArrayView(bytes).first(MaxBytes).count('\n') + 1, u"larger than 1 MB"_s}};
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return {std::nullopt, {0, u"not UTF-8"_s}};
    return parse(text);
}

bool ListReportTemplate::isLocalResource(const QString &reference)
{
    // Percent-encoded dots and slashes climb as well as plain ones.
    const QString path = QUrl::fromPercentEncoding(reference.trimmed().toUtf8());
    // No reference means nothing to load.
    if (path.isEmpty())
        return true;
    // A colon marks a scheme or a drive letter, and a leading slash or backslash an absolute path.
    if (path.contains(u':') || path.startsWith(u'/') || path.startsWith(u'\\'))
        return false;
    QString segments = path;
    segments.replace(u'\\', u'/');
    // Only a whole segment of two dots climbs: ../logo.png is refused, while logo..png is
    // accepted.
    for (const QStringView segment : QStringView(segments).split(u'/'))
        if (segment == u"..")
            return false;
    return true;
}

QString ListReportTemplate::fill(const BlockHtml &block, const QList<QString> &values)
{
    QString out;
    // The literal pieces are markup already and go in as they are; the values are plain text and
    // are escaped, so an & or < in a description is shown as typed. A value missing from the list
    // gives an empty text.
    for (const Piece<Value> &piece : block)
        out += piece.name ? escaped(values.value(static_cast<int>(*piece.name))) : piece.text;
    return out;
}

// Nothing is escaped here, unlike in the block version, because a row is drawn as plain text and
// not as HTML.
QString ListReportTemplate::fill(const RowText &text, const QList<QString> &fields)
{
    if (text.size() == 1 && text.first().name)
        return fields.value(static_cast<int>(*text.first().name));
    QString out;
    for (const Piece<Field> &piece : text)
        out += piece.name ? fields.value(static_cast<int>(*piece.name)) : piece.text;
    return out;
}

namespace {
QString programFolder; // empty: the templates installed with the program
}

// Counts from the next path() call on; a template already read keeps the folder it came from.
void ListReportTemplate::setProgramFolder(const QString &folder)
{
    programFolder = folder;
}

// A file in the start directory goes first, so it can replace a template of the same name. The
// program folder, when set, is final: its path is returned whether or not the file exists. If
// nothing is found, the bare name comes back, so the caller still has a name to try.
QString ListReportTemplate::path(const QString &fileName)
{
    if (!AppState::startDirectory.isEmpty()) {
        const QString own = QDir(AppState::startDirectory).filePath(fileName);
        if (QFileInfo::exists(own))
            return own;
    }
    if (!programFolder.isEmpty())
        return QDir(programFolder).filePath(fileName);
    const QString installed = DataFiles::find(u"reports/"_s + fileName);
    return installed.isEmpty() ? fileName : installed;
}

void ListReportTemplate::showFailure(const QString &fileName, qint64 line)
{
    QString text = Texts::get(Text::ErroreStampaReportMancante) + fileName;
    // Line numbers start at 1; with 0 the failure has no known place and the message names just
    // the file.
    if (line > 0)
        text += u'\n' + Texts::get(Text::ModelloReportNonValido) + u' ' + QString::number(line);
    showMessage(text, MsgTitle::Main, MsgIcon::Critical);
}

std::optional<ListReportTemplate> ListReportTemplate::read(const QString &fileName)
{
    BusyPointer busy;
    QFile file(path(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        showFailure(fileName);
        return std::nullopt;
    }
    // One byte beyond the limit tells a template that is too large.
    const QByteArray bytes = file.read(MaxBytes + 1);
    // A read that breaks off returns the bytes it got so far, which would otherwise be parsed as a
    // shorter template.
    if (file.error() != QFileDevice::NoError) {
        showFailure(fileName);
        return std::nullopt;
    }
    Parsed parsed = parseFile(bytes);
    if (!parsed.value) {
        // The user sees the file and the line; the failure's detail is not part of the message.
        showFailure(fileName, parsed.error.line);
        return std::nullopt;
    }
    // Taken from the file actually opened, so relative picture names are looked up beside that
    // template, whichever place path() chose.
    parsed.value->folder = QFileInfo(file.fileName()).absolutePath();
    // The value is a member of a local, which a return does not move by itself; without std::move
    // the whole template would be copied.
    return std::move(parsed.value);
}
