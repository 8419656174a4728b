#include "app/ui/frmAssegni.h"

#include "archive/ArchiveSetup.h"

// Creating and linking archives from the File menu. The list code box and its
// label are left alone, though they may name a list of the previous archive.

void frmAssegni::onFileCrea()
{
    if (ArchiveSetup::createArchive(archiveDialogFileName)) {
        showArchiveInUse();
        refillLayoutSelector();
    }
}

void frmAssegni::onFileCollega()
{
    if (ArchiveSetup::linkArchive(archiveDialogFileName)) {
        showArchiveInUse();
        refillLayoutSelector();
    }
}
