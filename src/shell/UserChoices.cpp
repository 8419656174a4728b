/*
 * Keeps each choice as text in one settings group, the flags as "1" or "0". Reading goes through
 * storedText(), and a missing or unusable value comes back as an empty optional, so that a caller
 * can tell "never chosen" from "off".
 */
#include "shell/UserChoices.h"

#include <QSettings>

namespace {

QString key(const char *name)
{
    return QStringLiteral("Parametri/") + QString::fromLatin1(name);
}

void store(const char *name, const QString &value)
{
    QSettings settings(QStringLiteral("Assegni"), QStringLiteral("Assegni"));
    settings.setValue(key(name), value);
}

// Text as it was stored; a list or a group under the key is not text.
std::optional<QString> storedText(const char *name)
{
    const QVariant value = QSettings(QStringLiteral("Assegni"), QStringLiteral("Assegni")).value(key(name));
    // A missing key gives an invalid QVariant, whose type is not QString either, so it ends here
    // too.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<bool> storedFlag(const char *name)
{
    const std::optional<QString> text = storedText(name);
    if (!text)
        return std::nullopt;
    const QString flag = text->trimmed();
    // Blanks around the digit are accepted; any other text, even "true", counts as no choice
    // rather than as false.
    if (flag == u'1')
        return true;
    if (flag == u'0')
        return false;
    return std::nullopt;
}

} // namespace

namespace UserChoices {

std::optional<QString> lastLayout()
{
    std::optional<QString> description = storedText("UltimoModello");
    // A blank description counts as none; any other is returned untrimmed, as stored.
    if (description && description->trimmed().isEmpty())
        return std::nullopt;
    return description;
}

void setLastLayout(const QString &description)
{
    store("UltimoModello", description);
}

std::optional<bool> printDate()
{
    return storedFlag("StampaData");
}

void setPrintDate(bool on)
{
    store("StampaData", on ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<bool> noHeaderOnFirstSheet()
{
    return storedFlag("Pretestata");
}

void setNoHeaderOnFirstSheet(bool on)
{
    store("Pretestata", on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace UserChoices
