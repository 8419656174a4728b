#include "shell/QtTranslations.h"

#include "shell/AppState.h"
#include "shell/Texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// The texts of Qt's printer dialog that its Italian and Spanish catalogues
// leave in English ("Pages" beside "Pagine da"), from the program's own table.
class PrintDialogGaps : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        struct Gap {
            const char *context;
            const char *source;
            Text text;
        };
        static const Gap gaps[] = {
            {"QPrintSettingsOutput", "Pages", Text::Pagine},
            {"QPrintSettingsOutput", "Double Sided Printing", Text::StampaFronteRetro},
            {"QPrintSettingsOutput", "Off", Text::No},
            {"QPrintSettingsOutput", "Long side binding", Text::RilegaturaLatoLungo},
            {"QPrintSettingsOutput", "Short side binding", Text::RilegaturaLatoCorto},
            {"QPrintPropertiesWidget", "Advanced", Text::Avanzate},
        };
        if (!context || !sourceText)
            return {};
        for (const Gap &g : gaps) // a handful
            if (qstrcmp(context, g.context) == 0 && qstrcmp(sourceText, g.source) == 0)
                return Texts::get(g.text);
        return {};
    }
    bool isEmpty() const override { return false; }
};

// A translator of the application (made once, so that it goes with the
// application), taken out of use until it is installed again.
template <typename T> T *uninstalled(const QString &name)
{
    auto *translator = QCoreApplication::instance()->findChild<T *>(name, Qt::FindDirectChildrenOnly);
    if (!translator) {
        translator = new T(QCoreApplication::instance());
        translator->setObjectName(name);
    }
    QCoreApplication::removeTranslator(translator);
    return translator;
}

} // namespace

namespace QtTranslations {

bool follow(qint16 languageBase)
{
    auto *translator = uninstalled<QTranslator>(QStringLiteral("assegniQtTranslations"));
    auto *gaps = uninstalled<PrintDialogGaps>(QStringLiteral("assegniPrintDialogGaps"));
    QString language;
    switch (languageBase) {
    case AppState::Italian: language = QStringLiteral("it"); break;
    case AppState::Spanish: language = QStringLiteral("es"); break;
    default: return true;
    }
    if (!translator->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(gaps);
    return QCoreApplication::installTranslator(translator);
}

} // namespace QtTranslations
