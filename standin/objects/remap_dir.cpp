/*
 * Copies objects by recursion: Map calls an object's Clone and passes the directory along, so
 * Clone can call Map for the objects it refers to. Each result is recorded once it is made.
 * CloneObject runs one such operation and releases the top copy before the directory goes.
 */
#include "standin/objects/remap_dir.h"

#include <algorithm>
#include <new>

namespace standin {

RemapDirectory::~RemapDirectory() { DeleteAllReferences(); }

ReferenceTarget* RemapDirectory::Map(ReferenceTarget* source) {
  if (!source) return nullptr;
  if (auto it = copies.find(source); it != copies.end()) return it->second;
  ReferenceTarget* copy = nullptr;
  try {
    copy = source->Clone(*this);
    if (!copy) return nullptr;
    if (copy != source) {
      // SetReference ignores an index outside held, so the slot must exist before the reference is
      // made.
      held.push_back(nullptr);
      ReplaceReference(NumRefs() - 1, copy, 0);
    }
    copies.emplace(source, copy);
    return copy;
  } catch (const std::bad_alloc&) {
    // A copy the directory could not take is deleted; one it holds goes with it.
    if (copy && copy != source && std::find(held.begin(), held.end(), copy) == held.end()) {
      copy->DeleteMe();
    }
    return nullptr;
  }
}

void RemapDirectory::Keep(ReferenceTarget* copy) {
  auto it = std::find(held.begin(), held.end(), copy);
  if (copy && it != held.end()) ReplaceReference(static_cast<int>(it - held.begin()), nullptr, 0);
}

ReferenceTarget* RemapDirectory::GetReference(int i) {
  return i >= 0 && i < NumRefs() ? held[i] : nullptr;
}

void RemapDirectory::SetReference(int i, ReferenceTarget* target) {
  if (i >= 0 && i < NumRefs()) held[i] = target;
}

ReferenceTarget* CloneObject(ReferenceTarget* target) {
  if (!target) return nullptr;
  RemapDirectory remap;
  ReferenceTarget* copy = remap.Map(target);
  // Clone gave back the object itself, so there is no copy and nothing is held.
  if (copy == target) return nullptr;
  remap.Keep(copy);
  return copy;
}

}  // namespace standin
