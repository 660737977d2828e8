#pragma once
// Allocations counted while a plug-in evaluates. The count comes from the allocation probe, a
// small library the validator starts one check's child with (LD_PRELOAD): it stands between the
// program and the C library's allocator and counts calls while asked to. The validator itself,
// and every other command, keep the allocator untouched. Where the probe cannot stand there (a
// sanitizer owns the allocator; on Windows each library allocates from its own C runtime) the
// check that needs it says why instead.
#include <string>

// The probe's two entry points, found by name in a check's child.
extern "C" {
// Counting on (nonzero) or off; on starts again from 0.
void lumatide_allocation_probe_count(int on);
// Calls to the allocator (an allocation, a reallocation or a free of a block) since counting
// went on.
unsigned long lumatide_allocation_probe_counted(void);
}

namespace lumatide_host {

class AllocationProbe {
 public:
  // The probe installed for program (../lib/lumatide/ from its folder) or built beside it; ""
  // when this build has none or it is in neither place.
  static std::string Beside(const std::string& program);
  // The environment variable a child is started with to load the probe first.
  static constexpr const char* ENVIRONMENT = "LD_PRELOAD";

  // The probe loaded into this process, or none, with why in whyNot.
  static const AllocationProbe* InThisProcess(std::string& whyNot);

  void Start() const { count(1); }
  // Calls to the allocator since Start; counting stops.
  unsigned long Stop() const {
    const unsigned long n = counted();
    count(0);
    return n;
  }

 private:
  void (*count)(int) = nullptr;
  unsigned long (*counted)() = nullptr;
};

}  // namespace lumatide_host
