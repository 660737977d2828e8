/*
 * Holds each probe map through a reference of its own, one index for each probe.
 */
#include "app/validate/probe_map.h"

namespace lumatide_host {

ProbeMap* ProbeMaps::Make(Color color) {
  auto* probe = new ProbeMap(color);
  // The empty place comes first, because SetReference ignores an index past the end.
  held.push_back(nullptr);
  ReplaceReference(static_cast<int>(held.size()) - 1, probe, 1);
  return probe;
}

ReferenceTarget* ProbeMaps::GetReference(int i) {
  return i >= 0 && static_cast<std::size_t>(i) < held.size() ? held[static_cast<std::size_t>(i)] : nullptr;
}

void ProbeMaps::SetReference(int i, ReferenceTarget* target) {
  if (i >= 0 && static_cast<std::size_t>(i) < held.size()) held[static_cast<std::size_t>(i)] = target;
}

}  // namespace lumatide_host
