#pragma once
// The checks of a texture's parameters: what they are, how they take values, keys and times,
// values out of range, and edits while other threads evaluate.
#include <vector>

#include "app/validate/check.h"

namespace lumatide_host {

std::vector<Check> ParameterChecks();

}  // namespace lumatide_host
