#pragma once
// A new file beside a target that takes the target's place only once it is complete, so a
// failed or interrupted write never leaves a partial file under the target's name.
//
// The file is a sink: Open, then Write (and Seek, for formats that go back to fill in
// offsets) as the bytes come, then Commit, which flushes, syncs to disk and closes with every
// result checked, and only then renames the new file over the target. The first failure
// sticks: later calls do nothing, Commit reports it, and the target stays as it was. A file
// not committed is removed, also when a signal ends the process (SignalCleanup).
//
// The new file is named .lumatide-tmp-XXXXXX (mkstemp) in the target's folder, short enough
// for any name the folder allows and never the name of another run's file. A symlink is
// followed and the file it names is replaced, where the kernel would follow it: in a
// world-writable sticky folder (/tmp) only a link of the caller's or of the folder's owner; a
// folder, device, FIFO or socket is refused.
// The target keeps its mode bits; a new file gets 0666 less the umask, as open would give.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "host/host_api.h"

namespace standin {

class HOST_API ReplacingFile {
 public:
  static constexpr const char* TEMPORARY_PREFIX = ".lumatide-tmp-";
  static constexpr int MAX_LINKS = 40;  // symlinks followed to the file they name, as Linux does
  static constexpr std::size_t BUFFER_SIZE = 64 * 1024;
  // The most one write hands the system at once: a render whose megabyte blocks went in one
  // write each stalled in the kernel's page cache now and then (0.5 s of 1.1 at 8192 x 8192).
  static constexpr std::size_t MAX_DIRECT_WRITE = 4 * BUFFER_SIZE;
  // Written bytes start on their way to disk every this many, while later ones are made.
  static constexpr std::uint64_t WRITEBACK_BYTES = std::uint64_t{8} << 20;

  explicit ReplacingFile(std::string target);
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile();

  // Whether target could be replaced now, without touching anything: it names a file in a
  // folder that exists and may be written, and is no folder, device, FIFO or socket. False
  // with a one-line error naming target and the reason.
  static bool Check(const std::string& target, std::string& error);

  // Checks the target as Check does and creates the new file; false with the error.
  bool Open(std::string& error);
  // False once anything has failed; Error() then says what.
  bool Write(const void* data, std::size_t size);
  bool Seek(std::uint64_t position);
  std::uint64_t Position() const { return offset + used; }
  bool Failed() const { return !error.empty(); }
  const std::string& Error() const { return error; }
  // Makes the written bytes the target's; false with the first failure, nothing replaced.
  bool Commit(std::string& error);

 private:
  bool Fail(const std::string& why);
  bool Drain();
  // Writes bytes at the file's position, past what the buffer holds; false once failed.
  bool Put(const char* bytes, std::size_t size);
  void Discard();

  std::string target;    // as the caller named it, for messages
  std::string replaced;  // the file that takes the bytes, once links are followed
  std::string temporary;
  std::string error;
  int fd = -1;
  int folder = -1;  // where replaced and temporary are names, in an OwnFilesOnly scope
  int slot = -1;    // SignalCleanup's
  std::unique_ptr<char[]> buffer;
  std::size_t used = 0;  // bytes in buffer, which starts at offset
  std::uint64_t offset = 0;
};

}  // namespace standin
