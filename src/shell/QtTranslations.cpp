#include "shell/QtTranslations.h"

#include "shell/AppState.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace QtTranslations {

bool follow(qint16 languageBase)
{
    // One translator, owned by the application so that it goes with it.
    const QString name = QStringLiteral("assegniQtTranslations");
    auto *translator = QCoreApplication::instance()->findChild<QTranslator *>(name, Qt::FindDirectChildrenOnly);
    if (!translator) {
        translator = new QTranslator(QCoreApplication::instance());
        translator->setObjectName(name);
    }
    QCoreApplication::removeTranslator(translator);
    QString language;
    switch (languageBase) {
    case AppState::Italian: language = QStringLiteral("it"); break;
    case AppState::Spanish: language = QStringLiteral("es"); break;
    default: return true;
    }
    if (!translator->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(translator);
}

} // namespace QtTranslations
