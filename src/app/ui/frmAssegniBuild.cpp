// Builds the main window: its controls, their layout and its menus.

#include "app/ui/frmAssegni.h"

#include "app/ui/ButtonPictures.h"
#include "shell/HelpFiles.h"
#include "shell/Prompt.h"
#include "shell/UserChoices.h"
#include "shell/ui/CharacterLimit.h"
#include "shell/ui/ElidedLabel.h"
#include "shell/ui/LeavingBox.h"
#include "shell/ui/Named.h"
#include "shell/ui/frmInformazioniSu.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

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
