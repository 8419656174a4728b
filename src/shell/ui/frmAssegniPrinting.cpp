#include "shell/ui/frmAssegni.h"

// The print commands of the main window.

void frmAssegni::onStampa()
{
}

void frmAssegni::onStampaMaschera()
{
}
