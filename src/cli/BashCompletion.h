#pragma once

#include "CliCommand.h"

#include <memory>
#include <span>

namespace ruvo::cli {

// The bash completion of ruvo-cli, written from the command objects: the
// commands, each command's options and the words its first argument takes,
// the choices an option names ("rs232|ip"), the transfer actions, the tables
// --tables takes, and files or folders where a command expects them.
QString bashCompletion(std::span<const std::unique_ptr<CliCommand>> commands);

} // namespace ruvo::cli
