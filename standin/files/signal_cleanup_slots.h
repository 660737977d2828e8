#pragma once
// The files SignalCleanup's handler removes, on every platform: plain storage the handler may
// read from any thread, each path written before its slot is armed.
#include <string>

#include "host/host_api.h"

namespace standin {

// The files remembered at once at most.
constexpr int CLEANUP_SLOTS = 16;

// Remembers path for removal; its slot, for SignalCleanup::Forget, or -1 when every slot is
// taken or the path is too long (the file then stays unguarded).
int ArmCleanupSlot(const std::string& path);
// Calls remove on the path of every armed slot; as signal-safe as remove is.
void RemoveArmedFiles(void (*remove)(const char* path));
// Frees slot (from ArmCleanupSlot) once its file has gone or been renamed into place; a slot
// of -1 is none.
HOST_API void ForgetCleanupSlot(int slot);

}  // namespace standin
