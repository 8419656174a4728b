#include "archive/ui/frmCollegamentoServer.h"

#include "archive/ArchiveSetup.h"
#include "shell/AppState.h"
#include "shell/ArchiveLocation.h"
#include "shell/HelpFiles.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/FontSizes.h"
#include "shell/ui/Mnemonics.h"
#include "shell/ui/Named.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmCollegamentoServer::frmCollegamentoServer(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmCollegamentoServer"_s);
    setModal(true);
    setWindowTitle(Texts::get(Text::CollegamentoServer));

    lblIndirizzo = named(new QLabel(Texts::get(Text::IndirizzoDatabaseServer), this), "lblIndirizzo");
    txtIndirizzo = named(new QLineEdit(this), "txtIndirizzo");
    txtIndirizzo->setMinimumWidth(FontSizes::textWidth(txtIndirizzo, 60));
    txtIndirizzo->setPlaceholderText(Texts::get(Text::EsempioIndirizzoServer));
    lblIndirizzo->setBuddy(txtIndirizzo);
    // The archive in use stands as the text to edit when it is a server's; it
    // is stored without password, and shown() drops one all the same.
    if (ArchiveLocation::isServer(AppState::databasePath))
        txtIndirizzo->setText(ArchiveLocation::shown(AppState::databasePath));
    lblPassword = named(new QLabel(Texts::get(Text::OrigineDellaPassword), this), "lblPassword");
    lblPassword->setWordWrap(true);
    QFont hint = lblPassword->font();
    hint.setPointSizeF(hint.pointSizeF() * 0.9);
    lblPassword->setFont(hint);

    cmdCollega = named(new QPushButton(Texts::get(Text::Collega), this), "cmdCollega");
    cmdCollega->setDefault(true);
    cmdAnnulla = named(new QPushButton(Texts::get(Text::Annulla), this), "cmdAnnulla");
    cmdAnnulla->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCollega);
    buttons->addWidget(cmdAnnulla);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblIndirizzo);
    layout->addWidget(txtIndirizzo);
    layout->addWidget(lblPassword);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // The help is F1, as in every window.
    auto *help = new QAction(this);
    help->setObjectName(u"mnuManuale"_s);
    help->setShortcut(Qt::Key_F1);
    addAction(help);
    connect(help, &QAction::triggered, this,
            [] { prompt().showHelp(HelpFiles::forCurrentLanguage(), HelpFiles::Context, HelpContext); });
    connect(cmdCollega, &QPushButton::clicked, this, &frmCollegamentoServer::link);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(txtIndirizzo, cmdCollega);
    setTabOrder(cmdCollega, cmdAnnulla);
    txtIndirizzo->setFocus();
    Mnemonics::assign(this);
    CentreWindow(this);
}

void frmCollegamentoServer::link()
{
    // Blanks around a pasted address are no part of it.
    const QString location = txtIndirizzo->text().trimmed();
    // The link command holds the busy pointer itself while it tries the
    // server, and gives it back before each message or question.
    if (!ArchiveLocation::isServer(location)) {
        showMessage(Texts::get(Text::ScrivereIndirizzoServer), MsgTitle::Program, MsgIcon::Exclamation);
    } else if (ArchiveSetup::linkServer(location)) {
        Q_EMIT archiveLinked();
        accept();
        return;
    }
    txtIndirizzo->setFocus();
}
