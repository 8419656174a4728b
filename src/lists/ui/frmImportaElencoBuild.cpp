/*
 * Builds the import window in one pass: the controls, the layouts that hold them, the connections
 * between them and at last the tab order. The header gives the control pointers no starting value,
 * so each must be made here before a layout, connection or other method uses it. Changes to the
 * reading choices all lead to showPreview, the buttons lead to their own methods, and the path,
 * code and position boxes are also watched through eventFilter. The order of the connections
 * matters, because some slots rely on what an earlier one has done.
 */
#include "lists/ui/frmImportaElenco.h"

#include "archive/ArchiveConnection.h"
#include "lists/ImportReading.h"
#include "lists/ImportRun.h"
#include "lists/ui/ImportFieldControls.h"
#include "lists/ui/frmNuovoElencoAssegni.h"
#include "lookup/ui/frmHelp.h"
#include "shell/AppState.h"
#include "shell/HelpFiles.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/ConfirmRow.h"
#include "shell/ui/FontSizes.h"
#include "shell/ui/LeavingBox.h"
#include "shell/ui/Mnemonics.h"
#include "shell/ui/Named.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ImportFieldControls::Fields;

void frmImportaElenco::buildWindow()
{
    setWindowTitle(Texts::get(Text::ImportazioneElencoAssegni));
    menuBar_ = new QMenuBar(this);
    QMenu *file = menuBar_->addMenu(Texts::get(Text::File));
    mnuFile = file->menuAction();
    mnuFile->setObjectName(u"mnuFile"_s);
    mnuFine = named(new QAction(Texts::get(Text::Fine), this), "mnuFine");
    file->addAction(mnuFine);
    mnuManuale = named(new QAction(Texts::get(Text::MenuAiuto), this), "mnuManuale");
    // The "?" button takes Alt+?; the help is F1.
    mnuManuale->setShortcut(Qt::Key_F1);
    // Added to the bar itself rather than to a menu, so one click triggers it.
    menuBar_->addAction(mnuManuale);

    lblTitolo = named(new QLabel(Texts::get(Text::ImportazioneElenco), this), "lblTitolo");
    QFont heading = lblTitolo->font();
    heading.setBold(true);
    // The heading grows with the font in use: 10 points become 13.
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    lblTitolo->setFont(heading);
    lblPercorso = named(new QLabel(Texts::get(Text::IndicareFileSorgente), this), "lblPercorso");
    txtPercorso = named(new QLineEdit(this), "txtPercorso");
    txtPercorso->setMinimumWidth(FontSizes::textWidth(txtPercorso, 42));
    cmdSfoglia = named(new QPushButton(Texts::get(Text::Sfoglia), this), "cmdSfoglia");
    lblElenco = named(new QLabel(Texts::get(Text::IndicareElencoDestinazione), this), "lblElenco");
    txtelenco = named(new QLineEdit(this), "txtelenco");
    txtelenco->setFixedWidth(FontSizes::digitBoxWidth(txtelenco, 10));
    // With a buddy set, the label's mnemonic moves the focus to the box, since a label cannot take
    // it.
    lblPercorso->setBuddy(txtPercorso);
    lblElenco->setBuddy(txtelenco);
    cmdHelp = named(new QPushButton(u"?"_s, this), "cmdHelp");
    // As tall as the code box beside it, and square.
    cmdHelp->setFixedSize(txtelenco->sizeHint().height(), txtelenco->sizeHint().height());
    cmdNuovoElenco = named(new QPushButton(Texts::get(Text::ImportaNuovoElenco), this), "cmdNuovoElenco");

    fraSeparatore = named(new QGroupBox(Texts::get(Text::CarattereSeparazione), this), "fraSeparatore");
    optVirgola = named(new QRadioButton(Texts::get(Text::Virgola), fraSeparatore), "optVirgola");
    optTab = named(new QRadioButton(Texts::get(Text::Tab), fraSeparatore), "optTab");
    optPipe = named(new QRadioButton(Texts::get(Text::Pipe), fraSeparatore), "optPipe");
    optAltro = named(new QRadioButton(Texts::get(Text::AltroCarattere), fraSeparatore), "optAltro");
    txtAltro = named(new QLineEdit(fraSeparatore), "txtAltro");
    // separator() gives back a single QChar, so the box holds no more than one character.
    txtAltro->setMaxLength(1);
    txtAltro->setFixedWidth(FontSizes::digitBoxWidth(txtAltro, 1));
    // Matches optAltro, which is not ticked yet; its toggled signal, connected further down, opens
    // and closes the box from then on.
    txtAltro->setEnabled(false);
    auto *separators = new QGridLayout(fraSeparatore);
    separators->addWidget(optVirgola, 0, 0);
    separators->addWidget(optTab, 1, 0);
    separators->addWidget(optPipe, 2, 0);
    separators->addWidget(optAltro, 3, 0);
    separators->addWidget(txtAltro, 3, 1);
    // The empty fifth row takes the spare height, which keeps the four options together at the top
    // when fraDati is the taller box.
    separators->setRowStretch(4, 1);
    chkVirgolette = named(new QCheckBox(Texts::get(Text::CampiVirgolette), this), "chkVirgolette");
    // Ticked before its signal is connected, so this starting value asks for no preview.
    chkVirgolette->setChecked(true);
    chkNomiColonne = named(new QCheckBox(Texts::get(Text::PrimaRigaNomiColonne), this), "chkNomiColonne");

    fraDati = named(new QGroupBox(Texts::get(Text::DatiConsideratiPosizione), this), "fraDati");
    auto *fields = new QGridLayout(fraDati);
    // The index is the field's number: positionBox() casts ImportFormat::Field to the same index,
    // so the Fields table must keep the order of that enum. The grid fills downwards, three fields
    // to a column pair, tick on the left and box on the right: field 4 goes to row 1, with its
    // tick in column 2 and its box in column 3.
    for (int i = 0; i < ImportFormat::FieldCount; ++i) {
        fieldChecks_[i] = named(new QCheckBox(Texts::get(Fields[i].caption), fraDati), Fields[i].check);
        positionBoxes_[i] = named(new QLineEdit(fraDati), Fields[i].box);
        positionBoxes_[i]->setMaxLength(5);
        positionBoxes_[i]->setFixedWidth(FontSizes::digitBoxWidth(positionBoxes_[i], 5));
        positionBoxes_[i]->setEnabled(false);
        positionBoxes_[i]->installEventFilter(this);
        fields->addWidget(fieldChecks_[i], i % 3, (i / 3) * 2);
        fields->addWidget(positionBoxes_[i], i % 3, (i / 3) * 2 + 1);
        // A box is open only while its field is ticked, and unticking empties it, so no position
        // is left behind for a field that is not imported.
        connect(fieldChecks_[i], &QCheckBox::toggled, this, [this, i](bool ticked) {
            positionBoxes_[i]->setEnabled(ticked);
            if (!ticked)
                positionBoxes_[i]->clear();
        });
    }
    // Spare width goes to the columns of the boxes, so those of the ticks stay as wide as their
    // captions.
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    auto *buttons = new ConfirmRow(this);
    cmdConferma = buttons->conferma();
    cmdAnnulla = buttons->annulla();
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter typed in a line
    // box could then click one of them, opening the file choice for instance.
    for (QPushButton *b : {cmdSfoglia, cmdHelp, cmdNuovoElenco, cmdConferma, cmdAnnulla})
        b->setAutoDefault(false);
    lblAnteprima = named(new QLabel(Texts::get(Text::AnteprimaPrimeRighe), this), "lblAnteprima");
    grdAnteprima = named(new QTableWidget(this), "grdAnteprima");
    grdAnteprima->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAnteprima->setSelectionMode(QAbstractItemView::NoSelection);
    grdAnteprima->verticalHeader()->hide();
    grdAnteprima->setWordWrap(false);
    // At least three lines in sight, whatever the font; the window gives it
    // what the screen leaves (see the constructor), the rest scroll.
    grdAnteprima->setMinimumHeight(grdAnteprima->verticalHeader()->defaultSectionSize() * 3 +
                                   grdAnteprima->horizontalHeader()->sizeHint().height() +
                                   2 * grdAnteprima->frameWidth());
    // With the vertical hint ignored, the grid's height comes from the minimum above and from its
    // stretch in the outer layout, so a tall hint cannot push the window beyond the screen.
    grdAnteprima->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    lblAnteprima->setBuddy(grdAnteprima);
    // A screen reader names a grid by its own name, not by a label's.
    grdAnteprima->setAccessibleName(lblAnteprima->text());
    Gauge1 = named(new QProgressBar(this), "Gauge1");
    // The range ends at the run's own last step, so a change to GaugeSteps needs none here.
    Gauge1->setRange(0, ImportRun::GaugeSteps::Maximum);
    Gauge1->setValue(0);
    // A hidden widget takes no room in its layout, so until the bar and its label are shown the
    // row looks as if it held the buttons alone.
    Gauge1->hide();
    lblStato = named(new QLabel(Texts::get(Text::ImportazioneInCorso), this), "lblStato");
    lblStato->hide();

    auto *path = new QHBoxLayout;
    path->addWidget(txtPercorso, 1);
    path->addWidget(cmdSfoglia);
    auto *list = new QHBoxLayout;
    list->addWidget(txtelenco);
    list->addWidget(cmdHelp);
    list->addSpacing(12);
    list->addWidget(cmdNuovoElenco);
    list->addStretch();
    auto *choices = new QHBoxLayout;
    choices->addWidget(fraSeparatore);
    choices->addWidget(fraDati, 1);
    auto *reading = new QHBoxLayout;
    reading->addWidget(chkVirgolette);
    reading->addSpacing(12);
    reading->addWidget(chkNomiColonne);
    reading->addStretch();
    // Both go in at position 0, so the second lands before the first: the row reads lblStato,
    // Gauge1, then what ConfirmRow put there. The bar alone is given a stretch here.
    buttons->insertWidget(0, Gauge1, 1);
    buttons->insertWidget(0, lblStato);
    auto *outer = new QVBoxLayout(this);
    // A QDialog has no menu bar of its own; the layout keeps the room for it above the other rows.
    outer->setMenuBar(menuBar_);
    outer->addWidget(lblTitolo);
    outer->addWidget(lblPercorso);
    outer->addLayout(path);
    outer->addWidget(lblElenco);
    outer->addLayout(list);
    outer->addLayout(choices);
    outer->addLayout(reading);
    outer->addWidget(lblAnteprima);
    outer->addWidget(grdAnteprima, 1);
    outer->addSpacing(6);
    outer->addLayout(buttons);

    txtPercorso->installEventFilter(this);
    txtelenco->installEventFilter(this);
    // textChanged also fires when the program sets the text, so any change voids the earlier
    // check. Code that fills this box with an accepted code must set acceptedList_ after the text,
    // or it is cleared again.
    connect(txtelenco, &QLineEdit::textChanged, this, [this] { acceptedList_.clear(); });
    // Connected before the default separator is set, so txtAltro opens even if that default
    // selects optAltro.
    connect(optAltro, &QRadioButton::toggled, txtAltro, &QLineEdit::setEnabled);
    // Set before the preview connections below, so choosing the default does not call showPreview
    // through them.
    setSeparator(ImportReading::defaultSeparator());
    // The preview follows every choice at once.
    for (QRadioButton *option : {optVirgola, optTab, optPipe, optAltro})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            // Choosing an option toggles two buttons, the old one off and the new one on; only the
            // second counts, which gives one preview for each choice.
            if (on)
                showPreview();
        });
    connect(txtAltro, &QLineEdit::textChanged, this, &frmImportaElenco::showPreview);
    for (QCheckBox *tick : {chkVirgolette, chkNomiColonne})
        connect(tick, &QCheckBox::toggled, this, &frmImportaElenco::showPreview);
    // Must stay after the loop that made the boxes: Qt runs slots in the order they were
    // connected, so by the time a tick reaches showPreview its box is already enabled or emptied.
    // Unticking a field with a position in it calls showPreview twice, for the emptied text and
    // for the tick.
    for (int i = 0; i < ImportFormat::FieldCount; ++i) {
        connect(fieldChecks_[i], &QCheckBox::toggled, this, &frmImportaElenco::showPreview);
        connect(positionBoxes_[i], &QLineEdit::textChanged, this, &frmImportaElenco::showPreview);
    }
    connect(cmdSfoglia, &QPushButton::clicked, this, &frmImportaElenco::browse);
    connect(cmdHelp, &QPushButton::clicked, this, &frmImportaElenco::lookUp);
    connect(cmdNuovoElenco, &QPushButton::clicked, this, &frmImportaElenco::newList);
    connect(cmdConferma, &QPushButton::clicked, this, &frmImportaElenco::confirm);
    // Annulla only leaves: no box is checked on the way to it.
    LeavingBox::markLeaveOnly(cmdAnnulla);
    // The button and the Fine entry share the reject() override, which QDialog also calls for Esc,
    // so what must happen on leaving belongs there.
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmImportaElenco::reject);
    connect(mnuFine, &QAction::triggered, this, &frmImportaElenco::reject);
    connect(mnuManuale, &QAction::triggered, this,
            [] { prompt().showHelp(HelpFiles::forCurrentLanguage(), HelpFiles::Context, 7); });

    // Each call puts its second widget right after its first, so the chain has to be built from
    // front to back. Left to the order of creation, the preview grid would come after the two
    // buttons of ConfirmRow, which are made before it.
    setTabOrder(txtPercorso, cmdSfoglia);
    setTabOrder(cmdSfoglia, txtelenco);
    setTabOrder(txtelenco, cmdHelp);
    setTabOrder(cmdHelp, cmdNuovoElenco);
    setTabOrder(cmdNuovoElenco, optVirgola);
    setTabOrder(optVirgola, optTab);
    setTabOrder(optTab, optPipe);
    setTabOrder(optPipe, optAltro);
    setTabOrder(optAltro, txtAltro);
    setTabOrder(txtAltro, chkVirgolette);
    setTabOrder(chkVirgolette, chkNomiColonne);
    // Carries the end of the chain through the loop, so the grid follows the last position box
    // however many fields there are.
    QWidget *previous = chkNomiColonne;
    for (int i = 0; i < ImportFormat::FieldCount; ++i) {
        setTabOrder(previous, fieldChecks_[i]);
        setTabOrder(fieldChecks_[i], positionBoxes_[i]);
        previous = positionBoxes_[i];
    }
    setTabOrder(previous, grdAnteprima);
    setTabOrder(grdAnteprima, cmdConferma);
    setTabOrder(cmdConferma, cmdAnnulla);
    txtPercorso->setFocus();
}
