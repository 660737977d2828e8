#pragma once
// The checks of a texture's evaluation: finite, repeatable, leaving the context alone, safe at
// extreme coordinates, constant over its validity, the same from many threads.
#include <vector>

#include "app/validate/check.h"

namespace lumatide_host {

std::vector<Check> EvaluationChecks();

}  // namespace lumatide_host
