#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Small file helpers of the tests.
QByteArray contentOf(const QString &path);                    // empty when it cannot be read
void writeFile(const QString &path, const QByteArray &bytes); // fails the test when it cannot
QStringList namesIn(const QString &folder);                   // every entry, hidden ones too, sorted by name
