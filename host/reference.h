#pragma once
// The host's reference and animation framework.
//
// A ReferenceMaker refers to targets through numbered slots. Slots change only through
// ReplaceReference and DeleteReference, which store the new value through the maker's own
// SetReference and keep each target's list of dependents. A target that loses its last
// dependent through a replacement with deleteOld set is deleted. Change messages travel
// from a target to its dependents, and on to theirs when propagation is asked.
#include <cstdint>
#include <vector>

#include "host/host_api.h"
#include "host/iosave.h"
#include "host/values.h"

class ReferenceTarget;
class ISave;
class ILoad;

using RefMessage = std::uint32_t;
// Pointer-sized, since the parameter queries pass a record's address through it.
using PartID = std::uintptr_t;

enum RefResult : int {
  REF_FAIL = 0,
  REF_SUCCEED = 1,
  REF_DONTCARE = 2,
  REF_STOP = 3,  // handled: the message goes no further
};

constexpr RefMessage REFMSG_CHANGE = 80;
constexpr RefMessage REFMSG_GET_PARAM_NAME = 251;
constexpr RefMessage REFMSG_GET_PARAM_DIM = 252;
constexpr RefMessage REFMSG_DISCARD_DISPLAY = 267;

constexpr PartID PART_ALL = 0x9FF;
constexpr SClass_ID NOTIFY_ALL_CLASSES = 0xFFFFFFF0;

// Everything the host animates or lists.
class HOST_API Animatable {
 public:
  Animatable();
  Animatable(const Animatable&) = delete;
  Animatable& operator=(const Animatable&) = delete;

  virtual void GetTypeName(CStr& s);
  virtual Class_ID ClassID();
  virtual SClass_ID SuperClassCode();
  virtual ~Animatable();
  // Destroys the object and frees its memory.
  virtual void DeleteThis();
  virtual int SubAnimCount();
  virtual Animatable* SubAnimAt(int i);
  virtual CStr SubAnimName(int i);
  virtual int SubAnimToRef(int i);

  // Objects alive in this process, so tests and the host can see leaks.
  static long LiveCount();
};

class HOST_API ReferenceMaker : public Animatable {
 public:
  // Writes and reads the object's own chunks.
  virtual IOResult Save(ISave* isave);
  virtual IOResult Load(ILoad* iload);
  virtual int NumRefs();
  virtual ReferenceTarget* GetReference(int i);
  // Called only by the framework, while it installs, replaces or deletes a reference.
  virtual void SetReference(int i, ReferenceTarget* target);
  virtual RefResult OnReferenceMessage(Interval changeInterval, ReferenceTarget* sender,
                                       PartID& partId, RefMessage message);

  // Installs target in slot i. Refused (REF_FAIL) when target would come to refer back to
  // this maker, directly or through its own references.
  RefResult ReplaceReference(int i, ReferenceTarget* target, int deleteOld = 1);
  RefResult DeleteReference(int i);
  // Drops every reference this maker holds.
  void DeleteAllReferences();
  // Whether this maker refers to target, directly or through the targets it refers to.
  bool RefersTo(const ReferenceTarget* target);
  // The host's way to delete an object: its dependents forget it, its own references are
  // dropped, then DeleteThis runs. Targets left without dependents go the same way, each
  // before the outermost DeleteMe returns, however deep the graph.
  void DeleteMe();

 protected:
  ReferenceMaker() = default;
  // Leaves the dependents lists of whatever this maker still refers to.
  ~ReferenceMaker() override;

 private:
  friend class ReferenceTarget;
  void DeleteNow();
  std::vector<ReferenceTarget*> referred;  // one entry per referring slot, in any order
  ReferenceMaker* nextToDelete = nullptr;  // the next of the objects a DeleteMe has let go
};

// What the host's copy operation uses: each object is copied once per copy operation, and
// asking again gives the same copy.
class HOST_API RemapDir {
 public:
  // The object to refer to in source's place; none when its copy cannot be made.
  virtual ReferenceTarget* Map(ReferenceTarget* source) = 0;

 protected:
  ~RemapDir() = default;
};

class HOST_API ReferenceTarget : public ReferenceMaker {
 public:
  // A copy for remap's copy operation, or none when it cannot be made. Without an override
  // the object cannot be copied, and a copy shares it: the result is the object itself.
  virtual ReferenceTarget* Clone(RemapDir& remap);

  // Sends message to every dependent, with this target as the sender when sender is none.
  // With propagate set, each dependent that is itself a target and did not stop the message
  // passes it on to its own dependents.
  RefResult NotifyDependents(Interval changeInterval, PartID partId, RefMessage message,
                             SClass_ID classFilter = NOTIFY_ALL_CLASSES, int propagate = 1,
                             ReferenceTarget* sender = nullptr);

  const std::vector<ReferenceMaker*>& Dependents() const { return dependents; }

 protected:
  ReferenceTarget() = default;
  // Leaves the referred lists of the makers that still refer to this target.
  ~ReferenceTarget() override;

 private:
  friend class ReferenceMaker;
  std::vector<ReferenceMaker*> dependents;  // one entry per referring slot
};
