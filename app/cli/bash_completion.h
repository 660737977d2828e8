#pragma once
// The bash completion of lumatide-host, written from the command line's own definitions:
// the commands, each command's options, file names where an option or argument takes a file
// (scene files where it takes a scene), and the words of an option that takes one of a few.
#include <string>

namespace lumatide_host {

class CommandLine;

// A script for bash-completion that defines _lumatide_host and binds it to lumatide-host.
std::string BashCompletion(CommandLine& cli);

}  // namespace lumatide_host
