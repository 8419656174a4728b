/*
 * Turns register rows into columns of text and joins such columns into CSV lines. header() and
 * fields() are two parallel lists of 19 items, so a column added, removed or moved in one must be
 * changed likewise in the other; csvRecord() takes names and values alike.
 */
#include "printing/RegisterText.h"

#include "shell/TextForms.h"
#include "shell/Texts.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace RegisterText {

QString stateWord(RegisterState state)
{
    switch (state) {
    case RegisterState::Printed: return Texts::get(Text::StatoStampato);
    case RegisterState::Void: return Texts::get(Text::StatoAnnullato);
    case RegisterState::Replaced: return Texts::get(Text::StatoSostituito);
    }
    // Reached only by a value outside the three states; with no default above, a compiler can warn
    // when a state is added.
    return {};
}

QStringList header()
{
    // The register's own column names: the same in every language, for scripts.
    return {u"Indice"_s,     u"Stato"_s,        u"Elenco"_s,       u"Ordinale"_s,    u"NumeroAssegno"_s,
            u"Data"_s,       u"Città"_s,        u"Intestazione"_s, u"Importo"_s,     u"Causa"_s,
            u"Modulo"_s,     u"Destinazione"_s, u"Foglio"_s,       u"Posizione"_s,   u"StampatoIl"_s,
            u"Postazione"_s, u"Utente"_s,       u"Motivo"_s,       u"SostituitoDa"_s};
}

QStringList fields(const RegisterRow &r)
{
    const QLocale locale;
    // An absent number, date, reason or replacement gives an empty text, so the later columns keep
    // their places.
    return {QString::number(r.indice),
            stateWord(r.stato),
            QString::number(r.elenco),
            QString::number(r.ordinale),
            r.numero ? QString::number(*r.numero) : QString(),
            r.data.isValid() ? locale.toString(r.data, TextForms::shortDateFormat()) : QString(),
            r.citta,
            r.intestazione,
            TextForms::moneyText(r.importo),
            r.causa.value_or(QString()),
            QString::number(r.modulo),
            r.destinazione,
            QString::number(r.foglio),
            QString::number(r.posizione),
            locale.toString(r.stampatoIl.toLocalTime(), TextForms::shortDateFormat() + u" HH:mm:ss"_s),
            r.postazione,
            r.utente,
            r.motivo.value_or(QString()),
            r.sostituitoDa ? QString::number(*r.sostituitoDa) : QString()};
}

QString csvRecord(const QStringList &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &f : fields) {
        // A decimal comma is enough: 12,50 is written as "12,50".
        if (f.contains(u',') || f.contains(u'"') || f.contains(u'\n') || f.contains(u'\r')) {
            QString inner = f;
            // Works on a copy, as f is const: Bar "Roma" becomes "Bar ""Roma""".
            out << u'"' + inner.replace(u"\""_s, u"\"\""_s) + u'"';
        } else {
            out << f;
        }
    }
    return out.join(u',') + u"\r\n"_s;
}

} // namespace RegisterText
