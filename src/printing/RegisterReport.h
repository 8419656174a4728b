#pragma once

#include "lists/ListReport.h"
#include "printing/CheckRegister.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// The check register as a report: the rows a filter takes, drawn by the list
// report engine from the register's own templates.
namespace RegisterReport {

// The template's file name for a language base: Registro.html, RegistroEN.html, RegistroES.html.
QString templateFileName(qint16 languageBase);

// The filter in words, as the register window's boxes name it; empty when it takes every row.
QString filterText(const RegisterFilter &filter);

// The report of the rows the filter takes, in the language in force, printed
// today. Shows the message and gives an empty optional when the template
// cannot be used (Text::ErroreStampaReportMancante) or the archive cannot be read (Text::ErroreAccessoDati).
std::optional<ListReport> prepare(const RegisterFilter &filter);

} // namespace RegisterReport
