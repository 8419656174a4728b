/*
 * Builds a modal form with one text box and turns what is typed there into a checked description
 * with the keys of the layouts that already have it. The confirm button calls the virtual
 * confirm(), whose override is expected to fetch the input through typedDescription() and to close
 * the dialog itself, since nothing here accepts it. Cancelling goes straight to reject().
 */
#include "layouts/ui/LayoutDescriptionDialog.h"

#include "archive/ArchiveConnection.h"
#include "layouts/LayoutLookup.h"
#include "shell/AppState.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/CharacterLimit.h"
#include "shell/ui/ConfirmRow.h"
#include "shell/ui/FontSizes.h"
#include "shell/ui/Mnemonics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LayoutDescriptionDialog::LayoutDescriptionDialog(const QString &objectName, const QString &labelName,
                                                 const QString &title, const QString &labelText, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setModal(true);
    setWindowTitle(title);
    descriptionLabel_ = new QLabel(labelText, this);
    descriptionLabel_->setObjectName(labelName);
    txtDescri = new QLineEdit(this);
    txtDescri->setObjectName(QStringLiteral("txtDescri"));
    // The archive keeps at most 100 characters of a description.
    limitToCharacters(txtDescri, 100);
    txtDescri->setMinimumWidth(FontSizes::textWidth(txtDescri, 45));
    descriptionLabel_->setBuddy(txtDescri);
    auto *buttons = new ConfirmRow(this);
    cmdConferma = buttons->conferma();
    cmdAnnulla = buttons->annulla();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(descriptionLabel_);
    layout->addWidget(txtDescri);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // Called through a lambda at click time, when the derived object is complete, so the override
    // of the pure virtual confirm() runs.
    connect(cmdConferma, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    Mnemonics::assign(this);
    CentreWindow(this);
}

void LayoutDescriptionDialog::setDescription(const QString &description)
{
    txtDescri->setText(description);
}

void LayoutDescriptionDialog::focusDescription()
{
    txtDescri->setFocus();
}

std::optional<LayoutDescriptionDialog::TypedDescription> LayoutDescriptionDialog::typedDescription()
{
    // Trimmed before the test, so a text of spaces alone counts as empty.
    const QString description = txtDescri->text().trimmed();
    if (description.isEmpty()) {
        showMessage(Texts::get(Text::InserireDescrizione), MsgTitle::Program, MsgIcon::Exclamation);
        txtDescri->setFocus();
        return std::nullopt;
    }
    // An empty list is a success and means that the description is free; only a missing list ends
    // the attempt.
    std::optional<QList<qint32>> keys = findLayoutKeys(description);
    if (!keys)
        return std::nullopt;
    return TypedDescription{description, std::move(*keys)};
}
