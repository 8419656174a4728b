/*
 * Handles creating, renaming, deleting, exporting and importing layouts, which are named here by
 * their description. The commands on an existing layout start from the selector's text and stop
 * when it is blank. Dialogs report their changes through signals, and an import calls the same
 * slot directly, so both reach the selector by one path.
 */
#include "app/ui/frmAssegni.h"

#include "layouts/LayoutFile.h"
#include "layouts/LayoutLookup.h"
#include "layouts/LayoutOperations.h"
#include "layouts/ui/LayoutDescriptionDialog.h"
#include "layouts/ui/frmModificaModello.h"
#include "layouts/ui/frmNuovoModello.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"

#include <QComboBox>
#include <QDir>

using namespace Qt::StringLiterals;

// The layout commands of the main window.

namespace {

// The layout the selector names, trimmed; when it names none, says so and puts
// the focus in the selector.
std::optional<QString> requireLayoutText(QComboBox *selector)
{
    // The selector is editable, so this may be typed text that matches none of its entries.
    const QString description = selector->currentText().trimmed();
    if (description.isEmpty()) {
        showMessage(Texts::get(Text::IndicareModelloAssegno), MsgTitle::Program, MsgIcon::Exclamation);
        selector->setFocus();
        return std::nullopt;
    }
    return description;
}

// The file dialogs' filter of layout files.
QString layoutFilesFilter()
{
    return Texts::get(Text::Moduli) + u"  *.json|*.json|"_s + Texts::get(Text::TuttiIFiles) + u"  *.*|*.*"_s;
}

// A file name proposed for a layout: its description, with what no file name
// may hold (a folder's separator, a control character) as "_".
QString proposedFileName(const QString &description)
{
    // Characters are replaced one for one: "Banca A/B: 2" gives "Banca A_B_ 2.json". Two
    // descriptions can therefore lead to the same proposal.
    QString name = description;
    for (QChar &c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' ||
            c == u'|' || c.category() == QChar::Other_Control)
            c = u'_';
    return name + u".json"_s;
}

} // namespace

void frmAssegni::onNuovoModello()
{
    frmNuovoModello dialog(this);
    connect(&dialog, &LayoutDescriptionDialog::layoutStored, this, &frmAssegni::showStoredLayout);
    dialog.exec();
}

void frmAssegni::onModificaModello()
{
    const std::optional<QString> description = requireLayoutText(cmbModuloAssegno);
    if (!description)
        return;
    const std::optional<QList<qint32>> keys = findLayoutKeys(*description);
    if (!keys)
        return;
    // No result at all ended the command silently above; an empty list means that no layout has
    // this description, and that is told to the user.
    if (keys->isEmpty()) {
        showMessage(Texts::get(Text::ErroreLetturaTabella) + QStringLiteral("'TipiAssegni'."), MsgTitle::Program,
                    MsgIcon::Critical);
        return;
    }
    // Should several layouts share the description, the first key is the one opened.
    frmModificaModello dialog(keys->first(), this);
    // Both connections must exist before the dialog is run, since it lives only until this method
    // returns.
    connect(&dialog, &frmModificaModello::layoutRenamed, this, &frmAssegni::showRenamedLayout);
    connect(&dialog, &LayoutDescriptionDialog::layoutStored, this, &frmAssegni::showStoredLayout);
    dialog.OpenLayoutRename();
}

void frmAssegni::onCancellaModello()
{
    const std::optional<QString> description = requireLayoutText(cmbModuloAssegno);
    if (!description)
        return;
    if (showMessage(Texts::get(Text::ConfermaEliminaModulo), MsgTitle::Program, MsgIcon::None,
                    MsgButtons::YesNoDefaultNo) != MsgAnswer::Yes)
        return;
    // Any outcome but Done leaves the selector as it was, without the message of completion.
    if (LayoutOperations::removeLayout(*description).outcome != LayoutOperations::Outcome::Done)
        return;
    showMessage(Texts::get(Text::CancellazioneEseguita), MsgTitle::Program, MsgIcon::None);
    refillLayoutSelectorNamingEmptyTable();
}

void frmAssegni::showStoredLayout(const QString &description, bool isNew)
{
    // A layout that is not new needs only its text set. A new one needs the refill first, and if
    // that fails the text stays untouched.
    if (!isNew || refillLayoutSelector())
        setLayoutSelectorText(description);
}

void frmAssegni::showRenamedLayout(const QString &description)
{
    // MatchFixedString ignores case by itself, so the second flag keeps "Banca" from matching
    // "BANCA". A description missing from the refilled entries is not put in the box.
    if (refillLayoutSelectorNamingEmptyTable() &&
        cmbModuloAssegno->findText(description, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0)
        setLayoutSelectorText(description);
}

// False means only that the refill failed. An empty table gets its message but still returns true,
// so callers must not take true to mean that there are entries.
bool frmAssegni::refillLayoutSelectorNamingEmptyTable()
{
    if (!refillLayoutSelector())
        return false;
    if (cmbModuloAssegno->count() == 0)
        showMessage(Texts::get(Text::ErroreLetturaTabella) + QStringLiteral(" 'TipiAssegni'"), MsgTitle::Program,
                    MsgIcon::Critical);
    return true;
}

void frmAssegni::onEsportaModulo()
{
    const std::optional<QString> description = requireLayoutText(cmbModuloAssegno);
    if (!description)
        return;
    FileRequest request;
    request.title = Texts::get(Text::EsportazioneModulo);
    request.filter = layoutFilesFilter();
    request.filterIndex = 1;
    request.fileName = proposedFileName(*description);
    const std::optional<QString> chosen = prompt().saveFile(request);
    if (!chosen || chosen->trimmed().isEmpty())
        return;
    if (LayoutFile::exportLayout(*description, *chosen))
        showMessage(Texts::get(Text::ModuloEsportato) + u' ' + *description, MsgTitle::Program, MsgIcon::Information);
}

void frmAssegni::onImportaModulo()
{
    FileRequest request;
    request.title = Texts::get(Text::ImportazioneModulo);
    request.filter = layoutFilesFilter();
    request.filterIndex = 1;
    const std::optional<QString> chosen = prompt().openFile(request);
    if (!chosen || chosen->trimmed().isEmpty())
        return;
    const std::optional<QString> stored = LayoutFile::importLayout(*chosen);
    if (!stored)
        return;
    showMessage(Texts::get(Text::ModuloImportato) + u' ' + *stored, MsgTitle::Program, MsgIcon::Information);
    // Passing true forces the refill, so the selector is read again before the imported
    // description is set.
    showStoredLayout(*stored, true);
}
