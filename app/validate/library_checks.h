#pragma once
// The checks of the library itself: its loading, its exports, what they answer, its unloading.
#include <cstddef>
#include <vector>

#include "app/validate/check.h"

namespace lumatide_host {

constexpr std::size_t MAX_DESCRIPTION = 1024;  // bytes of a library's description
constexpr int MAX_CLASSES = 1024;              // classes of one library

std::vector<Check> LibraryChecks();

}  // namespace lumatide_host
