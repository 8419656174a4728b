#include "app/ui/frmAssegni.h"

#include "app/ui/ButtonPictures.h"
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
#include "shell/HelpFiles.h"
#include "shell/LanguageSetting.h"
#include "shell/Prompt.h"
#include "shell/QtTranslations.h"
#include "shell/SettingsFile.h"
#include "shell/Texts.h"
#include "shell/UserChoices.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/CharacterLimit.h"
#include "shell/ui/ElidedLabel.h"
#include "shell/ui/LeavingBox.h"
#include "shell/ui/Mnemonics.h"
#include "shell/ui/Named.h"
#include "shell/ui/frmInformazioniSu.h"
#include "shell/ui/frmSelezionaLingua.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

namespace {

const QColor DarkBlue(0x00, 0x00, 0x80);
const QColor Green(0x00, 0x80, 0x00);

QFont captionFont(bool bold = false)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(9.75);
    font.setBold(bold);
    return font;
}

void paintText(QWidget *w, const QColor &colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    w->setPalette(pal);
}

QAction *action(QObject *parent, const char *name)
{
    auto *a = new QAction(parent);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

frmAssegni::frmAssegni(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmAssegni"));
    buildWindow();
    buildMenus();
}

void frmAssegni::buildWindow()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);

    lblModuloAssegno = named(new QLabel(central), "lblModuloAssegno");
    cmbModuloAssegno = named(new QComboBox(central), "cmbModuloAssegno");
    cmbModuloAssegno->setEditable(true);
    cmbModuloAssegno->setInsertPolicy(QComboBox::NoInsert);
    // A description of 40 characters in ordinary writing is seen whole (Qt
    // measures by its widest letter, so 30 of those leave room for 40).
    cmbModuloAssegno->setMinimumContentsLength(30);
    cmbModuloAssegno->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    limitToCharacters(cmbModuloAssegno->lineEdit(), 100);
    // What is typed is what is looked up: completion would turn "Banca" into
    // "Banca dell'Adriatico" and print on another layout.
    cmbModuloAssegno->setCompleter(nullptr);
    lblElencoAssegni = named(new QLabel(central), "lblElencoAssegni");
    txtElencoAssegni = named(new QLineEdit(central), "txtElencoAssegni");
    // Sizes from the font, so that a larger font keeps every digit in sight.
    const QFontMetrics digits(txtElencoAssegni->font());
    txtElencoAssegni->setFixedWidth(digits.horizontalAdvance(QStringLiteral("0000000000")) + 14);
    cmdHelp = named(new QPushButton(QStringLiteral("?"), central), "cmdHelp");
    QFont helpFont(QStringLiteral("Sans Serif"));
    helpFont.setPointSizeF(8.25);
    helpFont.setBold(true);
    cmdHelp->setFont(helpFont);
    // As tall as the code box beside it, whatever the font, and square.
    const int side = qMax(txtElencoAssegni->sizeHint().height(), QFontMetrics(helpFont).height() + 6);
    cmdHelp->setFixedSize(side, side);
    lblDecodElenco = named(new QLabel(central), "lblDecodElenco");
    lblDecodElenco->setMinimumHeight(25);
    lblDecodElenco->setTextFormat(Qt::PlainText); // a description is shown as typed
    lblDecodElenco->setFont(captionFont());
    paintText(lblDecodElenco, Green);
    lblPrimoFoglio = named(new QLabel(central), "lblPrimoFoglio");
    txtPrimoFoglio = named(new QLineEdit(central), "txtPrimoFoglio");
    txtPrimoFoglio->setFixedWidth(digits.horizontalAdvance(QStringLiteral("00000")) + 14);
    txtPrimoFoglio->setMaxLength(5);
    chkPretestata = named(new QCheckBox(central), "chkPretestata");
    chkPretestata->setFont(captionFont());
    chkStampaData = named(new QCheckBox(central), "chkStampaData");
    chkMascheraTutti = named(new QCheckBox(central), "chkMascheraTutti");
    for (QWidget *w : std::initializer_list<QWidget *>{lblModuloAssegno, lblElencoAssegni, lblPrimoFoglio}) {
        static_cast<QLabel *>(w)->setFont(captionFont());
        paintText(w, DarkBlue);
    }
    // A screen reader names each box by the label beside it.
    lblModuloAssegno->setBuddy(cmbModuloAssegno);
    lblElencoAssegni->setBuddy(txtElencoAssegni);
    lblPrimoFoglio->setBuddy(txtPrimoFoglio);
    paintText(chkPretestata, DarkBlue);
    paintText(chkStampaData, DarkBlue);
    paintText(chkMascheraTutti, DarkBlue);

    fraModello = named(new QGroupBox(central), "fraModello");
    cmdNuovoModello = named(new QPushButton(fraModello), "cmdNuovoModello");
    cmdModificaModello = named(new QPushButton(fraModello), "cmdModificaModello");
    cmdCancellaModello = named(new QPushButton(fraModello), "cmdCancellaModello");
    fraElenco = named(new QGroupBox(central), "fraElenco");
    cmdNuovoElenco = named(new QPushButton(fraElenco), "cmdNuovoElenco");
    cmdModificaElenco = named(new QPushButton(fraElenco), "cmdModificaElenco");
    cmdImportaElenco = named(new QPushButton(fraElenco), "cmdImportaElenco");
    cmdCopiaElenco = named(new QPushButton(fraElenco), "cmdCopiaElenco");
    cmdCancellaElenco = named(new QPushButton(fraElenco), "cmdCancellaElenco");
    for (QGroupBox *frame : {fraModello, fraElenco}) {
        frame->setFont(captionFont());
        paintText(frame, DarkBlue);
        auto *box = new QVBoxLayout(frame);
        box->setSpacing(6);
        const auto buttons = frame->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly);
        for (QPushButton *b : buttons) {
            b->setFont(QFont());
            box->addWidget(b);
        }
        box->addStretch();
    }

    cmdStampaMaschera = named(new QPushButton(central), "cmdStampaMaschera");
    cmdStampaElenco = named(new QPushButton(central), "cmdStampaElenco");
    cmdAnteprima = named(new QPushButton(central), "cmdAnteprima");
    cmdRistampa = named(new QPushButton(central), "cmdRistampa");
    cmdStampa = named(new QPushButton(central), "cmdStampa");
    cmdEsci = named(new QPushButton(central), "cmdEsci");
    cmdEsci->setFont(captionFont(true));
    ButtonPictures::place(cmdStampaMaschera, ButtonPictures::mask());
    ButtonPictures::place(cmdStampaElenco, ButtonPictures::list());
    ButtonPictures::place(cmdStampa, ButtonPictures::checks());
    for (QPushButton *b : {cmdStampaMaschera, cmdStampaElenco, cmdStampa, cmdEsci})
        b->setMinimumHeight(56);

    // Left: the choices; middle and right: the two frames; below: the large buttons.
    auto *choices = new QGridLayout;
    choices->setHorizontalSpacing(8);
    choices->addWidget(lblModuloAssegno, 0, 0);
    choices->addWidget(cmbModuloAssegno, 0, 1, 1, 3);
    choices->addWidget(lblElencoAssegni, 1, 0);
    auto *listCode = new QHBoxLayout;
    listCode->addWidget(txtElencoAssegni);
    listCode->addWidget(cmdHelp);
    listCode->addStretch();
    choices->addLayout(listCode, 1, 1, 1, 3);
    choices->addWidget(lblDecodElenco, 2, 0, 1, 4, Qt::AlignRight);
    choices->addWidget(lblPrimoFoglio, 3, 0, 1, 3);
    choices->addWidget(txtPrimoFoglio, 3, 3, Qt::AlignRight);
    choices->setColumnStretch(2, 1);
    choices->setRowStretch(4, 1);

    auto *left = new QVBoxLayout;
    left->addLayout(choices);
    left->addWidget(chkPretestata);
    // The mask's own choice, just above the button that prints it.
    left->addWidget(chkMascheraTutti);
    auto *middle = new QVBoxLayout;
    middle->addWidget(fraModello);
    middle->addWidget(chkStampaData);
    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    top->addLayout(left, 1);
    top->addLayout(middle);
    top->addWidget(fraElenco);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cmdStampaMaschera, 26);
    bottom->addWidget(cmdStampaElenco, 22);
    // The preview and the reprint stand beside the run they belong to.
    auto *beside = new QVBoxLayout;
    beside->setSpacing(2);
    beside->addWidget(cmdAnteprima);
    beside->addWidget(cmdRistampa);
    bottom->addLayout(beside, 16);
    bottom->addWidget(cmdStampa, 23);
    bottom->addWidget(cmdEsci, 16);

    lblArchivio = named(new ElidedLabel(this), "lblArchivio");
    statusBar()->addWidget(lblArchivio, 1);
    lblInStampa = named(new QLabel(this), "lblInStampa");
    lblInStampa->setTextFormat(Qt::PlainText); // a desk's name is shown as it is
    lblInStampa->hide();
    statusBar()->addPermanentWidget(lblInStampa);
    printingLook_ = new QTimer(this);
    printingLook_->setInterval(5000);
    connect(printingLook_, &QTimer::timeout, this, &frmAssegni::followPrinting);
    statusBar()->setSizeGripEnabled(false);

    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(10, 8, 10, 10);
    outer->addLayout(top);
    outer->addSpacing(6);
    outer->addLayout(bottom);

    txtElencoAssegni->installEventFilter(this);
    cmbModuloAssegno->installEventFilter(this);
    connect(txtElencoAssegni, &QLineEdit::textChanged, this, [this] { showListDescription(QString()); });
    // Enter looks up what was typed, as leaving the box does.
    connect(cmbModuloAssegno->lineEdit(), &QLineEdit::returnPressed, this, &frmAssegni::lookUpLayout);
    connect(txtElencoAssegni, &QLineEdit::returnPressed, this, &frmAssegni::lookUpList);
    // Leaving the program looks up neither the layout nor the list on the way.
    LeavingBox::markLeaveOnly(cmdEsci);
    connect(cmdEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdStampa, &QPushButton::clicked, this, &frmAssegni::onStampa);
    connect(cmdAnteprima, &QPushButton::clicked, this, &frmAssegni::onAnteprima);
    connect(cmdRistampa, &QPushButton::clicked, this, &frmAssegni::onRistampa);
    connect(cmdStampaMaschera, &QPushButton::clicked, this, &frmAssegni::onStampaMaschera);
    connect(cmdHelp, &QPushButton::clicked, this, &frmAssegni::onHelp);
    connect(cmdImportaElenco, &QPushButton::clicked, this, &frmAssegni::onImportaElenco);
    // The list commands need a list code before their windows open.
    connect(cmdNuovoElenco, &QPushButton::clicked, this, &frmAssegni::onNuovoElenco);
    connect(cmdModificaElenco, &QPushButton::clicked, this, &frmAssegni::onModificaElenco);
    connect(cmdCopiaElenco, &QPushButton::clicked, this, &frmAssegni::onCopiaElenco);
    connect(cmdCancellaElenco, &QPushButton::clicked, this, &frmAssegni::onCancellaElenco);
    connect(cmdStampaElenco, &QPushButton::clicked, this, &frmAssegni::onStampaElenco);
    connect(cmdNuovoModello, &QPushButton::clicked, this, &frmAssegni::onNuovoModello);
    connect(cmdModificaModello, &QPushButton::clicked, this, &frmAssegni::onModificaModello);
    connect(cmdCancellaModello, &QPushButton::clicked, this, &frmAssegni::onCancellaModello);
    // The user's print options are kept for the next session as they change.
    connect(chkStampaData, &QCheckBox::toggled, this, [](bool on) { UserChoices::setPrintDate(on); });
    connect(chkPretestata, &QCheckBox::toggled, this, [](bool on) { UserChoices::setNoHeaderOnFirstSheet(on); });

    // Tab goes as the eye reads: the choices on the left, the layout frame and
    // the option below it, the list frame, then the large buttons left to right.
    QWidget *previous = cmbModuloAssegno;
    for (QWidget *w :
         std::initializer_list<QWidget *>{txtElencoAssegni, cmdHelp,           txtPrimoFoglio,     chkPretestata,
                                          chkMascheraTutti, cmdNuovoModello,   cmdModificaModello, cmdCancellaModello,
                                          chkStampaData,    cmdNuovoElenco,    cmdModificaElenco,  cmdImportaElenco,
                                          cmdCopiaElenco,   cmdCancellaElenco, cmdStampaMaschera,  cmdStampaElenco,
                                          cmdAnteprima,     cmdRistampa,       cmdStampa,          cmdEsci}) {
        setTabOrder(previous, w);
        previous = w;
    }
}

