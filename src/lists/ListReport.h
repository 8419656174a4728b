#pragma once

#include "lists/ListRecords.h"
#include "lists/ListReportTemplate.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class PrintDevice;
class QPagedPaintDevice;

// What the report of a list shows: the list and its checks as the archive has them.
struct ListReportContent {
    qint32 code = 0;
    QString description; // empty when the archive has no list of this code
    QDate printDate;
    QList<EntryRecord> entries; // in Ordinale order
    // The number each check was printed on, by its key, as the register
    // holds it; a check printed on none has no entry.
    QHash<qint32, qint64> checkNumbers;

    // A report of the check register: each row's entry is the check as it
    // was printed, keyed by the register row's key, and these are the rest.
    struct Registered {
        qint32 list = 0;
        QString printedAt;   // local time, as shown
        QString state;       // in the words of the language in use
        bool inTotal = true; // false for a void or replaced check, which paid nothing
    };
    QHash<qint32, Registered> registered;
    QString filter; // which rows were taken, as the user reads it
};

// The report of one list, drawn with QPainter a page at a time on a printer,
// a print preview or a PDF writer, from the report template of a language.
class ListReport {
public:
    ListReport(ListReportTemplate layout, ListReportContent content);
    // The same from the template file `fileName` (named in its messages).
    ListReport(ListReportTemplate layout, ListReportContent content, QString fileName);

    // The template's file name for a language base: ElAsse.html, ElAsseEN.html, ElAsseES.html.
    static QString templateFileName(qint16 languageBase);

    // The report of the list in the archive in use, in the language in force,
    // printed today. Shows the message and gives an empty optional when the
    // template cannot be found, read or understood (Text::ErroreStampaReportMancante, title MsgTitle::Main, stop
    // icon) or the archive cannot be read (Text::ErroreAccessoDati, as the check run).
    static std::optional<ListReport> prepare(qint32 list);

    // A list code as typed: a whole number of 32 bits, blanks around it
    // dropped; empty optional for anything else.
    static std::optional<qint32> listCode(const QString &typed);

    // Text::ErroreStampaReportMancante (title MsgTitle::Main, stop icon): the report could not be produced.
    static void showPrintFailure();

    // An A4 page in place of a page size made for check sheets, so that a
    // printer last used for checks takes the report on ordinary paper.
    static void useReportPaper(QPagedPaintDevice &device);

    // Draws every page on the device (which must have nothing painted on it
    // yet); false after Text::ErroreStampaReportMancante when the device refuses a page.
    bool print(QPagedPaintDevice &device) const;

    // The same on a printer or PDF file of the check printing, which it
    // finishes: a file then stands whole. False after Text::ErroreStampaReportMancante when the
    // device refuses.
    bool printOn(PrintDevice &printer) const;

    int pageCount(QPagedPaintDevice &device) const;
    const ListReportContent &content() const { return content_; }

private:
    ListReportTemplate layout_;
    ListReportContent content_;
    QString fileName_;
};
