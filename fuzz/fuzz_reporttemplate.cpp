// A report template file, as the report reads it: whatever the bytes, the
// reading ends (no crash, no unbounded nesting), and a template it takes has
// a page header, columns whose widths share the whole page, placeholders only
// of their part's names, and no picture from outside its folder.
#include "FuzzSupport.h"

#include "lists/ListReportTemplate.h"

#include <QRegularExpression>

namespace {

using Template = ListReportTemplate;

template <typename Name> void checkPieces(const QList<Template::Piece<Name>> &pieces)
{
    for (const Template::Piece<Name> &piece : pieces) {
        // A literal piece never holds a placeholder's opening.
        if (!piece.name)
            FUZZ_REQUIRE(!piece.text.contains(QStringLiteral("{{")));
    }
}

// Every src="..." of a block's markup names a file of the template's folder.
void checkPictures(const QString &html)
{
    static const QRegularExpression src(QStringLiteral("src=\"([^\"]*)\""));
    for (QRegularExpressionMatchIterator i = src.globalMatch(html); i.hasNext();)
        FUZZ_REQUIRE(Template::isLocalResource(i.next().captured(1)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const Template::Parsed parsed = Template::parseFile(bytes);
    if (bytes.size() > Template::MaxBytes)
        FUZZ_REQUIRE(!parsed.value && parsed.error.line > 0);
    if (!parsed.value) {
        FUZZ_REQUIRE(!parsed.error.detail.isEmpty());
        return 0;
    }
    const Template &t = *parsed.value;
    FUZZ_REQUIRE(!t.pageHeader.isEmpty());
    FUZZ_REQUIRE(!t.columns.isEmpty());
    double sum = 0;
    for (const Template::Column &c : t.columns) {
        FUZZ_REQUIRE(c.width > 0 && c.width <= 1);
        sum += c.width;
        checkPieces(c.cell);
    }
    FUZZ_REQUIRE(qAbs(sum - 1) < 1e-9);
    FUZZ_REQUIRE(t.fontSize >= 4 && t.fontSize <= 72);
    FUZZ_REQUIRE(t.marginMm >= 0 && t.marginMm <= 100);
    const QList<QString> values(7, QStringLiteral("<&>"));
    for (const Template::BlockHtml *block : {&t.pageHeader, &t.pageFooter, &t.noChecks, &t.totals}) {
        checkPieces(*block);
        // Values go in escaped: the markup around them is the template's.
        const QString filled = Template::fill(*block, values);
        FUZZ_REQUIRE(!filled.contains(QStringLiteral("<&>")));
        checkPictures(Template::fill(*block, QList<QString>(7)));
    }
    return 0;
}
