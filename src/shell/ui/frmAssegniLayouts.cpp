#include "shell/ui/frmAssegni.h"

// The layout commands of the main window.

void frmAssegni::onNuovoModello()
{
}

void frmAssegni::onModificaModello()
{
}

void frmAssegni::onCancellaModello()
{
}
