/*
 * Declares the commands as pairs, one function for the usage lines and one that runs the command.
 * Their signatures must match the function pointers in Command, because commands() stores them in
 * its table. A new pair has to be entered there too before usageText() includes it.
 */
#pragma once

#include "cli/CliCommon.h"

// The commands of assegni-cli, one file each (Cmd*.cpp).
namespace Cli {

QString createUsage();
int runCreate(const QStringList &args, CliPrompt &cli);

QString wordsUsage();
int runWords(const QStringList &args, CliPrompt &cli);

QString printUsage();
int runPrint(const QStringList &args, CliPrompt &cli);

QString maskUsage();
int runMask(const QStringList &args, CliPrompt &cli);

QString importUsage();
int runImport(const QStringList &args, CliPrompt &cli);

QString exportUsage();
int runExport(const QStringList &args, CliPrompt &cli);

QString findUsage();
int runFind(const QStringList &args, CliPrompt &cli);

QString listUsage();
int runList(const QStringList &args, CliPrompt &cli);

QString checkUsage();
int runCheck(const QStringList &args, CliPrompt &cli);

QString reportUsage();
int runReport(const QStringList &args, CliPrompt &cli);

QString registerUsage();
int runRegister(const QStringList &args, CliPrompt &cli);

} // namespace Cli
