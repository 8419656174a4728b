#pragma once

#include "shell/AppState.h"
#include "support/TempArchive.h"

#include <QLocale>
#include <memory>

// The archive an import test runs in, in Italian: one empty list, "Importato",
// whose key goes to `list`.
inline std::unique_ptr<TempArchive> openImportArchive(qint32 &list)
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    AppState::linguaCorrente = AppState::Italian;
    auto archive = std::make_unique<TempArchive>();
    list = archive->addList(QStringLiteral("Importato"));
    return archive;
}
