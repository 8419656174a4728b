#include "shell/QtTranslations.h"

#include "shell/AppState.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace QtTranslations {

bool follow(qint16 languageBase)
{
    static QTranslator translator;
    QCoreApplication::removeTranslator(&translator);
    QString language;
    switch (languageBase) {
    case AppState::Italian: language = QStringLiteral("it"); break;
    case AppState::Spanish: language = QStringLiteral("es"); break;
    default: return true;
    }
    if (!translator.load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

} // namespace QtTranslations
