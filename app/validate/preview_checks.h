#pragma once
// The checks of a texture's viewport preview: every size drawn whole, nothing drawn outside.
#include <vector>

#include "app/validate/check.h"

namespace lumatide_host {

std::vector<Check> PreviewChecks();

}  // namespace lumatide_host
