#pragma once

#include <QString>

// Messages that several tests expect, spelled out as the Italian text table
// gives them (the tests run in Italian unless they choose another language):
// a change of wording in the table fails these tests. Each is named as the
// table names it, or, where the table gives no name, after what it says.
namespace Expected {

// Text::CodiceInesistente (13): a code names nothing in the archive, or is not a code.
inline const QString CodiceInesistente = QStringLiteral("Codice inesistente!");
// Text::CancellazioneEseguita: a list, a check or a layout was deleted.
inline const QString CancellazioneEseguita = QStringLiteral("La cancellazione è stata eseguita correttamente!");
// Text::ErroreLetturaTabella (15): a row of a table could not be read (the table and key follow).
inline const QString ErroreLetturaTabella = QStringLiteral("Errore in fase di lettura dalla tabella");
// Text::DatabaseNonImpostato: no archive is set: link one or create one.
inline const QString DatabaseNonImpostato =
    QStringLiteral("Attenzione, non è impostato il database. Eseguire il Collegamento ad un archivio esistente o "
                   "creare un archivio nuovo.");
// Text::FormatoErrato (25): a typed value is not in the form asked.
inline const QString FormatoErrato = QStringLiteral("Formato errato!");
// Text::InserireDescrizione (26): a description is needed.
inline const QString InserireDescrizione = QStringLiteral("Inserire una descrizione");
// Text::DatabaseSenzaArchivi: the archive set lacks the tables of the program.
inline const QString ArchiviMancanti = QStringLiteral("Attenzione! Il database impostato non contiene gli archivi per "
                                                      "la stampa degli assegni. Eseguire la creazione nuovi archivi!");
// Text::ModelloInesistente: the layout named does not exist.
inline const QString ModelloInesistente = QStringLiteral("Il modello indicato è inesistente!");
// Text::IndicareElenco: a list must be chosen.
inline const QString IndicareElenco = QStringLiteral("Indicare un elenco!");
// Text::IndicareModelloAssegno: a layout must be chosen.
inline const QString IndicareModello = QStringLiteral("Indicare un modello di assegno");
// Text::ErroreLetturaParametriStampa: the print settings of the chosen layout could not be read.
inline const QString ErroreParametriModello =
    QStringLiteral("Errore in lettura dei parametri di stampa per il modello scelto!");
// Text::NonRisultanoAssegni: the list has no checks to print.
inline const QString NessunAssegnoDaStampare = QStringLiteral("Non risultano assegni da stampare!");
// Text::ConfermaEliminaElenco: asks before a list is deleted for good.
inline const QString ConfermaEliminazioneElenco =
    QStringLiteral("L'elenco indicato verrà definitivamente eliminato dall'archivio! Scegliere 'Sì' per continuare , "
                   "'No' per interrompere");
// Text::InserireNuovoFoglio: the run waits for the next sheet.
inline const QString NuovoFoglio = QStringLiteral("Inserire un nuovo foglio!");
// Text::ObbligatorioAFavoreDi: a check needs its payee.
inline const QString ObbligatorioBeneficiario =
    QStringLiteral("E' obbligatorio indicare a favore di chi è emesso l'assegno!");
// Text::ObbligatorioInserireImporto: a check needs its amount.
inline const QString ObbligatorioImporto = QStringLiteral("E' obbligatorio inserire l'importo!");
// Text::ObbligatorioInserireCitta: a check needs its city.
inline const QString ObbligatorioCitta = QStringLiteral("E' obbligatorio inserire la città!");
// Text::ObbligatorioInserireData: a check needs its date.
inline const QString ObbligatorioData = QStringLiteral("E' obbligatorio inserire la data!");
// Text::SelezionareRigaGriglia: a command needs a row of the grid chosen.
inline const QString SelezionareRiga = QStringLiteral("Selezionare una riga dalla griglia");
// Text::StessaDescrizioneElenchiCopia: a list's new description is another list's (the copy).
inline const QString DescrizioneElencoUsata =
    QStringLiteral("Impossibile adoperare la stessa descrizione per elenchi differenti");
// Text::InserireNumero: a position is not a whole number in range.
inline const QString InserireNumero = QStringLiteral("Inserire un numero!");
// Text::PosizioneMinoreUno: a field position below one.
inline const QString PosizioneMinoreDiUno = QStringLiteral("La posizione non può essere minore di uno!");
// Text::ElencoContieneGiaRecord: the list to import into already holds checks.
inline const QString ElencoNonVuoto = QStringLiteral("Attenzione! L'elenco selezionato contiene già diversi record!");
// Text::FileInesistente: the file to import does not exist.
inline const QString FileInesistente = QStringLiteral("File inesistente!");
// Text::IndicareCarattereSeparazione: the separator character is missing.
inline const QString IndicareSeparatore = QStringLiteral("Indicare il carattere di separazione!");
// Text::ImportazioneCompletata: the import ended well.
inline const QString ImportazioneCompletata = QStringLiteral("L'importazione è stata completata correttamente!");
// Text::ErroreLetturaTrascrizione: the import stopped on a line it could not take.
inline const QString ErroreLetturaTrascrizione = QStringLiteral("Errore in fase di lettura/trascrizione!");
// Text::IndicareCampi: no field of the file was chosen for import.
inline const QString IndicareCampi = QStringLiteral("Indicare i campi da considerare!");
// Text::StessaDescrizioneElenchi: a list's new description is another list's (the rename).
inline const QString DescrizioneElencoUsataRinomina =
    QStringLiteral("Impossibile adoperare la stessa descrizione per elenchi differenti!");
// Text::StessaDescrizioneModuli (and 213, in the same words): a layout's description is another layout's.
inline const QString DescrizioneModuloUsata =
    QStringLiteral("Impossibile adoperare la medesima descrizione per due moduli differenti!");
// Text::FileDaScrivereInUso: the file to write is the archive in use (its path follows).
inline const QString FileArchivioInUso =
    QStringLiteral("Il file da scrivere è l'archivio in uso: scegliere un altro file");
// Text::CollegamentoFuoriCartella: the file to write is a link leading out of its folder (its path follows).
inline const QString FileCollegamentoFuori = QStringLiteral(
    "Il file da scrivere è un collegamento che porta fuori dalla cartella indicata: non è stato scritto");
// Text::TogliereCarattereControllo: a typed text holds a control character.
inline const QString TestoCarattereControllo =
    QStringLiteral("Il testo contiene un carattere di controllo (a capo, tabulazione...): toglierlo");
// Text::StamparliDiNuovo: asks whether checks printed before are printed again.
inline const QString StampareDiNuovo =
    QStringLiteral("Stamparli di nuovo? Ogni beneficiario verrebbe pagato due volte.");
// Text::RigaNonStampataNonAnnullata: a register row that was never printed is not voided.
inline const QString RigaNonStampata =
    QStringLiteral("La riga %1 del registro non risulta stampata: non viene annullata.");
// Text::IndicareMotivoAnnullamento: voiding needs a reason of at most 100 characters.
inline const QString IndicareMotivoAnnullamento =
    QStringLiteral("Indicare il motivo dell'annullamento (al massimo 100 caratteri).");
// Text::ImpossibileScrivereFile: a file could not be written (its path follows).
inline const QString ImpossibileScrivereFile = QStringLiteral("Impossibile scrivere il file:");
// Text::FileNonModulo: the file read is not a layout (what is wrong follows).
inline const QString ModuloNonValido = QStringLiteral("Il file non è un modulo valido:");
// Text::ModuloImportato: a layout was read from a file (its description follows).
inline const QString ModuloImportato = QStringLiteral("Modulo importato:");
// Text::ModuloEsportato: a layout was written to a file (its description follows).
inline const QString ModuloEsportato = QStringLiteral("Modulo esportato:");
// Text::AssegnoIlleggibile: a check of a list holds a value of another type or out of range (the list, the check, the
// column).
inline const QString AssegnoIllegibile =
    QStringLiteral("Un assegno dell'elenco %1 non è leggibile (%2): un valore di altro tipo o fuori dai limiti in %3.");
// Text::NullaStampato: the end of Text::AssegnoIlleggibile when nothing is printed for it.
inline const QString NienteStampato = QStringLiteral(
    "Non viene stampato nulla: l'assegno si può eliminare in Compilazione elenco assegni e inserire di nuovo.");
// Text::AssegnoSegnatoGriglia: the end of Text::AssegnoIlleggibile in the compilation window, which marks the check.
inline const QString AssegnoSegnato = QStringLiteral(
    "L'assegno è segnato nella griglia: non si può modificare, ma si può eliminare e inserire di nuovo.");
// Text::FileGiaImportato: a file of the same bytes was imported into this list before (when, which file, how many
// checks).
inline const QString GiaImportato =
    QStringLiteral("Un file con lo stesso contenuto è già stato importato in questo elenco il %1 (%2, %3 assegni).");
// Text::ImportarloDiNuovo: asks whether that file is imported again.
inline const QString ImportareDiNuovo =
    QStringLiteral("Importarlo di nuovo? I suoi assegni sarebbero due volte nell'elenco.");
// Text::ErroreAccessoDatiSql: a statement of the archive could not run.
inline const QString ErroreAccessoDati =
    QStringLiteral("Errore di accesso ai dati - Impossibile eseguire l' istruzione SQL");
// Text::ErroreAperturaDatabase (820): an archive could not be opened (its path follows, then Text::ControllareBlocco).
inline const QString ErroreAperturaDatabase = QStringLiteral("Errore in fase di apertura del database ");
// Text::ControllareBlocco (821): the end of Text::ErroreAperturaDatabase: the archive may be locked by another program.
inline const QString ControllareBlocco =
    QStringLiteral(". Controllare che non sia bloccato da altre applicazioni prima di procedere.");
// Text::RicercaImpossibile (835): a query of the archive could not run.
inline const QString RicercaImpossibile = QStringLiteral(
    "Attenzione - impossibile effettuare la ricerca nell' archivio - Impossibile eseguire l' istruzione SQL");
// Text::SelezionataUnaRiga: the lookup found one row.
inline const QString SelezionataUnaRiga = QStringLiteral("Selezionata una sola riga");
// Text::NessunDatoSelezionato: the lookup found nothing.
inline const QString NessunDatoSelezionato = QStringLiteral("Nessun dato selezionato con le condizioni impostate");
// Text::PdfNonScritto: the PDF could not be written and any earlier one is left as it was (its path follows).
inline const QString PdfNonScritto =
    QStringLiteral("Impossibile scrivere il file PDF; il file precedente, se c'era, è rimasto com'era:");
// Text::ArchivioInUso: the main window's line naming the archive in use (a space and the archive follow).
inline const QString ArchivioInUso = QStringLiteral("Archivio in uso:");
// Text::CorrezioneInUso: the printer alignment's correction in force (the two shifts follow).
inline const QString CorrezioneInUso = QStringLiteral("Correzione in uso (mm, orizzontale e verticale):");
// Text::ImmagineSenzaRisoluzione: a scan that gives no resolution asks for the sheet's real width.
inline const QString RisoluzioneMancante = QStringLiteral(
    "L'immagine non indica la propria risoluzione: scrivere la larghezza reale del foglio in millimetri");
// Text::LarghezzaFoglioFuoriLimiti: the sheet's real width must be 10 to 2000 mm.
inline const QString LarghezzaFoglio =
    QStringLiteral("Scrivere la larghezza reale del foglio in millimetri, da 10 a 2000!");

// Texts 219 and 220 around the place of the check on the layout, then the
// longest sheet of the printer in centimetres: that check is not printed.
inline QString beyondSheet(int position, const QString &centimetres)
{
    return QStringLiteral("Attenzione - L' assegno n. %1 del modulo non viene stampato perche si trova oltre la "
                          "lunghezza massima dei fogli gestiti da questa stampante, che è di %2 cm")
        .arg(QString::number(position), centimetres);
}
// Texts 300 and 301 around the place of the check in its list and its payee,
// then its amount as stored: an amount not above zero or with more than two
// decimals is not printed.
inline QString amountRefused(int position, const QString &payee, const QString &amount)
{
    return QStringLiteral("Attenzione - L'assegno n. %1 (%2) non viene stampato: l'importo di un assegno deve essere "
                          "maggiore di zero, con al più due decimali. Importo registrato: %3")
        .arg(QString::number(position), payee, amount);
}

} // namespace Expected
