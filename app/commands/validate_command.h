#pragma once
// lumatide-host validate: checks that texture plug-in libraries behave as this host expects.
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "app/validate/check_run.h"

namespace lumatide_host {

class ValidateCommand : public Command {
 public:
  const CommandHelp& Help() const override;
  void Define(CLI::App& app) override;
  std::string Check() const override;
  int Run() override;

 private:
  std::vector<std::string> paths;
  bool list = false;
  bool json = false;
  bool werror = false;
  std::string junit;
  CheckSelection selection;
  int seed = -1;  // none given
  int timeoutFactor = 1;
  std::vector<std::string> skips;  // "ID=REASON"
};

}  // namespace lumatide_host
