/*
 * Supplies the usage line, the purpose sentence and the table of options before the command. The
 * table is a function-local static, so the returned span stays valid for the whole program.
 */
#include "GlobalHelp.h"

namespace ruvo::cli::GlobalHelp {

QString usage()
{
    return QStringLiteral("ruvo-cli [--home DIR] [--customer NAME] [--quiet] COMMAND [ARGS]");
}

QString purpose()
{
    return QStringLiteral("Runs the jobs of the RUVO editor without a window.");
}

std::span<const GlobalOption> options()
{
    // names joins short and long forms with ", ", which the manual page splits again. valueName is
    // empty for flags.
    static const GlobalOption all[] = {
        {"--home", "DIR", "the installation's home folder (else RUVO_HOME, else ~/.local/share/ruvo)"},
        {"--customer", "NAME", "a customer folder below the data folder for the master and sales data"},
        {"-q, --quiet", "", "print only errors and the data asked for"},
        {"-h, --help", "", "this help; COMMAND --help shows a command's options"},
        {"-v, --version", "", "the program's version"},
    };
    return all;
}

} // namespace ruvo::cli::GlobalHelp
