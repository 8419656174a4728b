/*
 * Starts the main window and keeps its layout selector, list description and status bar in step
 * with the archive in use. load settles the language, opens the archive, selects the usual layout
 * and then registers with ArchiveWatch. From then on there are two paths to the same widgets:
 * leaving a box runs a look-up that reports its problems in messages, while a change told by
 * ArchiveWatch runs the follow methods, which refresh quietly and keep what is shown when a read
 * fails. AppState holds the language, the archive's path and whether it is connected, and these
 * methods consult it before they read. Each read opens an ArchiveConnection for its own short
 * scope.
 */
#include "app/ui/frmAssegni.h"

#include "archive/ArchiveConnection.h"
#include "archive/ArchiveSetup.h"
#include "archive/ArchiveWatch.h"
#include "layouts/LayoutLookup.h"
#include "layouts/LayoutStore.h"
#include "lists/EntryStore.h"
#include "printing/PrintingMark.h"
#include "shell/AppState.h"
#include "shell/ArchiveLocation.h"
#include "shell/Digits.h"
#include "shell/LanguageSetting.h"
#include "shell/Prompt.h"
#include "shell/QtTranslations.h"
#include "shell/SettingsFile.h"
#include "shell/Texts.h"
#include "shell/UserChoices.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/ElidedLabel.h"
#include "shell/ui/LeavingBox.h"
#include "shell/ui/Mnemonics.h"
#include "shell/ui/frmSelezionaLingua.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <limits>

frmAssegni::frmAssegni(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmAssegni"));
    buildWindow();
    buildMenus();
}

// Runs at start-up and again whenever the language dialog signals a change, so it must stay
// repeatable: it replaces whole captions and adds to none.
void frmAssegni::localise()
{
    QtTranslations::follow(AppState::linguaCorrente);
    setWindowTitle(Texts::get(Text::MarvoltStampaAssegni));
    lblModuloAssegno->setText(Texts::get(Text::ModuloAssegno));
    lblElencoAssegni->setText(Texts::get(Text::ElencoAssegni));
    lblPrimoFoglio->setText(Texts::get(Text::NumeroAssegniPrimoModulo));
    chkPretestata->setText(Texts::get(Text::NonConsideroPretestata));
    chkStampaData->setText(Texts::get(Text::StampaDataAssegni));
    chkMascheraTutti->setText(Texts::get(Text::TuttiAssegniFoglio));
    fraModello->setTitle(Texts::get(Text::FunzioniModulo));
    fraElenco->setTitle(Texts::get(Text::FunzioniElenco));
    cmdNuovoModello->setText(Texts::get(Text::NuovoModulo));
    cmdModificaModello->setText(Texts::get(Text::ModificaModulo));
    cmdCancellaModello->setText(Texts::get(Text::CancellaModulo));
    cmdNuovoElenco->setText(Texts::get(Text::NuovoElenco));
    cmdModificaElenco->setText(Texts::get(Text::ModificaElenco));
    cmdImportaElenco->setText(Texts::get(Text::ImportaElenco));
    cmdCopiaElenco->setText(Texts::get(Text::CopiaElenco));
    cmdCancellaElenco->setText(Texts::get(Text::CancellaElenco));
    // The blanks keep the caption clear of the picture on the button's left.
    cmdStampaMaschera->setText(QString(19, u' ') + Texts::get(Text::StampaMaschera));
    cmdStampaElenco->setText(QString(11, u' ') + Texts::get(Text::StampaElenco));
    cmdStampa->setText(QString(11, u' ') + Texts::get(Text::PulsanteStampaAssegni));
    cmdAnteprima->setText(Texts::get(Text::AnteprimaAssegni));
    cmdRistampa->setText(Texts::get(Text::RistampaAssegni));
    cmdEsci->setText(Texts::get(Text::Esci));
    mnuFileCompilaElenco->setText(Texts::get(Text::CompilaElenco));
    mnuFileEsportaElenco->setText(Texts::get(Text::EsportaElenco));
    mnuFileEsportaModulo->setText(Texts::get(Text::EsportaModulo));
    mnuFileImportaModulo->setText(Texts::get(Text::ImportaModulo));
    mnuFileCrea->setText(Texts::get(Text::CreazioneNuoviArchivi));
    mnuFileCollega->setText(Texts::get(Text::CollegamentoArchiviEsistenti));
    mnuFileCollegaServer->setText(Texts::get(Text::CollegamentoServer));
    mnuFileSelezionaLingua->setText(Texts::get(Text::LanguageSetup));
    mnuFileImpostaStampante->setText(Texts::get(Text::ImpostaStampante));
    mnuFileAllineamentoStampante->setText(Texts::get(Text::AllineamentoStampante));
    mnuFileControlloMaschera->setText(Texts::get(Text::ControlloMascheraScansione));
    mnuFileRegistro->setText(Texts::get(Text::RegistroAssegni));
    mnuFileFine->setText(Texts::get(Text::Fine));
    mnuAbout->setText(Texts::get(Text::InformazioniSu));
    mnuManuale->setText(Texts::get(Text::MenuAiuto));
    // Comes after the captions, because setting a text replaces the whole caption, along with a
    // mnemonic placed in it.
    Mnemonics::assign(this);
    // The label starts with a translated text, so a new language means building it again.
    showArchiveInUse();
}

