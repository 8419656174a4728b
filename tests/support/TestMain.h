#pragma once

#include "support/TestServer.h"

#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// A test executable's main: offscreen windows, a per-user settings store in a
// temporary folder, and Italian regional settings unless a test sets others;
// in a run against the tests' server, libpq finds its password file.
#define ASSEGNI_TEST_MAIN(TestClass)                                                                                   \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        TestServer::prepareProcess();                                                                                  \
        QTemporaryDir settingsHome;                                                                                    \
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());                        \
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome.path());                           \
        QApplication app(argc, argv);                                                                                  \
        QApplication::setOrganizationName(QStringLiteral("Assegni"));                                                  \
        QApplication::setApplicationName(QStringLiteral("Assegni"));                                                   \
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));                                                \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
