#include "app/ui/frmAssegni.h"

#include "lists/ui/frmImportaElenco.h"

// The import command of the main window.

void frmAssegni::onImportaElenco()
{
    frmImportaElenco window(this);
    window.exec();
}
