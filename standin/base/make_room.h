#pragma once
// Room for one more element, made before anything else changes, so that the push_back that
// follows cannot fail: an operation that runs out of memory then fails before it has begun.
#include <vector>

namespace standin {

template <typename T>
void MakeRoomForOne(std::vector<T>& v) {
  if (v.size() == v.capacity()) v.reserve(v.empty() ? 4 : 2 * v.size());
}

}  // namespace standin
