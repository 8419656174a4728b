#include "cli/CliCommands.h"

namespace Cli {

const QList<Command> &commands()
{
    static const QList<Command> table{
        {"create", createUsage, runCreate}, {"words", wordsUsage, runWords},    {"print", printUsage, runPrint},
        {"mask", maskUsage, runMask},       {"report", reportUsage, runReport}, {"list", listUsage, runList},
    };
    return table;
}

} // namespace Cli