void frmAssegni::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile = file->menuAction();
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    // The window's letters are all taken in Italian: the compilation of an
    // existing list is an entry of the File menu.
    mnuFileCompilaElenco = action(this, "mnuFileCompilaElenco");
    file->addAction(mnuFileCompilaElenco);
    // Beside the buttons, whose Alt letters are all taken.
    mnuFileEsportaElenco = action(this, "mnuFileEsportaElenco");
    file->addAction(mnuFileEsportaElenco);
    // The layout catalogue's files, beside the buttons of its frame for the same reason.
    mnuFileEsportaModulo = action(this, "mnuFileEsportaModulo");
    mnuFileImportaModulo = action(this, "mnuFileImportaModulo");
    file->addAction(mnuFileEsportaModulo);
    file->addAction(mnuFileImportaModulo);
    file->addSeparator();
    QMenu *setup = file->addMenu(QStringLiteral("&Setup"));
    mnuFileSetup = setup->menuAction();
    mnuFileSetup->setObjectName(QStringLiteral("mnuFileSetup"));
    mnuFileCrea = action(this, "mnuFileCrea");
    mnuFileCollega = action(this, "mnuFileCollega");
    mnuFileCollegaServer = action(this, "mnuFileCollegaServer");
    setup->addAction(mnuFileCrea);
    setup->addAction(mnuFileCollega);
    setup->addAction(mnuFileCollegaServer);
    mnuFileSelezionaLingua = action(this, "mnuFileSelezionaLingua");
    mnuFileImpostaStampante = action(this, "mnuFileImpostaStampante");
    mnuFileAllineamentoStampante = action(this, "mnuFileAllineamentoStampante");
    mnuFileControlloMaschera = action(this, "mnuFileControlloMaschera");
    mnuFileRegistro = action(this, "mnuFileRegistro");
    mnuFileFine = action(this, "mnuFileFine");
    file->addAction(mnuFileSelezionaLingua);
    file->addAction(mnuFileImpostaStampante);
    file->addAction(mnuFileAllineamentoStampante);
    file->addAction(mnuFileControlloMaschera);
    file->addAction(mnuFileRegistro);
    file->addSeparator();
    file->addAction(mnuFileFine);
    mnuAbout = action(this, "mnuAbout");
    mnuManuale = action(this, "mnuManuale");
    // "?" has no letter for Alt to take; the help is F1, as everywhere.
    mnuManuale->setShortcut(Qt::Key_F1);
    menuBar()->addAction(mnuAbout);
    menuBar()->addAction(mnuManuale);

    connect(mnuFileFine, &QAction::triggered, this, &QWidget::close);
    connect(mnuFileCompilaElenco, &QAction::triggered, this, &frmAssegni::onCompilaElenco);
    connect(mnuFileEsportaElenco, &QAction::triggered, this, &frmAssegni::onEsportaElenco);
    connect(mnuFileEsportaModulo, &QAction::triggered, this, &frmAssegni::onEsportaModulo);
    connect(mnuFileImportaModulo, &QAction::triggered, this, &frmAssegni::onImportaModulo);
    connect(mnuFileCrea, &QAction::triggered, this, &frmAssegni::onFileCrea);
    connect(mnuFileCollega, &QAction::triggered, this, &frmAssegni::onFileCollega);
    connect(mnuFileCollegaServer, &QAction::triggered, this, &frmAssegni::onFileCollegaServer);
    connect(mnuFileSelezionaLingua, &QAction::triggered, this, &frmAssegni::openLanguageDialog);
    connect(mnuFileImpostaStampante, &QAction::triggered, this, [] { prompt().setupPrinter(); });
    connect(mnuFileAllineamentoStampante, &QAction::triggered, this, &frmAssegni::onAllineamentoStampante);
    connect(mnuFileControlloMaschera, &QAction::triggered, this, &frmAssegni::onControlloMaschera);
    connect(mnuFileRegistro, &QAction::triggered, this, &frmAssegni::onRegistro);
    connect(mnuAbout, &QAction::triggered, this, [this] {
        frmInformazioniSu about(this);
        about.exec();
    });
    connect(mnuManuale, &QAction::triggered, this,
            [] { prompt().showHelp(HelpFiles::forCurrentLanguage(), HelpFiles::Contents, 0); });
}

