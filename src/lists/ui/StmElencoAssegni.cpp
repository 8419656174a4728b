/*
 * Offers preview and printing of one list's report from a small modal window. The constructor
 * builds the controls without captions, then sets the texts, connects the signals and lastly
 * assigns mnemonics and centres. Both report buttons go through runReport, which leaves the window
 * open for another run; Annulla, Fine and Escape close it through reject.
 */
#include "lists/ui/StmElencoAssegni.h"

#include "lists/ui/ListReportRun.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/FontSizes.h"
#include "shell/ui/Mnemonics.h"
#include "shell/ui/Named.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

StmElencoAssegni::StmElencoAssegni(qint32 list, QWidget *parent)
    : QDialog(parent)
    , list_(list)
{
    setObjectName(u"StmElencoAssegni"_s);
    lblTitolo = named(new QLabel(this), "lblTitolo");
    QFont heading = lblTitolo->font();
    // One and a half times the dialog's own size: 10 point becomes 15.
    heading.setPointSizeF(heading.pointSizeF() * 1.5);
    heading.setBold(true);
    lblTitolo->setFont(heading);
    lblTitolo->setTextFormat(Qt::PlainText);
    lblTitolo->setAlignment(Qt::AlignCenter);
    lblTitolo->setStyleSheet(u"color: #000080"_s);
    cmdAnteprima = named(new QPushButton(this), "cmdAnteprima");
    cmdStampa = named(new QPushButton(this), "cmdStampa");
    cmdAnnulla = named(new QPushButton(this), "cmdAnnulla");
    cmdAnteprima->setDefault(true);
    // Only a minimum: a longer caption can still widen its button.
    for (QPushButton *b : {cmdAnteprima, cmdStampa, cmdAnnulla})
        b->setMinimumWidth(FontSizes::buttonWidth(b));

    // The menu and its actions start with empty texts; their captions are set below with those of
    // the buttons.
    auto *bar = new QMenuBar(this);
    QMenu *file = bar->addMenu(QString());
    mnuFile = file->menuAction();
    mnuFile->setObjectName(u"mnuFile"_s);
    mnuFileImposta = named(file->addAction(QString()), "mnuFileImposta");
    file->addSeparator();
    mnuFileFine = named(file->addAction(QString()), "mnuFileFine");

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAnteprima);
    buttons->addWidget(cmdStampa);
    buttons->addWidget(cmdAnnulla);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(lblTitolo);
    layout->addSpacing(18);
    layout->addLayout(buttons);

    // The captions must be in place before Mnemonics::assign, and the window is centred last, once
    // its contents are final.
    setWindowTitle(Texts::get(Text::StampaElencoAssegni));
    lblTitolo->setText(Texts::get(Text::TitoloStampaElenco));
    cmdAnteprima->setText(Texts::get(Text::Anteprima));
    cmdStampa->setText(Texts::get(Text::Stampa));
    cmdAnnulla->setText(Texts::get(Text::Annulla));
    mnuFile->setText(Texts::get(Text::File));
    mnuFileImposta->setText(Texts::get(Text::ImpostaStampante));
    mnuFileFine->setText(Texts::get(Text::Fine));

    connect(cmdAnteprima, &QPushButton::clicked, this, [this] { runReport(false); });
    connect(cmdStampa, &QPushButton::clicked, this, [this] { runReport(true); });
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(mnuFileFine, &QAction::triggered, this, &QDialog::reject);
    // Sets up the printer without printing; the lambda needs nothing from this window.
    connect(mnuFileImposta, &QAction::triggered, this, [] { prompt().setupPrinter(); });
    Mnemonics::assign(this);
    CentreWindow(this);
}

// The result is not used: a failed run leaves the window open, and the user can try again.
void StmElencoAssegni::runReport(bool toPrinter)
{
    // The title in the language in force now: it may have changed since the window opened.
    RunListReport(list_, Texts::get(Text::ReportElencoAssegni),
                  toPrinter ? ReportDestination::Printer : ReportDestination::Window);
}

// exec blocks until the window closes, so it can live on the stack.
void OpenListReport(qint32 list, QWidget *parent)
{
    StmElencoAssegni window(list, parent);
    window.exec();
}
