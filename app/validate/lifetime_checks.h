#pragma once
// The checks of a texture's lifetime: made and deleted many times, many alive at once, and the
// memory they leave behind.
#include <cstddef>
#include <vector>

#include "app/validate/check.h"

namespace lumatide_host {

// Heap growth allowed over a thousand textures made, used and deleted: the allocator's own
// bookkeeping, not a texture's.
constexpr std::size_t MAX_LIFETIME_GROWTH = 64 * 1024;

std::vector<Check> LifetimeChecks();

}  // namespace lumatide_host
