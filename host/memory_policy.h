#pragma once
// Running out of memory: the one rule for the host and its plug-ins, and the one way a
// plug-in operation keeps it.
//
// Host calls (the functions and operations declared in host/)
// - A host call that allocates may throw std::bad_alloc when memory runs out, and nothing
//   else. It then leaves what it worked on valid and nothing it allocated behind: a
//   reference it was installing is not installed (ReplaceReference leaves the slot and both
//   objects as they were, so an object just made for the slot is still the caller's), an
//   object it was making does not exist.
// - Some calls report running out of memory by their result instead, and never throw:
//   BitmapManager::Create and DisplayHandleMaker::MakeHandle give none, RemapDir::Map gives
//   none, and the window-system calls of winapi.h fail as the window system's calls do
//   (FALSE, 0 or none).
// - Calls that allocate nothing never throw: identity, count and value queries, reading a
//   reference, evaluation and UpdateCache, and every release (DeleteThis, DeleteMe,
//   DeleteReference, DeletePanel, DisplayHandle::Delete, ReleaseISpinner,
//   ReleaseIColorSwatch).
//
// Plug-in operations the host calls (the library's exports and entry function, its class
// descriptor, the texture's and the panel's virtual operations, the page's window procedure)
// let no exception out: they are noexcept. When an allocation fails inside one, its own or a
// host call's, the operation
// - fails the way its contract reports failure: CreateInstance, Clone and CreatePanel give
//   none; Save and Load give IO_ERROR; the entry function gives FALSE; GetDisplayHandle
//   gives 0 and holds no handle, or holds what the maker made of no bitmap when only the
//   bitmap could not be made; a name query gives the empty name; an operation without a
//   result stops where memory ran out;
// - leaves its object valid, to be used again and deleted: each reference installed or not,
//   a cache that may no longer match the parameter block emptied, so the next UpdateCache
//   reads the block again, and controls that may no longer show it marked for reloading;
// - leaves nothing behind: what it made on the way is released, a half-made object with
//   whatever it had installed, and what the host made for it goes back to the host.
#include <new>

#include "host/reference.h"

// Runs work, which may run out of memory; true when it ran to its end. On false the work
// has stopped at the allocation that failed, and the caller answers as its contract says.
template <typename Work>
bool CompletesWithinMemory(Work&& work) noexcept {
  try {
    work();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Gives what work gives, or failed when memory runs out on the way.
template <typename Result, typename Work>
Result WithinMemoryOr(Result failed, Work&& work) noexcept {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return failed;
  }
}

// Installs target, just made for slot i of maker and owned by nothing else. A target that
// could not be made (none) or cannot be installed is deleted, and std::bad_alloc goes on.
inline void InstallMade(ReferenceMaker& maker, int i, ReferenceTarget* target) {
  if (!target) throw std::bad_alloc();
  try {
    maker.ReplaceReference(i, target, 1);
  } catch (const std::bad_alloc&) {
    target->DeleteMe();
    throw;
  }
}

// For a constructor: runs work, which installs the new object's references. When memory runs
// out on the way, maker lets go of what it had installed and std::bad_alloc goes on, so the
// object that is not made leaves nothing behind.
template <typename Work>
void ConstructOrRelease(ReferenceMaker& maker, Work&& work) {
  try {
    work();
  } catch (const std::bad_alloc&) {
    maker.DeleteAllReferences();
    throw;
  }
}
