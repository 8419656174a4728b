/*
 * Opens the import window, and writes the list whose code is typed in the main window to a file
 * the user picks, stopping quietly when no list key or file name comes back.
 */
#include "app/ui/frmAssegni.h"

#include "lists/ImportReading.h"
#include "lists/ListExport.h"
#include "lists/ui/frmImportaElenco.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

using namespace Qt::StringLiterals;

// The import and export commands of the main window.

void frmAssegni::onImportaElenco()
{
    frmImportaElenco window(this);
    window.exec();
}

void frmAssegni::onEsportaElenco()
{
    const std::optional<qint32> key = requireListKey();
    if (!key)
        return;
    FileRequest request;
    request.title = Texts::get(Text::EsportazioneElenco);
    request.filter = Texts::get(Text::FileCsv) + u"  *.csv|*.csv|"_s + Texts::get(Text::CartelleLavoroExcel) +
                     u"  *.xlsx|*.xlsx|"_s + Texts::get(Text::TuttiIFiles) + u"  *.*|*.*"_s;
    request.filterIndex = 1;
    request.fileName = u"elenco-%1.csv"_s.arg(*key);
    const std::optional<QString> chosen = prompt().saveFile(request);
    if (!chosen || chosen->trimmed().isEmpty())
        return;
    ListExport::Request out;
    out.list = *key;
    out.path = *chosen;
    // The chosen name alone decides the format; the filter picked in the dialog is not looked at.
    out.format = ListExport::formatOfName(*chosen);
    out.separator = ImportReading::defaultSeparator();
    // The lambda limits BusyPointer to the writing, so it is gone before either message below can
    // appear.
    const ListExport::Result result = [&] {
        BusyPointer busy;
        return ListExport::write(out);
    }();
    if (ListExport::showFailure(result, out.path))
        showMessage(ListExport::writtenText(result), MsgTitle::Program, MsgIcon::Information);
}
