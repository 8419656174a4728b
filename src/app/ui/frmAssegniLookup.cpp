#include "app/ui/frmAssegni.h"

#include "archive/ArchiveConnection.h"
#include "lookup/ui/frmHelp.h"
#include "shell/AppState.h"
#include "shell/Texts.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

// The list lookup of the main window.

void frmAssegni::onHelp()
{
    const std::optional<QString> chosen =
        OpenLookup(this, AppState::databasePath, Archive::ListTable, u"Indice,Descrizione"_s,
                   Texts::get(Text::ColonneRicercaElenco), txtElencoAssegni);
    txtElencoAssegni->setFocus();
    // A code set here was never typed: its description is looked up as if the box had been left.
    if (chosen)
        lookUpList();
}
