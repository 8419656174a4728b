/*
 * Offers four languages as radio buttons beside their flags and ends only through OK. The
 * constructor ticks the button for the current language; confirm() turns the ticked button back
 * into a language value, stores it in the application state, hands it to LanguageSetting, and
 * announces it with languageChanged() before closing.
 */
#include "shell/ui/frmSelezionaLingua.h"

#include "shell/AppState.h"
#include "shell/LanguageSetting.h"
#include "shell/Texts.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/Flags.h"
#include "shell/ui/FontSizes.h"
#include "shell/ui/Mnemonics.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QRadioButton *option(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(9.75);
    button->setFont(font);
    return button;
}

QLabel *flag(Flags::Country country, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(Flags::picture(country, QSize(41, 27)));
    return label;
}

} // namespace

// With CustomizeWindowHint only the hints named here apply, so the title bar is asked for without
// a close button.
frmSelezionaLingua::frmSelezionaLingua(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSelezionaLingua"));
    setModal(true);
    optItaliano = option(QStringLiteral("optItaliano"), QStringLiteral("Italiano"), this);
    optInglese = option(QStringLiteral("optInglese"), QStringLiteral("English"), this);
    optFrancese = option(QStringLiteral("optFrancese"), QStringLiteral("Français"), this);
    optSpagnolo = option(QStringLiteral("optSpagnolo"), QStringLiteral("Espagñol"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setMinimumWidth(FontSizes::buttonWidth(cmdOK));

    auto *group = new QButtonGroup(this);
    for (QRadioButton *b : {optItaliano, optInglese, optFrancese, optSpagnolo})
        group->addButton(b);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->addWidget(flag(Flags::Country::Italy, this), 0, 0);
    grid->addWidget(optItaliano, 0, 1);
    grid->addWidget(flag(Flags::Country::UnitedKingdom, this), 1, 0);
    grid->addWidget(optInglese, 1, 1);
    // Column 2 holds no widget: it is the gap between the two pairs of flag and button.
    grid->setColumnMinimumWidth(2, 24);
    grid->addWidget(flag(Flags::Country::France, this), 0, 3);
    grid->addWidget(optFrancese, 0, 4);
    grid->addWidget(flag(Flags::Country::Spain, this), 1, 3);
    grid->addWidget(optSpagnolo, 1, 4);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    setWindowTitle(Texts::get(Text::SelezioneLingua));
    // Any value other than English or Spanish ticks Italian, so one button is always chosen when
    // the window opens.
    switch (AppState::linguaCorrente) {
    case AppState::English: optInglese->setChecked(true); break;
    case AppState::Spanish: optSpagnolo->setChecked(true); break;
    default: optItaliano->setChecked(true); break;
    }
    // French is shown but cannot be picked, which is why confirm() has no case for it.
    optFrancese->setEnabled(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelezionaLingua::confirm);
    Mnemonics::assign(this);
    CentreWindow(this);
}

// Escape and a window manager's close request both end in reject(); doing nothing here keeps the
// dialog open until OK is pressed. accept() does not pass through it.
void frmSelezionaLingua::reject() {}

void frmSelezionaLingua::confirm()
{
    qint16 base = AppState::Italian;
    if (optItaliano->isChecked())
        base = AppState::Italian;
    else if (optInglese->isChecked())
        base = AppState::English;
    else if (optSpagnolo->isChecked())
        base = AppState::Spanish;
    // The state is set before the signal, so a directly connected slot that fetches its captions
    // again already finds the new language.
    AppState::linguaCorrente = base;
    LanguageSetting::write(base);
    Q_EMIT languageChanged();
    accept();
}
