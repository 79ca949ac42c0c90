#pragma once

#include <QString>
#include <span>

namespace ruvo::cli {

// The options before the command, in one place for --help, the manual page
// and the shell completion, so none of them lists an option the others lack.
struct GlobalOption
{
    const char* names;       // "-q, --quiet"
    const char* valueName;   // "DIR", or "" for a flag
    const char* description;
};

namespace GlobalHelp {

// "ruvo-cli [--home DIR] ... COMMAND [ARGS]"
QString usage();
// What the program does, in one sentence.
QString purpose();
std::span<const GlobalOption> options();

} // namespace GlobalHelp

} // namespace ruvo::cli
