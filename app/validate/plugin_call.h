#pragma once
// The plug-in call a check's process is in, kept where the validator can read it once the
// process has crashed, hung or ended: the validator shares a small page with each child, and a
// PluginCall names the call in it while the call runs.
#include <string>

namespace lumatide_host {

class PluginCall {
 public:
  // Entering the plug-in through name ("EvaluateColor"), a text that lives as long as the program.
  explicit PluginCall(const char* name) noexcept;
  // Back from it: the call this one was made in, if any, is named again.
  ~PluginCall();
  PluginCall(const PluginCall&) = delete;
  PluginCall& operator=(const PluginCall&) = delete;

  // The environment variable that gives a check's process the page's descriptor; set, the
  // process is a check's child.
  static constexpr const char* ENVIRONMENT = "LUMATIDE_VALIDATE_CALL_FD";
  // In a check's process: names calls in the page the environment gives. False when it gives
  // none (a run in the validator's own process).
  static bool RecordFromEnvironment();

  // In the validator: a new page for one child, and the descriptor to hand it (inherited
  // across exec); -1 when none can be made.
  static int NewPage(void*& page);
  // The call named in page, "" when none; then the page is released.
  static std::string Read(void* page, int descriptor);

 private:
  const char* outer;
};

}  // namespace lumatide_host
