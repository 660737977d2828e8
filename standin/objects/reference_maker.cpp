#include <algorithm>
#include <cstddef>
#include <memory_resource>
#include <unordered_set>
#include <vector>

#include "host/reference.h"
#include "standin/base/make_room.h"

using namespace standin;

namespace {
template <typename T>
void EraseOne(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
}  // namespace

ReferenceMaker::~ReferenceMaker() {
  for (ReferenceTarget* target : referred) EraseOne(target->dependents, this);
}

IOResult ReferenceMaker::Save(ISave*) { return IO_OK; }
IOResult ReferenceMaker::Load(ILoad*) { return IO_OK; }
int ReferenceMaker::NumRefs() { return 0; }
ReferenceTarget* ReferenceMaker::GetReference(int) { return nullptr; }
void ReferenceMaker::SetReference(int, ReferenceTarget*) {}
RefResult ReferenceMaker::OnReferenceMessage(Interval, ReferenceTarget*, PartID&, RefMessage) {
  return REF_SUCCEED;
}

bool ReferenceMaker::RefersTo(const ReferenceTarget* target) {
  // Asked of every new reference, and mostly of a few objects: the walk's lists stay on the
  // stack until they outgrow it.
  std::byte room[2048];
  std::pmr::monotonic_buffer_resource pool(room, sizeof room);
  std::pmr::unordered_set<ReferenceMaker*> visited(&pool);
  std::pmr::vector<ReferenceMaker*> pending({this}, &pool);
  while (!pending.empty()) {
    ReferenceMaker* maker = pending.back();
    pending.pop_back();
    if (!visited.insert(maker).second) continue;
    for (int i = 0; i < maker->NumRefs(); ++i) {
      ReferenceTarget* ref = maker->GetReference(i);
      if (!ref) continue;
      if (ref == target) return true;
      pending.push_back(ref);
    }
  }
  return false;
}

RefResult ReferenceMaker::ReplaceReference(int i, ReferenceTarget* target, int deleteOld) {
  if (i < 0 || i >= NumRefs()) return REF_FAIL;
  ReferenceTarget* old = GetReference(i);
  if (old == target) return REF_SUCCEED;
  if (target) {
    // A reference back to ourselves would make evaluation recurse without end.
    auto* self = dynamic_cast<ReferenceTarget*>(this);
    if (self && (target == self || target->RefersTo(self))) return REF_FAIL;
    // Running out of memory leaves the slot and both lists as they were.
    MakeRoomForOne(target->dependents);
    MakeRoomForOne(referred);
    target->dependents.push_back(this);
    referred.push_back(target);
  }
  SetReference(i, target);
  if (old) {
    EraseOne(old->dependents, this);
    EraseOne(referred, old);
    if (deleteOld && old->dependents.empty()) old->DeleteMe();
  }
  return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteReference(int i) { return ReplaceReference(i, nullptr, 1); }

void ReferenceMaker::DeleteAllReferences() {
  for (int i = 0; i < NumRefs(); ++i) DeleteReference(i);
}

// Deleting an object drops its references, which deletes each target left without
// dependents, and so on down the graph. Done by recursion, a deep chain of sub-maps would
// exhaust the stack; instead the outermost DeleteMe on a thread deletes, in turn, every
// object that the deletions under it let go. They wait linked through themselves, so a
// release allocates nothing and cannot run out of memory.
void ReferenceMaker::DeleteMe() {
  thread_local bool deleting = false;
  thread_local ReferenceMaker* pending = nullptr;
  nextToDelete = pending;
  pending = this;
  if (deleting) return;
  deleting = true;
  while (pending) {
    ReferenceMaker* next = pending;
    pending = next->nextToDelete;
    next->DeleteNow();
  }
  deleting = false;
}

void ReferenceMaker::DeleteNow() {
  if (auto* self = dynamic_cast<ReferenceTarget*>(this)) {
    while (!self->dependents.empty()) {
      ReferenceMaker* maker = self->dependents.front();
      bool dropped = false;
      for (int i = 0; i < maker->NumRefs(); ++i) {
        if (maker->GetReference(i) == self) {
          maker->ReplaceReference(i, nullptr, 0);
          dropped = true;
        }
      }
      // A maker that holds us outside its slots still lets go of us.
      if (!dropped) {
        EraseOne(self->dependents, maker);
        EraseOne(maker->referred, self);
      }
    }
  }
  DeleteAllReferences();
  DeleteThis();
}
