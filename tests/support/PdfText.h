#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

// A printed PDF read back with poppler: its pages and every word on them, in
// millimetres from the top-left corner of the page.
struct PdfWord {
    int page = 0;
    QString text;
    double x = 0; // left edge
    // Top of the text box. Qt writes into the file the ascent it draws with,
    // and poppler puts the box top that far above the baseline, so this is
    // the top the program drew the text at.
    double y = 0;
    double width = 0;
    double height = 0;
};

struct PdfContent {
    bool ok = false;
    QList<QSizeF> pageSizes; // millimetres
    QList<PdfWord> words;
    QStringList fontNames; // as written into the file, subset prefixes included

    int pageCount() const { return static_cast<int>(pageSizes.size()); }
    QList<PdfWord> wordsOnPage(int page) const;
    // The words on the page that begin with `prefix`, top to bottom.
    QList<PdfWord> wordsStartingWith(int page, const QString &prefix) const;
    // Words on the page whose top lies within `tolerance` mm of y, left to right,
    // joined with single blanks: one printed line.
    QString lineAt(int page, double y, double tolerance = 0.5) const;
    // The words whose top lies within 0.1 mm of y and whose left edge lies
    // from x to x + width, left to right, joined with single blanks: one field.
    QString textIn(int page, double x, double y, double width) const;
    // The printed lines of a page, top to bottom, words joined with single blanks.
    QStringList lines(int page) const;
    // The first word on the page equal to `text`, or a word with page -1.
    PdfWord find(int page, const QString &text) const;
};

PdfContent readPdf(const QString &path);
