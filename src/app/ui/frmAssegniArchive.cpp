#include "app/ui/frmAssegni.h"

#include "archive/ArchiveSetup.h"
#include "archive/ui/frmCollegamentoServer.h"

#include <QComboBox>

// Creating and linking archives from the File menu. The list code box and its
// label are left alone, though they may name a list of the previous archive.

void frmAssegni::showLinkedArchive()
{
    showArchiveInUse();
    if (refillLayoutSelector() && cmbModuloAssegno->count() > 0)
        selectUsualLayout();
}

void frmAssegni::onFileCrea()
{
    if (ArchiveSetup::createArchive(archiveDialogFileName_))
        showLinkedArchive();
}

void frmAssegni::onFileCollega()
{
    if (ArchiveSetup::linkArchive(archiveDialogFileName_))
        showLinkedArchive();
}

void frmAssegni::onFileCollegaServer()
{
    frmCollegamentoServer dialog(this);
    connect(&dialog, &frmCollegamentoServer::archiveLinked, this, &frmAssegni::showLinkedArchive);
    dialog.exec();
}
