/*
 * Remembers each object's Clone result and hands itself to Clone for nested references. An object
 * that yields no clone maps to itself, which CloneObject reports as null.
 */
#include "standin/remap_dir.h"

ReferenceTarget* RemapDirectory::Map(ReferenceTarget* source) {
  if (!source) return nullptr;
  if (auto it = copies.find(source); it != copies.end()) return it->second;
  ReferenceTarget* copy = source->Clone(*this);
  if (!copy) copy = source;
  copies.emplace(source, copy);
  return copy;
}

ReferenceTarget* CloneObject(ReferenceTarget* target) {
  if (!target) return nullptr;
  RemapDirectory remap;
  ReferenceTarget* copy = remap.Map(target);
  return copy == target ? nullptr : copy;
}
