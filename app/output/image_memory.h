#pragma once
// A picture too large for this machine is refused before any work, with what it needs: a
// render that would only end in swapping or in the kernel's out-of-memory killer helps nobody.
#include <cstdint>
#include <string>

namespace lumatide_host {

// The machine's physical memory in bytes (0 if the system does not say).
std::uint64_t PhysicalMemory();

// False with a one-line error when bytes exceed physical memory; what names the picture
// ("a 65535 x 65535 preview").
bool FitsInMemory(const std::string& what, std::uint64_t bytes, std::uint64_t physical,
                  std::string& error);

}  // namespace lumatide_host
