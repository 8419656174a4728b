#pragma once

#include <QString>

// The message titles as the Italian text table gives them (the tests run in
// Italian unless they choose another language).
inline const QString TitleMain = QStringLiteral("Marvolt - Stampa assegni"); // MsgTitle::Main
inline const QString TitleProgram = QStringLiteral("Stampa assegni");        // MsgTitle::Program
