#pragma once

#include "shell/Digits.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The text forms of amounts and dates, by the regional settings: what the
// boxes of every window check and the printed checks show, so they sit in the
// foundation beside the digit test.
//
// Thousands separators in and out of an amount text, by the regional settings
// (QLocale()) and the current language. A leading minus sign stays in front of
// the grouped digits (-123 stays -123).
QString AggiungiPunti(const QString &amount);
QString TogliPunti(const QString &text);
// Whether a typed date (ddmmyy, ddmmyyyy or the short date form) is acceptable.
bool IsDateText(const QString &text);

namespace TextForms {

// The decimal separator that AggiungiPunti and TogliPunti work with.
QChar decimalSeparator();

// The regional short date form with day and month of two digits and a
// four-digit year (dd/MM/yyyy under Italian settings).
QString shortDateFormat();

// A check's date as printed: full date text, its first five characters, the
// year with one leading blank, and the last two characters of that.
QString fullDateText(const QDate &date);
QString dayMonthText(const QDate &date);
QString yearText(const QDate &date);
QString twoDigitYearText(const QDate &date);

// The amount in the regional number format, without grouping or trailing
// zeros (1500,5 under Italian settings), exact from the stored ten-thousandths.
QString amountText(qint64 tenThousandths);
// The digits that amountText() writes after the decimal separator: none for a
// whole amount, "5" for 1500,5.
QString decimalDigits(qint64 tenThousandths);

// An amount as it is shown and printed everywhere: the regional separators,
// grouped, and two decimals ("850,50", "12.000,00", "0,50", "-0,50"). A stored
// amount with digits beyond the cents (written by another program) shows them
// too, so that nothing shown is rounded and the text reads back exactly.
QString moneyText(qint64 tenThousandths);
// The same without thousands separators ("12000,00").
QString bareMoneyText(qint64 tenThousandths);
// Wide enough for the sum of any 32767 stored amounts.
__extension__ typedef __int128 AmountSum;
// A sum of stored amounts, which may pass 64 bits, in the form of moneyText.
QString moneySumText(AmountSum tenThousandths);
// Thousands separators put into the whole digits of an amount text, the sign
// and everything from the decimal separator on kept as they are ("0,50" stays
// "0,50"; AggiungiPunti gives "0" for it).
QString groupedAmount(const QString &bare);

// Whether an amount can be a check's: above zero, with at most two decimals.
bool isCheckAmount(qint64 tenThousandths);

// An amount from its digits, as the archive stores it (ten-thousandths): the
// whole digits and at most four decimal digits, each "0" to "9". Empty
// optional for more decimals or beyond the 64-bit range of the money type.
std::optional<qint64> tenThousandthsOf(QStringView whole, QStringView decimals, bool negative);

// An amount written in the invariant form, as a script gives it: an optional
// minus, digits with an optional point and at most four decimals ("1234.5",
// ".5"). Read exactly, without binary floating point; empty optional for
// anything else or for more than the ten-thousandths can hold.
std::optional<qint64> parseInvariantAmount(const QString &text);

// A date typed without separators with the program's own put in: six
// characters ddmmyy become dd/mm/yy, eight whose third and sixth are digits
// (ddmmyyyy) dd/mm/yyyy; any other text is kept as it is. It checks nothing.
QString slashedDate(const QString &text);

// A typed date in the order of the short date form: day and month of one or
// two digits, a two- or four-digit year (which falls from 80 years before
// today to 19 years after), separated by the form's own marks or by "/", "-"
// or ".".
std::optional<QDate> parseDate(const QString &text);

// parseDate for many texts in a row: the short date form is read once.
class DateReader {
public:
    DateReader();
    std::optional<QDate> read(QStringView text) const;

private:
    QList<QChar> order_;     // the fields in the order of the short form
    QStringList separators_; // the literal text before each field and after the last, trimmed
};

} // namespace TextForms