void frmAssegni::showArchiveInUse()
{
    const QString &path = AppState::databasePath;
    lblArchivio->setText(Texts::get(Text::ArchivioInUso) + u' ' +
                         (path.isEmpty() ? Texts::get(Text::Nessuno) : ArchiveLocation::displayed(path)));
}

void frmAssegni::openLanguageDialog()
{
    // At start-up this window is not visible yet, and the dialog then opens without a parent.
    frmSelezionaLingua dialog(isVisible() ? this : nullptr);
    // Connected before exec(), so the captions behind the dialog can change while it is still
    // open.
    connect(&dialog, &frmSelezionaLingua::languageChanged, this, &frmAssegni::localise);
    dialog.exec();
}

void frmAssegni::load(LanguageChoice choice)
{
    // With KeepStored and nothing stored, no dialog opens and linguaCorrente keeps the value it
    // already has.
    if (choice == LanguageChoice::Ask && !LanguageSetting::read())
        openLanguageDialog();
    // A setting that could not be written leaves the language just chosen in force.
    if (const auto stored = LanguageSetting::read())
        AppState::linguaCorrente = *stored;
    localise();
    CentreWindow(this);
    AppState::startDirectory = QDir::currentPath();
    // The print options as the user left them; the tick boxes' signals store
    // them again, unchanged.
    chkStampaData->setChecked(UserChoices::printDate().value_or(false));
    chkPretestata->setChecked(UserChoices::noHeaderOnFirstSheet().value_or(false));
    openArchiveAtStartUp();
    // localise() wrote this label before the archive was opened, so it is written once more with
    // the path now in force.
    showArchiveInUse();
    cmbModuloAssegno->setCurrentIndex(-1);
    cmbModuloAssegno->clearEditText();
    // The key goes back to 0, meaning no layout, before selectUsualLayout() may set it through the
    // look-up.
    selectedLayoutKey_ = 0;
    if (AppState::archiveConnected && cmbModuloAssegno->count() > 0)
        selectUsualLayout();
    // The flag keeps a second call of load() from registering the window twice, which would handle
    // each change twice.
    if (!following_) {
        following_ = true;
        ArchiveWatch::instance().follow(this, [this](const ArchiveChange &change) { followChange(change); });
    }
    // Runs already under way at start-up are shown at once, without waiting for a first change.
    followPrinting();
}

// The tests are independent of each other, since one change may concern more than one table.
void frmAssegni::followChange(const ArchiveChange &change)
{
    if (!AppState::archiveConnected)
        return;
    if (change.concerns(Archive::ListTable))
        followListDescription();
    if (change.concerns(Archive::LayoutTable))
        followLayouts();
    if (change.concerns(PrintingMarks::Table))
        followPrinting();
}

void frmAssegni::followPrinting()
{
    // Begins as a successful empty list, so that without an archive the code goes on with no runs
    // to show instead of leaving at the failure test below.
    StoreResult<QList<PrintingMarkRow>> marks = StoreResult<QList<PrintingMarkRow>>::done({});
    if (AppState::archiveConnected && !AppState::databasePath.isEmpty()) {
        ArchiveConnection archive(AppState::databasePath);
        marks = PrintingMarks::othersUnderWay(archive);
    }
    if (!marks.isDone()) // shown as it was; read again at the next change
        return;
    const QString line = PrintingMarks::shownLine(marks.value());
    lblInStampa->setText(line);
    lblInStampa->setVisible(!line.isEmpty());
    // The timer runs only while there is a line to show. It is started only when idle, because
    // start() on a running QTimer begins its interval afresh, and frequent changes could then keep
    // putting off its tick.
    if (line.isEmpty())
        printingLook_->stop();
    else if (!printingLook_->isActive())
        printingLook_->start();
}

// Uses the tooltip as the sign that a look-up succeeded, since showListDescription() keeps the
// full text there. A failed read leaves the label alone; only a list that is really gone empties
// it.
void frmAssegni::followListDescription()
{
    // Only a description shown is followed: a code being typed is looked up as it is left.
    if (lblDecodElenco->toolTip().isEmpty())
        return;
    const std::optional<qint64> key =
        readWholeNumber(txtElencoAssegni->text().trimmed(), 0, std::numeric_limits<qint32>::max());
    if (!key)
        return;
    // A placeholder until the read replaces it. The inner block closes the connection before the
    // window is touched.
    StoreResult<QString> description = StoreResult<QString>::failed();
    {
        ArchiveConnection archive(AppState::databasePath);
        description = EntryStore::listDescription(archive, static_cast<qint32>(*key));
    }
    if (description.isDone())
        showListDescription(description.value());
    else if (description.isNotFound()) // deleted by another desk
        showListDescription(QString());
}

