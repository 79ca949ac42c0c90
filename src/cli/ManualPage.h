#pragma once

#include "CliCommand.h"

#include <memory>
#include <span>

namespace ruvo::cli {

// The manual page ruvo-cli(1) in roff, written from the same command objects
// and global options as --help, so the two cannot drift apart. Each command
// is a subsection headed by its name.
QString manualPage(std::span<const std::unique_ptr<CliCommand>> commands, const QString& version);

} // namespace ruvo::cli
