#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// A list report template: an XHTML file (well-formed XML) a user may edit.
// Its parts are found by their id:
//   page-header  printed at the top of every page (HTML, as Qt's rich text)
//   checks       a table: the th cells of its thead are the column headings,
//                repeated on every page; the one tr of its tbody is printed
//                once for every check
//   no-checks    printed in place of the rows when the list has no checks
//   totals       printed after the last row
//   page-footer  printed at the bottom of every page
// Placeholders are {{name}}: in the row order, date, city, payee, amount,
// cause, signature, check-number, and for a register of printed checks row, list,
// printed-at, state; elsewhere list-code, list-description, print-date, page,
// pages, count, total, filter.
struct ListReportTemplate {
    enum class Field { Order, Date, City, Payee, Amount, Cause, Signature, CheckNumber, Row, List, PrintedAt, State };
    enum class Value { ListCode, ListDescription, PrintDate, Page, Pages, Count, Total, Filter };

    // A run of literal text, or a placeholder.
    template <typename Name> struct Piece {
        QString text;             // the literal text (when name is empty)
        std::optional<Name> name; // the placeholder
    };
    using RowText = QList<Piece<Field>>;
    using BlockHtml = QList<Piece<Value>>;

    struct Column {
        QString heading;   // plain text
        RowText cell;      // plain text with placeholders
        double width = 0;  // share of the table's width, the shares adding up to 1
        int alignment = 0; // Qt::AlignmentFlag, horizontal
        int headingAlignment = 0;
    };

    // Where the template failed to parse.
    struct Error {
        qint64 line = 0; // 0 when the fault has no line
        QString detail;  // for the developer, in English
    };

    // A template is outside input: read in work linear in its size, with no
    // more than these bytes, elements inside one another, and no external
    // entity or picture from outside its own folder.
    static constexpr qsizetype MaxBytes = 1024 * 1024;
    static constexpr int MaxDepth = 100;

    // The parsed template, or the first fault found.
    struct Parsed;
    static Parsed parse(const QString &text);
    // A template file's bytes: at most MaxBytes of UTF-8, then parse().
    static Parsed parseFile(const QByteArray &bytes);

    // Where a template file is read from: the user's own copy in the start
    // folder when there is one, else the program's own in its data folder
    // (share/assegni/reports).
    static QString path(const QString &fileName);
    // The template of that file name, read from path(); shows the failure
    // (showFailure) and gives an empty optional when it cannot be found, read
    // or understood.
    static std::optional<ListReportTemplate> read(const QString &fileName);
    // Text::ErroreStampaReportMancante and the file's name (title MsgTitle::Main, stop icon), with the line where
    // the template stops making sense when there is one.
    static void showFailure(const QString &fileName, qint64 line = 0);
    // The folder the program's own templates are read from; empty (the
    // default) is the program's data folder.
    static void setProgramFolder(const QString &folder);

    // Whether a picture the template names (an img's src, a background, a
    // CSS url()) is a file inside the template's own folder: a relative path
    // that never climbs out of it, no scheme (file:, http:) and no absolute path.
    static bool isLocalResource(const QString &reference);

    QString styleSheet; // the CSS of the head's style elements
    BlockHtml pageHeader;
    BlockHtml pageFooter;
    BlockHtml noChecks;
    BlockHtml totals;
    QList<Column> columns;
    QString fontFamily = QStringLiteral("Liberation Sans");
    double fontSize = 9;       // points, of the table
    double marginMm = 15;      // of the page, on all four sides
    double cellPaddingMm = 1;  // left and right of a cell's text
    double rowSpacingMm = 0.8; // above and below a row's text
    QString folder;            // where its pictures are read from: the template's own folder

    // A block with its placeholders replaced by the values (escaped as HTML).
    static QString fill(const BlockHtml &block, const QList<QString> &values);
    // A row text with its placeholders replaced.
    static QString fill(const RowText &text, const QList<QString> &fields);
};

struct ListReportTemplate::Parsed {
    std::optional<ListReportTemplate> value;
    Error error;
};
