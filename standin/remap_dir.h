#pragma once
// The directory of one copy operation: each object is copied once, through its Clone, and
// asking again gives the same copy, so shared objects stay shared in the copy.
#include <unordered_map>

#include "host/reference.h"

class HOST_API RemapDirectory : public RemapDir {
 public:
  RemapDirectory() = default;
  RemapDirectory(const RemapDirectory&) = delete;
  RemapDirectory& operator=(const RemapDirectory&) = delete;

  // The copy of source; an object whose class cannot be copied is shared, not dropped.
  ReferenceTarget* Map(ReferenceTarget* source) override;
  // Objects copied so far.
  std::size_t Copies() const { return copies.size(); }

 private:
  std::unordered_map<ReferenceTarget*, ReferenceTarget*> copies;
};

// Copies target and everything it refers to, in one copy operation. None when target's
// class cannot be copied.
HOST_API ReferenceTarget* CloneObject(ReferenceTarget* target);
