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

    setWindowTitle(Texts::get(867));
    cmdOK->setText(Texts::get(30));
    lblInformazioni->setText(aboutText());
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    Mnemonics::assign(this);
    CentreWindow(this);
}

QString frmInformazioniSu::aboutText()
{
    // The version with two decimals and the regional decimal separator: 1,23 or 1.23.
    const QString version = QLocale().toString(AppState::VersionNumber / 100.0, 'f', 2);
    const QStringList lines{
        Texts::get(860),
        Texts::get(861),
        Texts::get(862),
        Texts::get(863),
        QString(),
        Texts::get(221) + QStringLiteral(". ") + Texts::get(864) + u' ' + version + QStringLiteral("  ") +
            Texts::get(869).arg(QSysInfo::WordSize).arg(QSysInfo::prettyProductName()),
        QString(),
        Texts::get(865) + u' ' + ArchiveLocation::displayed(AppState::databasePath),
    };
    return lines.join(u'\n');
}
