#pragma once
// lumatide-host's command line: the one list of its commands, platform by platform.
#include "app/cli/command_line.h"

namespace lumatide_host {

class AllCommands : public CommandLine {
 public:
  AllCommands();
};

}  // namespace lumatide_host
