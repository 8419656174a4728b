#include "shell/ui/frmAssegni.h"

// Creating and linking archives from the File menu.

void frmAssegni::onFileCrea()
{
}

void frmAssegni::onFileCollega()
{
}
