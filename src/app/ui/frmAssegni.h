#pragma once

#include "shell/Prompt.h"

#include <QMainWindow>

struct ArchiveChange;
class ElidedLabel;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
struct CheckRunRequest;

// The main window: the user's current choices (layout, list, first-sheet count,
// print options) and every command of the program.
class frmAssegni : public QMainWindow {
    Q_OBJECT
public:
    explicit frmAssegni(QWidget *parent = nullptr);

    // How start-up settles the language while none is stored: the language
    // dialog, or (where nobody is there to answer) Italian.
    enum class LanguageChoice { Ask, KeepStored };

    // Start-up: settles the language, opens and checks the archive of
    // Assegni.ini and fills the layout selector. Run once, before the window is
    // first shown.
    void load(LanguageChoice choice = LanguageChoice::Ask);

    // Sets every caption from the text table in the current language.
    void localise();

    // Key of the layout last found for the selector's text; 0 until one is found.
    qint32 selectedLayoutKey() const { return selectedLayoutKey_; }

    // Sets the selector's text and selects that layout, as on leaving the selector.
    void setLayoutSelectorText(const QString &description);

    // Empties the selector and fills it with every layout description of the
    // archive in use; false (after Text::RicercaImpossibile) when they cannot be read.
    bool refillLayoutSelector();

    // Empties the list code box and its description label.
    void clearListCode();

    // The list code, trimmed; shows Text::IndicareElenco and moves the focus to the box when
    // it is empty, and then gives an empty optional.
    std::optional<QString> requireListCode();

    // The name the archive file dialogs start with: the last one chosen in
    // either of them.
    QString archiveDialogFileName_;

public Q_SLOTS:
    // A layout dialog stored a layout of this description: a new one joins the
    // selector's list, then the selector shows it.
    void showStoredLayout(const QString &description, bool isNew);

    // A layout was given this description: the selector is filled again and
    // shows it.
    void showRenamedLayout(const QString &description);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *cmbModuloAssegno;
    QLabel *lblModuloAssegno;
    QLabel *lblElencoAssegni;
    QLineEdit *txtElencoAssegni;
    QPushButton *cmdHelp;
    QLabel *lblDecodElenco;
    QLabel *lblPrimoFoglio;
    QLineEdit *txtPrimoFoglio;
    QCheckBox *chkPretestata;
    QCheckBox *chkStampaData;
    QCheckBox *chkMascheraTutti; // the mask for every check of the sheet
    QGroupBox *fraModello;
    QPushButton *cmdNuovoModello;
    QPushButton *cmdModificaModello;
    QPushButton *cmdCancellaModello;
    QGroupBox *fraElenco;
    QPushButton *cmdNuovoElenco;
    QPushButton *cmdModificaElenco;
    QPushButton *cmdImportaElenco;
    QPushButton *cmdCopiaElenco;
    QPushButton *cmdCancellaElenco;
    QPushButton *cmdStampaMaschera;
    QPushButton *cmdStampaElenco;
    QPushButton *cmdStampa;
    QPushButton *cmdAnteprima;
    QPushButton *cmdRistampa;
    QPushButton *cmdEsci;
    ElidedLabel *lblArchivio; // the archive in use, in the status bar
    QLabel *lblInStampa;      // the lists other desks are printing, in the status bar
    QTimer *printingLook_;    // while a run is shown: one ended by force tells nobody

    QAction *mnuFile;
    QAction *mnuFileSetup;
    QAction *mnuFileCompilaElenco; // the checks of the list in the box
    QAction *mnuFileEsportaElenco; // the list in the box to a file
    QAction *mnuFileEsportaModulo; // the layout in the selector to a file
    QAction *mnuFileImportaModulo; // a layout file into a new layout
    QAction *mnuFileCrea;
    QAction *mnuFileCollega;
    QAction *mnuFileCollegaServer;
    QAction *mnuFileSelezionaLingua;
    QAction *mnuFileImpostaStampante;
    QAction *mnuFileAllineamentoStampante;
    QAction *mnuFileControlloMaschera;
    QAction *mnuFileRegistro;
    QAction *mnuFileFine;
    QAction *mnuAbout;
    QAction *mnuManuale;

    void buildWindow();
    void buildMenus();
    void openArchiveAtStartUp();
    void showArchiveInUse();
    bool fillLayoutSelector(MessageTitle failureTitle);
    void lookUpLayout();
    void lookUpList();
    // After the layouts of an archive are in the selector: the one chosen last,
    // while it exists, or the only one.
    void selectUsualLayout();
    // The description of the list in the box beside it; empty for none.
    void showListDescription(const QString &description);
    // After another desk's write: the description of the list in the box and
    // the layouts offered, as the archive holds them now, without a message.
    void followChange(const ArchiveChange &change);
    void followListDescription();
    void followLayouts();
    // The runs other desks have under way, in the status bar.
    void followPrinting();
    // A new list made from this window: its code and description in the box.
    void showNewList(qint32 code);
    void openLanguageDialog();
    // Fills the layout selector again, its text empty; names the table when no
    // layout is left. False when the descriptions could not be read.
    bool refillLayoutSelectorNamingEmptyTable();

    // Commands, each in the file of its subsystem (frmAssegniPrinting.cpp,
    // frmAssegniLayouts.cpp, frmAssegniArchive.cpp, frmAssegniLists.cpp,
    // frmAssegniLookup.cpp, frmAssegniImport.cpp).
    void onStampa();
    void onAnteprima();
    void onRistampa();
    void onRegistro();
    void onStampaMaschera();
    void onAllineamentoStampante();
    void onControlloMaschera();
    void onNuovoModello();
    void onModificaModello();
    void onCancellaModello();
    void onEsportaModulo(); // frmAssegniLayouts.cpp
    void onImportaModulo();
    void onFileCrea();
    void onFileCollega();
    void onFileCollegaServer();
    void showLinkedArchive(); // after a create or link command changed the archive in use
    void onNuovoElenco();
    void onCompilaElenco();
    void onModificaElenco();
    void onCopiaElenco();
    void onCancellaElenco();
    std::optional<qint32> requireListKey();
    void onStampaElenco(); // frmAssegniListReport.cpp
    void onHelp();
    void onImportaElenco();
    void onEsportaElenco(); // frmAssegniImport.cpp

    // The run the window's choices ask for.
    CheckRunRequest runRequest() const;

    qint32 selectedLayoutKey_ = 0;
    bool following_ = false;
};
