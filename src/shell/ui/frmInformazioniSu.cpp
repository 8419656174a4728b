/*
 * Builds a small dialog with one selectable text label and an OK button centred beneath it. The
 * text is put together once, in the constructor, from the translated texts and the application
 * state, so an open window does not follow a later change of language or archive.
 */
#include "shell/ui/frmInformazioniSu.h"

#include "shell/AppState.h"
#include "shell/ArchiveLocation.h"
#include "shell/Texts.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/FontSizes.h"
#include "shell/ui/Mnemonics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

frmInformazioniSu::frmInformazioniSu(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInformazioniSu"));
    lblInformazioni = new QLabel(this);
    lblInformazioni->setObjectName(QStringLiteral("lblInformazioni"));
    // Plain text keeps a "<" or "&" in the archive's path from being read as markup.
    lblInformazioni->setTextFormat(Qt::PlainText);
    lblInformazioni->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setMinimumWidth(FontSizes::buttonWidth(cmdOK));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    layout->addWidget(lblInformazioni);
    layout->addSpacing(10);
    layout->addLayout(buttons);

    // Captions go in first: Mnemonics::assign picks its letters from them, and CentreWindow then
    // sizes the window to the finished contents.
    setWindowTitle(Texts::get(Text::InformazioniSu));
    cmdOK->setText(Texts::get(Text::Ok));
    lblInformazioni->setText(aboutText());
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    Mnemonics::assign(this);
    CentreWindow(this);
}

QString frmInformazioniSu::aboutText()
{
    // The version with two decimals and the regional decimal separator: 1,23 or 1.23.
    const QString version = QLocale().toString(AppState::VersionNumber / 100.0, 'f', 2);
    // Each empty string gives a blank line once joined. In BitSistema the first arg() fills the
    // lowest-numbered place marker with the word size the program was built for, the second the
    // next one with the system's name.
    const QStringList lines{
        Texts::get(Text::MarvoltSrl),
        Texts::get(Text::IndirizzoVia),
        Texts::get(Text::IndirizzoCitta),
        Texts::get(Text::IndirizzoEmail),
        QString(),
        Texts::get(Text::NomeProgramma) + QStringLiteral(". ") + Texts::get(Text::Versione) + u' ' + version +
            QStringLiteral("  ") +
            Texts::get(Text::BitSistema).arg(QSysInfo::WordSize).arg(QSysInfo::prettyProductName()),
        QString(),
        Texts::get(Text::DatabaseInUso) + u' ' + ArchiveLocation::displayed(AppState::databasePath),
    };
    return lines.join(u'\n');
}
