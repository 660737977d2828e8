/*
 * Turns an object graph into the bytes of a scene file and back, and moves those bytes to and from
 * disk. Saving numbers the objects reachable from the root, then writes for each its class, its
 * own data and its references as those numbers; the scene is complete in memory before the target
 * file is opened. Loading checks the file's kind, size and header before it reads the rest, then
 * hands the bytes to SceneLoader, which builds the graph. Failures come back as false or null with
 * a text in error.
 */
#include "standin/scene/scene_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "host/class_desc.h"
#include "standin/base/file_kind.h"
#include "standin/files/chunk_reader.h"
#include "standin/files/chunk_writer.h"
#include "standin/objects/class_registry.h"
#include "standin/files/replacing_file.h"
#include "standin/scene/scene_loader.h"

namespace standin {

// Depth first from the root, slots in order, each object once.
std::vector<ReferenceTarget*> SceneFile::Objects(ReferenceTarget* root) {
  // The walk keeps its own stack, so a deep graph does not use up the call stack. Slots are pushed
  // last to first so that slot 0 is popped first. An object can be pending twice, and the insert
  // into seen decides: with root holding A and B, and A holding B, B is pushed twice, the order is
  // root, A, B, and the second B is skipped.
  std::vector<ReferenceTarget*> order;
  if (!root) return order;
  std::unordered_set<ReferenceTarget*> seen;
  std::vector<ReferenceTarget*> pending{root};
  while (!pending.empty()) {
    ReferenceTarget* object = pending.back();
    pending.pop_back();
    if (!seen.insert(object).second) continue;
    order.push_back(object);
    for (int i = object->NumRefs() - 1; i >= 0; --i) {
      if (ReferenceTarget* ref = object->GetReference(i); ref && !seen.count(ref)) {
        pending.push_back(ref);
      }
    }
  }
  return order;
}

// Numbers the objects first, because a reference may name an object that is written later. bytes
// is assigned only at the end, so a failed call leaves it as it was.
bool SceneFile::Write(ReferenceTarget* root, std::vector<std::uint8_t>& bytes, std::string& error) {
  if (!root) {
    error = "there is no scene to save";
    return false;
  }
  const std::vector<ReferenceTarget*> objects = Objects(root);
  std::unordered_map<ReferenceTarget*, std::int32_t> index;
  for (std::size_t i = 0; i < objects.size(); ++i) index[objects[i]] = static_cast<std::int32_t>(i);

  ChunkWriter writer;
  writer.BeginChunk(OBJECTS_CHUNK);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    ReferenceTarget* object = objects[i];
    writer.BeginChunk(OBJECT_CHUNK);
    writer.BeginChunk(CLASS_CHUNK);
    const Class_ID id = object->ClassID();
    WriteU32(&writer, object->SuperClassCode());
    WriteU32(&writer, id.PartA());
    WriteU32(&writer, id.PartB());
    writer.EndChunk();
    writer.BeginChunk(DATA_CHUNK);
    // Taken with DATA open, so that a Save which leaves a chunk open or closes one too many is
    // caught before EndChunk closes the wrong chunk.
    const int depth = writer.OpenChunks();
    const IOResult r = object->Save(&writer);
    if (r != IO_OK || writer.OpenChunks() != depth || writer.Failed()) {
      error = DescribeSceneObject(i, object) + " could not be saved (result " +
              std::to_string(static_cast<int>(r)) + ")";
      return false;
    }
    writer.EndChunk();
    writer.BeginChunk(REFS_CHUNK);
    const int slots = object->NumRefs();
    // A negative slot count is written as 0, and the loop below then writes no index either, so
    // count and list agree.
    WriteU32(&writer, static_cast<std::uint32_t>(slots < 0 ? 0 : slots));
    for (int s = 0; s < slots; ++s) {
      ReferenceTarget* ref = object->GetReference(s);
      // at throws for an object that Objects did not number, so an object's Save must not bring
      // new objects into the graph.
      WriteI32(&writer, ref ? index.at(ref) : -1);
    }
    writer.EndChunk();
    writer.EndChunk();
  }
  writer.EndChunk();
  if (writer.Failed()) {
    error = "the scene is too large to save";
    return false;
  }
  bytes.assign(std::begin(MAGIC), std::end(MAGIC));
  // Lowest byte first, whatever the machine's own order: version 1 becomes 01 00 00 00.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(VERSION >> (8 * i)));
  bytes.insert(bytes.end(), writer.Bytes().begin(), writer.Bytes().end());
  return true;
}

bool SceneFile::Save(ReferenceTarget* root, const std::string& path, std::string& error) {
  std::vector<std::uint8_t> bytes;
  // Done before the file is opened, so an object that cannot be saved costs no disk access.
  if (!Write(root, bytes, error)) {
    error = path + ": " + error;
    return false;
  }
  ReplacingFile file(path);
  if (!file.Open(error)) return false;
  file.Write(bytes.data(), bytes.size());
  return file.Commit(error);
}

ReferenceTarget* SceneFile::Read(const ClassRegistry& registry, std::span<const std::uint8_t> bytes,
                                 const std::string& name, std::string& error) {
  try {
    SceneLoader loader(registry, bytes, name);
    return loader.Run(error);
  } catch (const std::bad_alloc&) {
    // The loader has deleted what it made on the way out.
    error = name + ": not enough memory to load the scene";
    return nullptr;
  }
}

