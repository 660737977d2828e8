#pragma once
// The checks of a texture's sub-map slots and of its copies.
#include <vector>

#include "app/validate/check.h"

namespace lumatide_host {

constexpr int MAX_SUBMAPS = 64;  // sub-map slots of one texture

std::vector<Check> ReferenceChecks();

}  // namespace lumatide_host
