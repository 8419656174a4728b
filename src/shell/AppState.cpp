/*
 * Gives the shared state its storage and starting values: Italian, empty paths, connected.
 */
#include "shell/AppState.h"

qint16 AppState::linguaCorrente = AppState::Italian;
QString AppState::databasePath;
QString AppState::startDirectory;
bool AppState::archiveConnected = true;
