#pragma once
// The directory of one copy operation: each object is copied once, through its Clone, and
// asking again gives the same copy, so shared objects stay shared in the copy.
//
// The directory holds a reference to every copy it makes until it goes, so a copy that
// nothing else came to refer to (a copy operation that failed half way) goes with it.
#include <unordered_map>
#include <vector>

#include "host/reference.h"

namespace standin {

class HOST_API RemapDirectory : public RemapDir, public ReferenceMaker {
 public:
  RemapDirectory() = default;
  RemapDirectory(const RemapDirectory&) = delete;
  RemapDirectory& operator=(const RemapDirectory&) = delete;
  ~RemapDirectory() override;

  // The copy of source; an object whose class cannot be copied is shared, not dropped. None
  // when the copy cannot be made.
  ReferenceTarget* Map(ReferenceTarget* source) override;
  // Objects copied so far.
  std::size_t Copies() const { return copies.size(); }
  // Lets go of copy without deleting it: it outlives the directory.
  void Keep(ReferenceTarget* copy);

  int NumRefs() override { return static_cast<int>(held.size()); }
  ReferenceTarget* GetReference(int i) override;
  void SetReference(int i, ReferenceTarget* target) override;

 private:
  std::unordered_map<ReferenceTarget*, ReferenceTarget*> copies;
  std::vector<ReferenceTarget*> held;  // one slot per copy made
};

// Copies target and everything it refers to, in one copy operation. None when target's
// class cannot be copied or the copy cannot be made; nothing of a failed copy is left.
HOST_API ReferenceTarget* CloneObject(ReferenceTarget* target);

}  // namespace standin
