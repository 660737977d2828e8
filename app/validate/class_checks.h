#pragma once
// The checks of each class descriptor a library offers, and of the objects it creates.
#include <vector>

#include "app/validate/check.h"

namespace lumatide_host {

std::vector<Check> ClassChecks();

}  // namespace lumatide_host
