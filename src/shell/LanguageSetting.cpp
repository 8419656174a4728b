/*
 * Keeps the language base in the user's QSettings store: reading lets through nothing but a known
 * base, and writing asks WriteGuard first.
 */
#include "shell/LanguageSetting.h"

#include "shell/AppState.h"
#include "shell/WriteGuard.h"

#include <QSettings>
#include <QString>

namespace {

constexpr auto Organisation = "Assegni";
constexpr auto Application = "Assegni";
constexpr auto Group = "Parametri";
constexpr auto Key = "LinguaCorrente";

} // namespace

namespace LanguageSetting {

std::optional<qint16> read()
{
    QSettings settings(QString::fromLatin1(Organisation), QString::fromLatin1(Application));
    settings.beginGroup(QString::fromLatin1(Group));
    const QVariant value = settings.value(QString::fromLatin1(Key));
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    // Trimmed because write() puts a blank before the digits: " 1000" gives 1000.
    const int base = value.toString().trimmed().toInt(&ok);
    if (!ok || !AppState::isLanguageBase(base))
        return std::nullopt;
    return static_cast<qint16>(base);
}

bool write(qint16 languageBase)
{
    QSettings settings(QString::fromLatin1(Organisation), QString::fromLatin1(Application));
    if (WriteGuard::check(settings.fileName()) != WriteGuard::Verdict::Allowed)
        return false;
    settings.beginGroup(QString::fromLatin1(Group));
    settings.setValue(QString::fromLatin1(Key), QStringLiteral(" %1").arg(languageBase));
    settings.endGroup();
    // setValue() changes only the settings in memory; sync() writes them out now, so that status()
    // can tell whether that worked.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace LanguageSetting
