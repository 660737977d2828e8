#pragma once
// The checks of a texture's saving and loading, through the host's chunk streams: round trips,
// well-formed chunks, empty, cut and unknown input, seeded garbage, stable bytes.
#include <cstddef>
#include <vector>

#include "app/validate/check.h"

namespace lumatide_host {

constexpr std::size_t GARBAGE_STREAM_SIZE = 1 << 20;  // bytes of each garbage stream

std::vector<Check> PersistenceChecks();

}  // namespace lumatide_host