void frmAssegni::localise()
{
    QtTranslations::follow(AppState::linguaCorrente);
    setWindowTitle(Texts::get(31));
    lblModuloAssegno->setText(Texts::get(32));
    lblElencoAssegni->setText(Texts::get(33));
    lblPrimoFoglio->setText(Texts::get(34));
    chkPretestata->setText(Texts::get(35));
    chkStampaData->setText(Texts::get(36));
    chkMascheraTutti->setText(Texts::get(501));
    fraModello->setTitle(Texts::get(37));
    fraElenco->setTitle(Texts::get(38));
    cmdNuovoModello->setText(Texts::get(43));
    cmdModificaModello->setText(Texts::get(44));
    cmdCancellaModello->setText(Texts::get(45));
    cmdNuovoElenco->setText(Texts::get(46));
    cmdModificaElenco->setText(Texts::get(47));
    cmdImportaElenco->setText(Texts::get(48));
    cmdCopiaElenco->setText(Texts::get(50));
    cmdCancellaElenco->setText(Texts::get(49));
    // The blanks keep the caption clear of the picture on the button's left.
    cmdStampaMaschera->setText(QString(19, u' ') + Texts::get(40));
    cmdStampaElenco->setText(QString(11, u' ') + Texts::get(42));
    cmdStampa->setText(QString(11, u' ') + Texts::get(41));
    cmdAnteprima->setText(Texts::get(961));
    cmdRistampa->setText(Texts::get(962));
    cmdEsci->setText(Texts::get(Text::Esci));
    mnuFileCompilaElenco->setText(Texts::get(500));
    mnuFileEsportaElenco->setText(Texts::get(445));
    mnuFileEsportaModulo->setText(Texts::get(670));
    mnuFileImportaModulo->setText(Texts::get(671));
    mnuFileCrea->setText(Texts::get(7));
    mnuFileCollega->setText(Texts::get(8));
    mnuFileCollegaServer->setText(Texts::get(990));
    mnuFileSelezionaLingua->setText(Texts::get(9));
    mnuFileImpostaStampante->setText(Texts::get(11));
    mnuFileAllineamentoStampante->setText(Texts::get(Text::AllineamentoStampante));
    mnuFileControlloMaschera->setText(Texts::get(710));
    mnuFileRegistro->setText(Texts::get(380));
    mnuFileFine->setText(Texts::get(Text::Fine));
    mnuAbout->setText(Texts::get(867));
    mnuManuale->setText(Texts::get(857));
    Mnemonics::assign(this);
    showArchiveInUse();
}

