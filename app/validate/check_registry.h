#pragma once
// Every check of the validator, in the order a run takes them, and the look-up by id.
#include <string>
#include <vector>

#include "app/validate/check.h"

namespace lumatide_host {

class CheckRegistry {
 public:
  static const std::vector<Check>& All();
  // The check with this id, or none.
  static const Check* Find(const std::string& id);
};

}  // namespace lumatide_host
