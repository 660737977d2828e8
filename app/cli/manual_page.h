#pragma once
// The manual page lumatide-host.1, written from the command line's own definitions: the same
// purposes, usage, options, defaults and examples that --help shows.
#include <string>

namespace lumatide_host {

class CommandLine;

// The page in the man(7) macros.
std::string ManualPage(const CommandLine& cli);

}  // namespace lumatide_host