void frmAssegni::showArchiveInUse()
{
    const QString &path = AppState::databasePath;
    lblArchivio->setText(Texts::get(912) + u' ' +
                         (path.isEmpty() ? Texts::get(913) : ArchiveLocation::displayed(path)));
}

void frmAssegni::openLanguageDialog()
{
    frmSelezionaLingua dialog(isVisible() ? this : nullptr);
    connect(&dialog, &frmSelezionaLingua::languageChanged, this, &frmAssegni::localise);
    dialog.exec();
}

void frmAssegni::load(LanguageChoice choice)
{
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
    showArchiveInUse();
    cmbModuloAssegno->setCurrentIndex(-1);
    cmbModuloAssegno->clearEditText();
    selectedLayoutKey_ = 0;
    if (AppState::archiveConnected && cmbModuloAssegno->count() > 0)
        selectUsualLayout();
    if (!following_) {
        following_ = true;
        ArchiveWatch::instance().follow(this, [this](const ArchiveChange &change) { followChange(change); });
    }
    followPrinting();
}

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
    if (line.isEmpty())
        printingLook_->stop();
    else if (!printingLook_->isActive())
        printingLook_->start();
}

void frmAssegni::followListDescription()
{
    // Only a description shown is followed: a code being typed is looked up as it is left.
    if (lblDecodElenco->toolTip().isEmpty())
        return;
    const std::optional<qint64> key =
        ReadWholeNumber(txtElencoAssegni->text().trimmed(), 0, std::numeric_limits<qint32>::max());
    if (!key)
        return;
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
    QStringList shown;
    shown.reserve(cmbModuloAssegno->count());
    for (int i = 0; i < cmbModuloAssegno->count(); ++i)
        shown.append(cmbModuloAssegno->itemText(i));
    if (shown == descriptions.value())
        return;
    // What is typed or chosen stays in the box, whether or not it is offered still.
    const QString typed = cmbModuloAssegno->currentText();
    const QSignalBlocker quiet(cmbModuloAssegno);
    cmbModuloAssegno->clear();
    cmbModuloAssegno->addItems(descriptions.value());
    cmbModuloAssegno->setCurrentIndex(cmbModuloAssegno->findText(typed, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    cmbModuloAssegno->setEditText(typed);
}

void frmAssegni::selectUsualLayout()
{
    const std::optional<QString> last = UserChoices::lastLayout();
    int index = last ? cmbModuloAssegno->findText(last->trimmed(), Qt::MatchFixedString) : -1;
    if (index < 0 && cmbModuloAssegno->count() == 1)
        index = 0;
    if (index >= 0)
        setLayoutSelectorText(cmbModuloAssegno->itemText(index));
}

void frmAssegni::openArchiveAtStartUp()
{
    const std::optional<QString> path = SettingsFile::readArchivePath();
    if (!path || path->isEmpty()) {
        showMessage(Texts::get(17), MsgTitle::Program, MsgIcon::Exclamation);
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

bool frmAssegni::fillLayoutSelector(int failureTitle)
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
    cmbModuloAssegno->view()->setMinimumWidth(widest + 2 * metrics.averageCharWidth() +
                                              cmbModuloAssegno->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    cmbModuloAssegno->setCurrentIndex(-1);
    cmbModuloAssegno->clearEditText();
    return true;
}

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
    showListDescription(QString());
}

std::optional<QString> frmAssegni::requireListCode()
{
    const QString code = txtElencoAssegni->text().trimmed();
    if (code.isEmpty()) {
        showMessage(Texts::get(59), MsgTitle::Program, MsgIcon::Exclamation);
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
    const std::optional<QList<qint32>> keys = FindLayoutKeys(description, UnreadableRows::AsUnreadable);
    if (!keys)
        return;
    if (keys->isEmpty()) {
        showMessage(Texts::get(57), MsgTitle::Program, MsgIcon::Exclamation);
        cmbModuloAssegno->setFocus();
        return;
    }
    selectedLayoutKey_ = keys->first();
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
    const std::optional<qint64> key = ReadWholeNumber(code, 0, std::numeric_limits<qint32>::max());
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
        showMessage(Texts::get(description.failure() == StoreFailure::Statement ? 835 : 834), MsgTitle::Main,
                    MsgIcon::Critical);
        return;
    }
    showListDescription(description.value());
}

void frmAssegni::showListDescription(const QString &description)
{
    // Forty characters in the window, the whole description in its tooltip.
    lblDecodElenco->setText(description.left(40));
    lblDecodElenco->setToolTip(description);
}
