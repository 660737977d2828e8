#pragma once
// The checks of a texture's panel in the material editor: opened and closed, changes from
// outside while it is open, many openings and two panels at once.
#include <vector>

#include "app/validate/check.h"

namespace lumatide_host {

std::vector<Check> PanelChecks();

}  // namespace lumatide_host
