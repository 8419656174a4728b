#pragma once

#include "cli/CliPrompt.h"
#include "lists/ListRecords.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// What every command of assegni-cli shares: the exit codes, the usage text,
// the option parser and the language names.
namespace Cli {

enum ExitCode { Done = 0, Stopped = 1, BadUsage = 2 };

// The usage text of every command; printed by --help and on bad usage.
QString usageText();
// Writes the usage text to standard error and gives BadUsage.
int usage();

// "it", "en", "es" to the language base; empty optional for anything else.
std::optional<qint16> languageNamed(const QString &name);

// "--name value" options and "--flag" flags, each at most once; empty
// optional on anything else or when a required option is missing. A "lang"
// option must name a language.
using Options = QHash<QString, QString>;
std::optional<Options> parseOptions(const QStringList &args, const QStringList &required, const QStringList &optional,
                                    const QStringList &flags);

// The language the options name with --lang, else the one in force stays.
void applyLanguage(const Options &options);

// Writes a line to standard output.
void writeOutput(const QString &text);

// The list code as the main window takes it: a whole number, else text 13.
std::optional<qint32> listCode(const QString &text);

// A text as one field of a tab-separated line: each control character (a tab,
// a line break) a blank, so that the line stays one record.
QString recordField(QString text);

// A check as one tab-separated line: order number, date, city, payee, amount,
// cause, signature, in the regional forms of the compilation window.
QString checkLine(const EntryRecord &entry);

// One command: its name, its usage lines and what runs it with the arguments
// after the name.
struct Command {
    const char *name;
    QString (*usageLines)();
    int (*run)(const QStringList &args, CliPrompt &cli);
};

// The commands, in the order the usage text lists them.
const QList<Command> &commands();

} // namespace Cli

namespace Cli {

// The archive as the main window opens it: a file the engine can read,
// holding the three tables. Sets the archive in use; false after the
// window's message.
bool useArchive(const QString &path);

// The key of the layout with this description, as the layout selector finds
// it; 0 for an empty description, which the run itself refuses. Empty
// optional after the message.
std::optional<qint32> layoutKey(const QString &description);

} // namespace Cli
