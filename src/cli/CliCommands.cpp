/*
 * Ties each command's name to its usage text and the function that runs it. usageText() walks this
 * table, so a new entry shows up there too, at its place in the order.
 */
#include "cli/CliCommands.h"

namespace Cli {

const QList<Command> &commands()
{
    static const QList<Command> table{
        // clang-format off
        {"create", createUsage, runCreate},
        {"words", wordsUsage, runWords},
        {"print", printUsage, runPrint},
        {"mask", maskUsage, runMask},
        {"report", reportUsage, runReport},
        {"list", listUsage, runList},
        {"check", checkUsage, runCheck},
        {"import", importUsage, runImport},
        {"export", exportUsage, runExport},
        {"find", findUsage, runFind},
        {"register", registerUsage, runRegister},
        // clang-format on
    };
    return table;
}

} // namespace Cli
