#pragma once
// A file system of a test's own. The test process moves into a mount namespace of its own, so
// that what it mounts is seen by it and the programs it runs, and by no one else. A process
// that is not root takes a user namespace with it, where it may mount: its user and group are
// mapped to themselves, so the programs it runs are still that ordinary user, whom file modes
// stop as before.
#include <cstddef>
#include <filesystem>
#include <string>

// Mounts an empty tmpfs of bytes on the folder at, which must exist; read-only if asked, which
// stops root too. Gives why it cannot, to skip on; "" once mounted. The caller unmounts it
// (umount2 with MNT_DETACH) before the folder goes.
std::string MountPrivately(const std::filesystem::path& at, std::size_t bytes, bool readOnly);
// Shows source (such as a device) at at, an existing entry of the same kind, in the same way.
std::string BindPrivately(const std::filesystem::path& source, const std::filesystem::path& at);