namespace {
#ifndef O_BINARY
// Where a platform lacks one of these flags it becomes 0, which changes nothing when it is
// combined with the others in open.
constexpr int O_BINARY = 0;
#endif
#ifndef O_CLOEXEC
constexpr int O_CLOEXEC = 0;
#endif
#ifndef O_NONBLOCK
constexpr int O_NONBLOCK = 0;
#endif
#ifndef O_NOCTTY
constexpr int O_NOCTTY = 0;
#endif

// Owns one descriptor and closes it on every way out of the scope. Copying is deleted because two
// owners would close the same number twice; a negative value stands for a failed open and is not
// closed.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd >= 0) close(fd);
  }
  int Get() const { return fd; }

 private:
  int fd;
};

// Reads into bytes from offset got on until bytes is full or the file ends; the bytes read
// so far, or -1 with errno set.
long long ReadInto(int fd, std::vector<std::uint8_t>& bytes, std::size_t got) {
  // A mebibyte a call at most: Windows' read counts in unsigned int.
  constexpr std::size_t READ_MAX = std::size_t{1} << 20;
  while (got < bytes.size()) {
    const auto want = static_cast<unsigned>(std::min(bytes.size() - got, READ_MAX));
    const auto n = read(fd, bytes.data() + got, want);
    // A signal came before any byte was read: got is unchanged, so the same read is repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    // The end of the file. The result is then smaller than bytes.size(), which is how
    // ReadSceneFile knows that it has seen the end.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long long>(got);
}

std::string TooLarge(const std::string& path, unsigned long long size) {
  return path + ": the file is " + std::to_string(size) + " bytes, larger than the limit of " +
         std::to_string(SceneFile::MAX_FILE_SIZE) + " bytes for scene files";
}

// The whole of a regular file no larger than the limit, its header checked before the rest
// is read. Opening does not wait (for a pipe's writer, say): what is not a regular file is
// refused once it is open.
bool ReadSceneFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  const FileDescriptor file(
      open(path.c_str(), O_RDONLY | O_BINARY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat status {};
  if (file.Get() < 0 || fstat(file.Get(), &status) != 0) {
    error = path + ": cannot open: " + std::strerror(errno);
    return false;
  }
  // Asked of the open descriptor rather than of the path, so the file that is examined is the one
  // that is read.
  if (!S_ISREG(status.st_mode)) {
    error = path + ": cannot open: " + NotAFile(status.st_mode);
    return false;
  }
  const auto size = static_cast<unsigned long long>(status.st_size);
  if (size > SceneFile::MAX_FILE_SIZE) {
    error = TooLarge(path, size);
    return false;
  }
  // A file shorter than the header gets a buffer of its own size. The check below is then passed
  // over, and SceneLoader::Run reports the short header instead.
  bytes.resize(std::min<std::size_t>(size, SceneFile::HEADER_SIZE));
  long long got = ReadInto(file.Get(), bytes, 0);
  std::size_t offset = 0;
  std::string what;
  if (got == static_cast<long long>(SceneFile::HEADER_SIZE) &&
      !SceneLoader::CheckHeader(bytes, offset, what)) {
    error = path + ": byte " + std::to_string(offset) + ": " + what;
    return false;
  }
  // One byte more than the file had, to see it end; more while it grows, up to the limit.
  bytes.resize(size + 1);
  if (got >= 0) got = ReadInto(file.Get(), bytes, static_cast<std::size_t>(got));
  // A full buffer means that the end has not been seen. A file of 100 bytes gets a buffer of 101,
  // got is 100 and the loop does not run; had it grown to 150, got is 101, the buffer becomes 202
  // and the next read stops at 150. The buffer stops growing at one byte over the limit, enough to
  // tell that the file is too large.
  while (got >= 0 && static_cast<std::size_t>(got) == bytes.size() &&
         bytes.size() <= SceneFile::MAX_FILE_SIZE) {
    bytes.resize(std::min<std::size_t>(bytes.size() * 2, SceneFile::MAX_FILE_SIZE + 1));
    got = ReadInto(file.Get(), bytes, static_cast<std::size_t>(got));
  }
  if (got < 0) {
    error = path + ": cannot read: " + std::strerror(errno);
    return false;
  }
  if (static_cast<std::size_t>(got) > SceneFile::MAX_FILE_SIZE) {
    error = TooLarge(path, static_cast<unsigned long long>(got));
    return false;
  }
  // Drops the spare room that was there to detect the end, so the loader sees the file's bytes
  // alone.
  bytes.resize(static_cast<std::size_t>(got));
  return true;
}
}  // namespace

ReferenceTarget* SceneFile::Load(const ClassRegistry& registry, const std::string& path,
                                 std::string& error) {
  std::vector<std::uint8_t> bytes;
  try {
    if (!ReadSceneFile(path, bytes, error)) return nullptr;
  } catch (const std::bad_alloc&) {
    error = path + ": not enough memory to read the file";
    return nullptr;
  }
  return Read(registry, bytes, path, error);
}

}  // namespace standin
