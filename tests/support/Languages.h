#pragma once

#include "shell/AppState.h"

#include <QTest>

// The rows of a test that runs in each language of the program: one int
// column "language" holding the language base.
inline void addLanguageRows()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Italian") << int(AppState::Italian);
    QTest::newRow("English") << int(AppState::English);
    QTest::newRow("Spanish") << int(AppState::Spanish);
}
