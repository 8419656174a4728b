// The main window's list report command.

#include "app/ui/frmAssegni.h"

#include "lists/ui/StmElencoAssegni.h"

void frmAssegni::onStampaElenco()
{
    // A code that is not a whole number names no list: said so here, not
    // turned into some other number.
    if (const std::optional<qint32> key = requireListKey())
        OpenListReport(*key, this);
}
