/*
 * Finds the allocation probe from two sides: the parent looks for the library's file near the
 * program, to preload it into a child, and the child looks for the probe's entry points among its
 * loaded symbols. Either search can come up empty, which the first reports as an empty string and
 * the second as null with the reason.
 */
#include "app/validate/allocation_probe.h"

#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace lumatide_host {

std::string AllocationProbe::Beside(const std::string& program) {
#ifdef LUMATIDE_ALLOCATION_PROBE_NAME
  std::error_code error;
  // Symlinks are resolved first, so /proc/self/exe leads to the real program's folder.
  const std::filesystem::path folder = std::filesystem::canonical(program, error).parent_path();
  if (error) return "";
  for (const std::filesystem::path& place : {folder / "../lib/lumatide" / LUMATIDE_ALLOCATION_PROBE_NAME,
                                             folder / LUMATIDE_ALLOCATION_PROBE_NAME}) {
    if (std::filesystem::is_regular_file(place, error)) return place.lexically_normal().string();
  }
#else
  (void)program;
#endif
  return "";
}

const AllocationProbe* AllocationProbe::InThisProcess(std::string& whyNot) {
#if defined(__SANITIZE_ADDRESS__)
  whyNot = "AddressSanitizer owns the allocator in this build, so allocations are not counted";
#elif defined(__SANITIZE_THREAD__)
  whyNot = "ThreadSanitizer owns the allocator in this build, so allocations are not counted";
#elif defined(_WIN32)
  whyNot = "on Windows a library allocates from its own C runtime, which the validator cannot count";
#else
  static const AllocationProbe found = [] {
    AllocationProbe probe;
    probe.count = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "lumatide_allocation_probe_count"));
    probe.counted = reinterpret_cast<unsigned long (*)()>(dlsym(RTLD_DEFAULT, "lumatide_allocation_probe_counted"));
    return probe;
  }();
  // Start and Stop call these pointers unchecked, so a probe missing either one counts as none.
  if (found.count && found.counted) return &found;
  whyNot = "no allocation probe in this process: allocations are counted only in the check's own child, "
           "started by validate without --in-process, with the probe in ../lib/lumatide/ or beside the program";
#endif
  return nullptr;
}

}  // namespace lumatide_host