void frmAssegni::followLayouts()
{
    StoreResult<QStringList> descriptions = StoreResult<QStringList>::failed();
    {
        ArchiveConnection archive(AppState::databasePath);
        descriptions = LayoutStore::descriptions(archive);
    }
    if (!descriptions.isDone()) // offered as they were; read again at the next change
        return;
    // The texts on offer are compared with those just read, in order, and an equal list ends the
    // work here, so the box is not rebuilt under the user's hands for nothing.
    QStringList shown;
    shown.reserve(cmbModuloAssegno->count());
    for (int i = 0; i < cmbModuloAssegno->count(); ++i)
        shown.append(cmbModuloAssegno->itemText(i));
    if (shown == descriptions.value())
        return;
    // What is typed or chosen stays in the box, whether or not it is offered still.
    const QString typed = cmbModuloAssegno->currentText();
    // Holds back the box's signals until the method ends, so clearing and refilling it does not
    // look like a choice by the user.
    const QSignalBlocker quiet(cmbModuloAssegno);
    cmbModuloAssegno->clear();
    cmbModuloAssegno->addItems(descriptions.value());
    cmbModuloAssegno->setCurrentIndex(cmbModuloAssegno->findText(typed, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    // Must follow setCurrentIndex(), which changes the edit text itself. When the typed text is no
    // longer on offer the index is -1 and only this line keeps it in the box.
    cmbModuloAssegno->setEditText(typed);
}

void frmAssegni::selectUsualLayout()
{
    const std::optional<QString> last = UserChoices::lastLayout();
    // Without MatchCaseSensitive the search ignores case: a stored "bank a" finds "Bank A", and
    // the archive's own spelling is then put in the box.
    int index = last ? cmbModuloAssegno->findText(last->trimmed(), Qt::MatchFixedString) : -1;
    // When the last choice is missing or gone, a single layout is taken as the obvious one; with
    // two or more the box stays empty for the user to choose.
    if (index < 0 && cmbModuloAssegno->count() == 1)
        index = 0;
    if (index >= 0)
        setLayoutSelectorText(cmbModuloAssegno->itemText(index));
}

void frmAssegni::openArchiveAtStartUp()
{
    const std::optional<QString> path = SettingsFile::readArchivePath();
    if (!path || path->isEmpty()) {
        showMessage(Texts::get(Text::DatabaseNonImpostato), MsgTitle::Program, MsgIcon::Exclamation);
        // An empty path is what showArchiveInUse() and followPrinting() take as having no archive.
        AppState::databasePath.clear();
        return;
    }
    // An archive without the three tables keeps its path but is not read.
    if (ArchiveSetup::openArchiveInUse(*path) != ArchiveSetup::InUse::Usable)
        return;
    // At start-up the failure has no title; afterwards it has the program's.
    fillLayoutSelector(MsgTitle::None);
}

bool frmAssegni::refillLayoutSelector()
{
    return fillLayoutSelector(MsgTitle::Main);
}

// Empties the box before anything can fail, so after a false result it offers no layouts of an
// archive used earlier. The caller picks the title of the failure message.
bool frmAssegni::fillLayoutSelector(MessageTitle failureTitle)
{
    cmbModuloAssegno->clear();
    if (!AppState::archiveConnected) {
        showMessage(Texts::get(Text::RicercaImpossibile), failureTitle, MsgIcon::Critical);
        return false;
    }
    StoreResult<QStringList> descriptions = StoreResult<QStringList>::notFound();
    {
        ArchiveConnection archive(AppState::databasePath);
        descriptions = LayoutStore::descriptions(archive);
    }
    if (!descriptions.isDone()) {
        showMessage(Texts::get(Text::RicercaImpossibile), failureTitle, MsgIcon::Critical);
        return false;
    }
    cmbModuloAssegno->addItems(descriptions.value());
    // The drop-down is as wide as the longest description (one measure each).
    const QFontMetrics metrics(cmbModuloAssegno->view()->font());
    int widest = 0;
    for (const QString &d : descriptions.value())
        widest = qMax(widest, metrics.horizontalAdvance(d));
    // Two average characters of margin and the scroll bar are added to the widest text: 200 pixels
    // of text, 7 for a character and 16 for the bar make 200 + 14 + 16 = 230.
    cmbModuloAssegno->view()->setMinimumWidth(widest + 2 * metrics.averageCharWidth() +
                                              cmbModuloAssegno->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // Qt makes the first item current when items are added to an empty box; this undoes it, so no
    // layout seems chosen.
    cmbModuloAssegno->setCurrentIndex(-1);
    cmbModuloAssegno->clearEditText();
    return true;
}

// The match is exact, case included. Setting the text from code causes no leaving of the box, so
// the look-up is called here directly. A description not in the list still goes into the box, and
// the look-up then decides about it.
void frmAssegni::setLayoutSelectorText(const QString &description)
{
    const int index = cmbModuloAssegno->findText(description, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    cmbModuloAssegno->setCurrentIndex(index);
    cmbModuloAssegno->setEditText(description);
    lookUpLayout();
}

void frmAssegni::clearListCode()
{
    txtElencoAssegni->clear();
    // This empties the tooltip too, after which followListDescription() has nothing to follow.
    showListDescription(QString());
}

// Checks only that something was typed; whether it is a number, and names a list, is left to the
// caller.
std::optional<QString> frmAssegni::requireListCode()
{
    const QString code = txtElencoAssegni->text().trimmed();
    if (code.isEmpty()) {
        showMessage(Texts::get(Text::IndicareElenco), MsgTitle::Program, MsgIcon::Exclamation);
        txtElencoAssegni->setFocus();
        return std::nullopt;
    }
    return code;
}

bool frmAssegni::eventFilter(QObject *watched, QEvent *event)
{
    if (LeavingBox::isLeave(event)) {
        if (watched == cmbModuloAssegno)
            LeavingBox::check(event, [this] { lookUpLayout(); });
        else if (watched == txtElencoAssegni)
            LeavingBox::check(event, [this] { lookUpList(); });
    }
    // The event goes on to the base class whatever the look-up found, so this filter does not
    // swallow it.
    return QMainWindow::eventFilter(watched, event);
}

void frmAssegni::lookUpLayout()
{
    const QString description = cmbModuloAssegno->currentText().trimmed();
    if (description.isEmpty())
        return;
    if (!AppState::archiveConnected) {
        showMessage(Texts::get(Text::RicercaImpossibile), MsgTitle::Main, MsgIcon::Critical);
        return;
    }
    const std::optional<QList<qint32>> keys = findLayoutKeys(description, UnreadableRows::AsUnreadable);
    // No value at all ends the look-up here without a message from this method; an empty list
    // below means that the search ran and no layout has this description.
    if (!keys)
        return;
    if (keys->isEmpty()) {
        showMessage(Texts::get(Text::ModelloInesistente), MsgTitle::Program, MsgIcon::Exclamation);
        cmbModuloAssegno->setFocus();
        return;
    }
    // Several layouts may come back for one description; the first key is the one used.
    selectedLayoutKey_ = keys->first();
    // Stored only after a successful look-up; selectUsualLayout() reads it at the next start.
    UserChoices::setLastLayout(description);
}

void frmAssegni::lookUpList()
{
    const QString code = txtElencoAssegni->text().trimmed();
    if (code.isEmpty())
        return;
    // The label shows only what this lookup finds: a list gone since the last one loses it.
    showListDescription(QString());
    if (!AppState::archiveConnected) {
        showMessage(Texts::get(Text::RicercaImpossibile), MsgTitle::Main, MsgIcon::Critical);
        return;
    }
    // A code that is no number, or beyond the keys' 32 bits, names no list and
    // never reaches the archive.
    const std::optional<qint64> key = readWholeNumber(code, 0, std::numeric_limits<qint32>::max());
    // Starts as not found, so a code that never reaches the archive gets the same message as an
    // unknown one: "12a" is no number, and 3000000000 is above the limit of 2147483647.
    StoreResult<QString> description = StoreResult<QString>::notFound();
    if (key) {
        ArchiveConnection archive(AppState::databasePath);
        description = EntryStore::listDescription(archive, static_cast<qint32>(*key));
    }
    if (description.isNotFound()) {
        showMessage(Texts::get(Text::CodiceInesistente), MsgTitle::Program, MsgIcon::Critical);
        return;
    }
    if (description.isFailed()) {
        // A statement that failed has a text of its own; the other kinds of failure share the one
        // about the archive.
        showMessage(Texts::get(description.failure() == StoreFailure::Statement ? Text::RicercaImpossibile
                                                                                : Text::RicercaArchivioInaccessibile),
                    MsgTitle::Main, MsgIcon::Critical);
        return;
    }
    showListDescription(description.value());
}

void frmAssegni::showListDescription(const QString &description)
{
    // Forty characters in the window, the whole description in its tooltip.
    lblDecodElenco->setText(description.left(40));
    // A description of 55 characters shows its first 40 in the label and all 55 here. An empty one
    // clears both, which also tells followListDescription() that no list is shown.
    lblDecodElenco->setToolTip(description);
}
