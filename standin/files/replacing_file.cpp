/*
 * Collects a file's bytes in a temporary file and renames it over the target in Commit. Open
 * resolves the target and creates the temporary; Write gathers small pieces in the buffer and
 * passes large ones straight to Put, through which Drain also empties the buffer. The first error
 * recorded by Fail blocks later writes, and Discard removes the temporary after a failed Commit or
 * when the object goes uncommitted.
 */
#include "standin/files/replacing_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "standin/base/printable_text.h"
#include "standin/files/replacing_file_platform.h"
#include "standin/files/signal_cleanup.h"

namespace standin {

ReplacingFile::ReplacingFile(std::string t) : target(std::move(t)) {}

ReplacingFile::~ReplacingFile() {
  Discard();
}

bool ReplacingFile::Check(const std::string& target, std::string& error) {
  ReplacedFile file;
  return ResolveReplaced(target, file, error);
}

bool ReplacingFile::Open(std::string& message) {
  ReplacedFile file;
  if (!ResolveReplaced(target, file, message)) return false;
  replaced = file.path;
  folder = file.folder;
  // Allocated before the temporary is created, so running out of memory leaves no file to remove.
  buffer.reset(new (std::nothrow) char[BUFFER_SIZE]);
  if (!buffer) {
    message = "cannot write " + QuotedName(target) + ": out of memory";
    return false;
  }
  std::string why;
  fd = CreateBeside(file, temporary, slot, why);
  if (fd < 0) {
    message = "cannot write " + QuotedName(target) + ": " + why;
    return false;
  }
  return true;
}

bool ReplacingFile::Fail(const std::string& why) {
  if (error.empty()) error = "cannot write " + QuotedName(target) + ": " + why;
  return false;
}

bool ReplacingFile::Write(const void* data, std::size_t size) {
  if (fd < 0) return Fail("the file is not open");
  const char* bytes = static_cast<const char*>(data);
  // The file is written in whole buffers: a write that ends inside a page makes the next one
  // wait for that page, which the writeback started meanwhile holds.
  if (used > 0) {
    // Tops up the buffer first to keep the bytes in order: with 60000 held, a write of 10000 gives
    // it 5536, drains it, and leaves 4464 for the copy at the end.
    const std::size_t n = std::min(size, BUFFER_SIZE - used);
    std::memcpy(buffer.get() + used, bytes, n);
    used += n;
    bytes += n;
    size -= n;
    if (used == BUFFER_SIZE && !Drain()) return false;
  }
  // Whole buffers' worth go to the file without the copy, which cost a picture's blocks a
  // second pass over every byte on their writer's thread.
  while (size >= BUFFER_SIZE) {
    // For 200000 bytes this is 196608, three whole buffers, leaving 3392 to be buffered.
    const std::size_t whole = std::min(size - size % BUFFER_SIZE, MAX_DIRECT_WRITE);
    if (!Put(bytes, whole)) return false;
    bytes += whole;
    size -= whole;
  }
  // Either the buffer is empty and less than one buffer's worth is left, or the top-up took
  // everything and size is 0, so the copy fits.
  std::memcpy(buffer.get() + used, bytes, size);
  used += size;
  return !Failed();
}

bool ReplacingFile::Drain() {
  if (!Put(buffer.get(), used)) return false;
  used = 0;
  return true;
}

bool ReplacingFile::Put(const char* bytes, std::size_t size) {
  std::string why;
  if (Failed()) return false;
  if (size > 0 && !WriteAll(fd, bytes, size, why)) return Fail(why);
  // The quotients differ when this write reaches or crosses a multiple of WRITEBACK_BYTES.
  if (offset / WRITEBACK_BYTES != (offset + size) / WRITEBACK_BYTES) StartWriteback(fd);
  offset += size;
  return true;
}

bool ReplacingFile::Seek(std::uint64_t position) {
  if (fd < 0) return Fail("the file is not open");
  // The buffered bytes belong at the old position, so they go out before the descriptor moves.
  if (Failed() || !Drain()) return false;
  std::string why;
  if (!SeekTo(fd, position, why)) return Fail(why);
  offset = position;
  return true;
}

bool ReplacingFile::Commit(std::string& message) {
  if (fd < 0) Fail("the file is not open");
  if (!Failed()) Drain();
  std::string why;
  // Synced before the rename, so the target's name never passes to bytes not yet on disk; a failed
  // file is closed without the wait.
  if (fd >= 0 && !CloseFile(fd, !Failed(), why)) Fail(why);
  fd = -1;
  if (!Failed() && !MoveOver(folder, temporary, replaced, why)) Fail(why);
  if (Failed()) {
    message = error;
    Discard();
    return false;
  }
  // Only after the move, so a signal before it still removes the temporary. Clearing slot and
  // temporary leaves the destructor's Discard nothing to remove.
  SignalCleanup::Forget(slot);
  slot = -1;
  temporary.clear();
  return true;
}

void ReplacingFile::Discard() {
  std::string ignored;
  if (fd >= 0) CloseFile(fd, false, ignored);
  fd = -1;
  if (!temporary.empty()) RemoveFile(folder, temporary);
  temporary.clear();
  SignalCleanup::Forget(slot);
  slot = -1;
}

}  // namespace standin
