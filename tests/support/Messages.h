#pragma once

#include <QString>

// Messages that several tests expect, spelled out as the Italian text table
// gives them (the tests run in Italian unless they choose another language):
// a change of wording in the table fails these tests.
namespace Expected {

// Text::RicercaImpossibile: a query of the archive could not run.
inline const QString RicercaImpossibile = QStringLiteral(
    "Attenzione - impossibile effettuare la ricerca nell' archivio - Impossibile eseguire l' istruzione SQL");
// Text::InserireNuovoFoglio: the run waits for the next sheet.
inline const QString NuovoFoglio = QStringLiteral("Inserire un nuovo foglio!");

} // namespace Expected
