/*
 * Builds the frame that the list description dialogs fill in. The constructor creates the box, the
 * buttons and an empty heading layout above them; a derived dialog adds its labels there and then
 * calls finish, which needs the complete contents for captions, tab order and centring.
 */
#include "lists/ui/ListDescriptionDialog.h"

#include "lists/ui/DescriptionBox.h"
#include "shell/Texts.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/ConfirmRow.h"
#include "shell/ui/Mnemonics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ListDescriptionDialog::ListDescriptionDialog(const char *objectName, const char *boxName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setModal(true);
    box_ = new DescriptionBox(this);
    box_->setObjectName(QString::fromLatin1(boxName));
    buttons_ = new ConfirmRow(this);
    cmdConferma_ = buttons_->conferma();
    cmdConferma_->setDefault(true);
    cmdAnnulla_ = buttons_->annulla();
    heading_ = new QVBoxLayout;

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(heading_);
    layout->addWidget(box_);
    layout->addSpacing(8);
    layout->addLayout(buttons_);

    // The lambda makes a virtual call at the click, so the derived dialog's confirm runs.
    connect(cmdConferma_, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cmdAnnulla_, &QPushButton::clicked, this, &QDialog::reject);
}

// The label is not placed here: the caller adds it to heading(). A 10 point font becomes 12 point
// bold.
QLabel *ListDescriptionDialog::headingLabel(const QString &text, const char *name)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    label->setFont(bold);
    return label;
}

void ListDescriptionDialog::finish()
{
    buttons_->localise();
    setTabOrder(box_, cmdConferma_);
    setTabOrder(cmdConferma_, cmdAnnulla_);
    box_->setFocus();
    Mnemonics::assign(this);
    CentreWindow(this);
}
