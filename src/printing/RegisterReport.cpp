/*
 * Turns a register filter into a list report: the template for the language in use is read first,
 * then the matching rows are copied into the report's content, and both are moved into the
 * ListReport. A missing template thus ends the work before the archive is opened. The filter also
 * becomes a line of words for the report.
 */
#include "printing/RegisterReport.h"

#include "archive/ArchiveConnection.h"
#include "printing/RegisterText.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/Prompt.h"
#include "shell/TextForms.h"
#include "shell/Texts.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace RegisterReport {

QString templateFileName(qint16 languageBase)
{
    switch (languageBase) {
    case AppState::English: return u"RegistroEN.html"_s;
    case AppState::Spanish: return u"RegistroES.html"_s;
    default: return u"Registro.html"_s;
    }
}

QString filterText(const RegisterFilter &filter)
{
    const QLocale locale;
    const auto date = [&](const QDate &d) { return locale.toString(d, TextForms::shortDateFormat()); };
    QStringList parts;
    const auto add = [&](Text label, const QString &value) { parts << Texts::get(label) + u' ' + value; };
    // These tests ask whether an optional holds a value, so a list number of 0 would still be
    // named.
    if (filter.list)
        add(Text::Elenco, QString::number(*filter.list));
    if (filter.fromDate)
        add(Text::StampatiDal, date(*filter.fromDate));
    if (filter.toDate)
        add(Text::Al, date(*filter.toDate));
    if (filter.number)
        add(Text::NumeroAssegno, QString::number(*filter.number));
    if (!filter.payee.trimmed().isEmpty())
        add(Text::Beneficiario, filter.payee.trimmed());
    if (filter.state)
        add(Text::Stato, RegisterText::stateWord(*filter.state));
    return parts.join(u"; "_s);
}

std::optional<ListReport> prepare(const RegisterFilter &filter)
{
    const QString name = templateFileName(AppState::linguaCorrente);
    std::optional<ListReportTemplate> layout = ListReportTemplate::read(name);
    if (!layout)
        return std::nullopt;
    BusyPointer busy;
    ListReportContent content;
    content.printDate = Clock::today();
    content.filter = filterText(filter);
    const QLocale locale;
    const QString timeFormat = TextForms::shortDateFormat() + u" HH:mm"_s;
    StoreOutcome read = StoreOutcome::failed();
    {
        // The block closes the connection before the error message is shown; read lives outside it
        // to carry the outcome.
        ArchiveConnection archive(AppState::databasePath);
        // Linear in the rows taken, read a page at a time.
        read = CheckRegister::forEachRow(archive, filter, [&](const RegisterRow &r) {
            // The report engine takes entries, so a register row is recast as one under its own
            // key; checkNumbers and registered are filled under that same key, which ties them to
            // the row.
            EntryRecord e;
            e.indice = r.indice;
            e.elenco = r.elenco;
            e.ordinale = r.ordinale;
            e.importo = r.importo;
            e.data = r.data;
            e.citta = r.citta;
            e.intestazione = r.intestazione;
            e.causa = r.causa;
            content.entries.append(e);
            if (r.numero)
                content.checkNumbers.insert(r.indice, *r.numero);
            content.registered.insert(r.indice, {r.elenco, locale.toString(r.stampatoIl.toLocalTime(), timeFormat),
                                                 RegisterText::stateWord(r.stato), r.stato == RegisterState::Printed});
        });
    }
    // Rows gathered before a failure are dropped, so no partial report comes out.
    if (!read.isDone()) {
        showMessage(Texts::get(Text::ErroreAccessoDati), MsgTitle::None, MsgIcon::Exclamation);
        return std::nullopt;
    }
    return ListReport(std::move(*layout), std::move(content), name);
}

} // namespace RegisterReport
