#pragma once
// What the checks share: their results, the libraries opened one by one, ids as text.
#include <string>
#include <vector>

#include "app/validate/check.h"
#include "app/validate/plugin_call.h"
#include "host/values.h"
#include "standin/objects/class_registry.h"

namespace lumatide_host {

inline CheckResult Passed() { return {}; }
inline CheckResult Failed(std::string detail) { return {Outcome::FAIL, std::move(detail)}; }
inline CheckResult Skipped(std::string why) { return {Outcome::SKIP, std::move(why)}; }

// "(0x0AD22FBE, 0x44F54C8D)", as info prints a class id.
std::string IdText(Class_ID id);

// Opens each library in a registry of its own, so no check sees another's state, and gives it
// to test; the first result that is no PASS, named with its library's path when there are
// several. A library that does not load fails with the loader's line.
template <class Test>
CheckResult EachLibrary(const CheckInput& input, Test test) {
  for (const std::string& path : input.paths) {
    standin::ClassRegistry registry;
    std::string error;
    const standin::ClassRegistry::Library* lib = nullptr;
    {
      PluginCall call("DllMain or an export, while loading");
      lib = registry.OpenLibrary(path, error);
    }
    CheckResult result = lib ? test(*lib) : Failed("did not load: " + error);
    if (result.outcome != Outcome::PASS) {
      if (lib && input.paths.size() > 1) result.detail = path + ": " + result.detail;
      return result;
    }
  }
  return Passed();
}

}  // namespace lumatide_host
