/*
 * Turns a graph of reference targets into a byte stream and back. Writing numbers the objects
 * reachable from a root, the root as 0, and stores each one's class ids, its own data and the
 * numbers its slots refer to. Reading runs in stages over a list of entries: header, then every
 * object created and loaded in file order, then the index checks, and only then the references,
 * since a slot may name an object that comes later in the file. The root passes to the caller only
 * when all stages succeed.
 */
#include "standin/scene_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "host/class_desc.h"
#include "standin/chunk_reader.h"
#include "standin/chunk_writer.h"
#include "standin/class_registry.h"
#include "standin/replacing_file.h"

namespace {
constexpr std::size_t HEADER_SIZE = sizeof SceneFile::MAGIC + 4;

std::string Hex32(std::uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

std::string ClassText(SClass_ID superClass, Class_ID id) {
  return "(" + Hex32(superClass) + ", " + Hex32(id.PartA()) + ", " + Hex32(id.PartB()) + ")";
}

std::string TypeName(Animatable* object) {
  CStr name;
  object->GetTypeName(name);
  return name.Length() ? name.str() : ClassText(object->SuperClassCode(), object->ClassID());
}

std::string Describe(std::size_t index, Animatable* object) {
  return "object " + std::to_string(index) + " (" + TypeName(object) + ")";
}

}  // namespace

// Depth first from the root, slots in order, each object once.
std::vector<ReferenceTarget*> SceneFile::Objects(ReferenceTarget* root) {
  std::vector<ReferenceTarget*> order;
  if (!root) return order;
  std::unordered_set<ReferenceTarget*> seen;
  std::vector<ReferenceTarget*> pending{root};
  while (!pending.empty()) {
    ReferenceTarget* object = pending.back();
    pending.pop_back();
    // An object can be pushed twice before it is first popped. With root slots A and B, and A also
    // referring to B, B is pushed by both; the second pop is dropped here, and the order is root,
    // A, B.
    if (!seen.insert(object).second) continue;
    order.push_back(object);
    // Pushed from the last slot to the first, so that slot 0 is popped, and numbered, first.
    for (int i = object->NumRefs() - 1; i >= 0; --i) {
      if (ReferenceTarget* ref = object->GetReference(i); ref && !seen.count(ref)) {
        pending.push_back(ref);
      }
    }
  }
  return order;
}

namespace {
// One load, with everything it has created so far; on failure it deletes all of it.
class SceneLoader {
 public:
  // The registry, the bytes and the name are held, not copied, so all three must outlive the
  // loader. The reader starts past the header, which CheckHeader reads straight from the bytes.
  SceneLoader(const ClassRegistry& registry, std::span<const std::uint8_t> bytes,
              const std::string& name)
      : registry(registry), bytes(bytes), name(name), reader(bytes, HEADER_SIZE) {}
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;
  ~SceneLoader() {
    if (!done) DeleteCreated();
  }

  ReferenceTarget* Run(std::string& error);

 private:
  // One object of the file; its position in entries is the number references use. refs and
  // refOffsets run in parallel, one element for each slot, so a bad index can be reported at its
  // own byte.
  struct Entry {
    ReferenceTarget* object = nullptr;
    std::size_t offset = 0;  // of its OBJECT chunk
    std::vector<std::int32_t> refs;
    std::vector<std::size_t> refOffsets;
  };

  bool Fail(std::size_t offset, const std::string& what) {
    if (message.empty()) message = name + ": byte " + std::to_string(offset) + ": " + what;
    return false;
  }
  // A fault the reader found comes first: it is where the file went wrong.
  bool FailReading(std::size_t offset, const std::string& what) {
    if (reader.Failed()) return Fail(reader.ErrorOffset(), reader.Error());
    return Fail(offset, what);
  }
  bool CheckHeader();
  bool ReadObjects();
  bool ReadObject();
  bool ReadClass(Entry& entry);
  bool ReadData(Entry& entry);
  bool ReadRefs(Entry& entry);
  bool CheckReachable();
  bool InstallReferences();
  void DeleteCreated();

  const ClassRegistry& registry;
  std::span<const std::uint8_t> bytes;
  const std::string& name;
  ChunkReader reader;
  std::vector<Entry> entries;
  std::string message;
  bool done = false;
};

ReferenceTarget* SceneLoader::Run(std::string& error) {
  // The order matters: CheckReachable starts at entry 0 and so needs the non-empty list
  // ReadObjects ensures, and InstallReferences uses the indexes without checking their range
  // again.
  if (!CheckHeader() || !ReadObjects() || !CheckReachable() || !InstallReferences()) {
    error = message;
    return nullptr;
  }
  // From here the caller owns the graph through its root, so the destructor must leave it alone.
  done = true;
  return entries.front().object;
}

bool SceneLoader::CheckHeader() {
  if (bytes.empty()) return Fail(0, "the file is empty");
  if (bytes.size() < sizeof SceneFile::MAGIC ||
      !std::equal(std::begin(SceneFile::MAGIC), std::end(SceneFile::MAGIC), bytes.begin())) {
    return Fail(0, "not a scene file (wrong magic)");
  }
  if (bytes.size() < HEADER_SIZE) return Fail(sizeof SceneFile::MAGIC, "the header is cut short");
  std::uint32_t version = 0;
  // Low byte first, whatever the machine's byte order: 01 00 02 00 gives 1 + 2 * 65536 = 131073.
  for (int i = 0; i < 4; ++i)
    version |= std::uint32_t{bytes[sizeof SceneFile::MAGIC + i]} << (8 * i);
  if (version != SceneFile::VERSION) {
    return Fail(sizeof SceneFile::MAGIC, "version " + std::to_string(version) +
                                             " is not supported (this host reads version " +
                                             std::to_string(SceneFile::VERSION) + ")");
  }
  return true;
}

bool SceneLoader::ReadObjects() {
  bool found = false;
  IOResult opened;
  while ((opened = reader.OpenChunk()) == IO_OK) {
    const std::size_t offset = reader.ChunkOffset();
    if (reader.CurrentChunkId() == SceneFile::OBJECTS_CHUNK) {
      // Object numbers are positions in entries, so a second list would carry on the numbering of
      // the first.
      if (found) return Fail(offset, "a second object list");
      found = true;
      IOResult inner;
      while ((inner = reader.OpenChunk()) == IO_OK) {
        if (reader.CurrentChunkId() == SceneFile::OBJECT_CHUNK && !ReadObject()) return false;
        reader.CloseChunk();
      }
      if (inner != IO_END) return FailReading(reader.Offset(), "a broken object list");
      if (entries.empty()) return Fail(offset, "the object list is empty");
    }
    reader.CloseChunk();
  }
  if (opened != IO_END) return FailReading(reader.Offset(), "a broken chunk");
  if (!found) return Fail(HEADER_SIZE, "the file holds no object list");
  return true;
}

// CLASS, DATA and REFS, in this order; other chunks between them are skipped.
bool SceneLoader::ReadObject() {
  // The entry is added before its object exists, so that cleanup finds the object as soon as
  // ReadClass stores it. The reference stays valid because entries does not grow again during this
  // call.
  Entry& entry = entries.emplace_back();
  entry.offset = reader.ChunkOffset();
  const std::size_t index = entries.size() - 1;
  enum { CLASS, DATA, REFS, COMPLETE } next = CLASS;
  IOResult opened;
  while ((opened = reader.OpenChunk()) == IO_OK) {
    const std::uint16_t id = reader.CurrentChunkId();
    bool ok = true;
    if (id == SceneFile::CLASS_CHUNK || id == SceneFile::DATA_CHUNK ||
        id == SceneFile::REFS_CHUNK) {
      const std::uint16_t expected = next == CLASS  ? SceneFile::CLASS_CHUNK
                                     : next == DATA ? SceneFile::DATA_CHUNK
                                     : next == REFS ? SceneFile::REFS_CHUNK
                                                    : 0;
      if (id != expected) {
        return Fail(reader.ChunkOffset(),
                    "object " + std::to_string(index) + " has its parts out of order");
      }
      // ReadData needs the object ReadClass made, and ReadRefs compares the file's slot count with
      // that object after its data is loaded.
      ok = next == CLASS ? ReadClass(entry) : next == DATA ? ReadData(entry) : ReadRefs(entry);
      next = next == CLASS ? DATA : next == DATA ? REFS : COMPLETE;
    }
    if (!ok) return false;
    reader.CloseChunk();
  }
  if (opened != IO_END) return FailReading(reader.Offset(), "a broken object");
  // As the order is enforced, next is also the first missing part: an object with only a CLASS
  // chunk is reported as having no data.
  if (next != COMPLETE) {
    return Fail(entry.offset, "object " + std::to_string(index) + " is incomplete (no " +
                                  (next == CLASS  ? "class"
                                   : next == DATA ? "data"
                                                  : "references") +
                                  ")");
  }
  return true;
}

bool SceneLoader::ReadClass(Entry& entry) {
  const std::size_t offset = reader.ChunkOffset();
  std::uint32_t superClass = 0, partA = 0, partB = 0;
  if (ReadU32(&reader, superClass) != IO_OK || ReadU32(&reader, partA) != IO_OK ||
      ReadU32(&reader, partB) != IO_OK) {
    return Fail(offset,
                "the class of object " + std::to_string(entries.size() - 1) + " is cut short");
  }
  const Class_ID id(partA, partB);
  ClassDesc* desc = registry.Find(superClass, id);
  if (!desc) return Fail(offset, "unknown class " + ClassText(superClass, id));
  // Stored in the entry at once, so that the object is deleted even when the class check below
  // refuses it.
  entry.object = desc->CreateInstance(1);
  if (!entry.object) {
    return Fail(offset, "class \"" + std::string(desc->DisplayName()) + "\" made no object");
  }
  if (entry.object->SuperClassCode() != superClass || !(entry.object->ClassID() == id)) {
    return Fail(offset, "class \"" + std::string(desc->DisplayName()) +
                            "\" made an object of another class");
  }
  return true;
}

bool SceneLoader::ReadData(Entry& entry) {
  const std::size_t offset = reader.ChunkOffset();
  // Taken with the DATA chunk open. CloseTo brings the reader back to this depth when Load left
  // chunks of its own open, so that ReadObject then closes DATA and not something inside it.
  const int depth = reader.Depth();
  reader.SetFloor(depth);
  const IOResult r = entry.object->Load(&reader);
  reader.SetFloor(0);
  reader.CloseTo(depth);
  // Both are checked because a Load may return IO_OK although a read inside it failed.
  if (reader.Failed() || r != IO_OK) {
    return FailReading(offset, Describe(entries.size() - 1, entry.object) +
                                   " does not load from its data (result " +
                                   std::to_string(static_cast<int>(r)) + ")");
  }
  return true;
}

bool SceneLoader::ReadRefs(Entry& entry) {
  const std::size_t offset = reader.ChunkOffset();
  const std::string who = Describe(entries.size() - 1, entry.object);
  std::uint32_t count = 0;
  if (ReadU32(&reader, count) != IO_OK)
    return Fail(offset, "the references of " + who + " are cut short");
  const int slots = entry.object->NumRefs();
  // Checked before the loop, so the number of indexes read is bounded by the object's slots and
  // not by the file. Negative slots are refused first: -1 cast to unsigned is 4294967295, which a
  // file could match.
  if (slots < 0 || count != static_cast<std::uint32_t>(slots)) {
    return Fail(offset, who + " has " + std::to_string(slots) +
                            " reference slots, the file gives " + std::to_string(count));
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    entry.refOffsets.push_back(reader.Offset());
    std::int32_t index = 0;
    if (ReadI32(&reader, index) != IO_OK) {
      return Fail(offset, "the references of " + who + " are cut short");
    }
    entry.refs.push_back(index);
  }
  return true;
}

bool SceneLoader::CheckReachable() {
  const std::size_t n = entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t s = 0; s < entries[i].refs.size(); ++s) {
      const std::int32_t index = entries[i].refs[s];
      // -1 marks an empty slot, so with 3 objects the valid range is -1 to 2. The sign is tested
      // before the cast, which would turn -1 into a huge number and refuse every empty slot.
      if (index < -1 || (index >= 0 && static_cast<std::size_t>(index) >= n)) {
        return Fail(entries[i].refOffsets[s], "reference slot " + std::to_string(s) + " of " +
                                                  Describe(i, entries[i].object) +
                                                  " names object " + std::to_string(index) +
                                                  ", of " + std::to_string(n));
      }
    }
  }
  // Marked when pushed, not when popped, so each entry is pending at most once and the walk ends
  // even on a cycle such as 0 to 1 to 0. Cycles pass here and are refused by ReplaceReference in
  // InstallReferences.
  std::vector<bool> reached(n, false);
  std::vector<std::size_t> pending{0};
  reached[0] = true;
  while (!pending.empty()) {
    const std::size_t i = pending.back();
    pending.pop_back();
    for (std::int32_t index : entries[i].refs) {
      if (index >= 0 && !reached[index]) {
        reached[index] = true;
        pending.push_back(static_cast<std::size_t>(index));
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    // The caller receives only the root, so an object outside its graph would have no owner.
    if (!reached[i]) {
      return Fail(entries[i].offset,
                  Describe(i, entries[i].object) + " is not reachable from the root");
    }
  }
  return true;
}

bool SceneLoader::InstallReferences() {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ReferenceTarget* object = entries[i].object;
    for (std::size_t s = 0; s < entries[i].refs.size(); ++s) {
      const std::int32_t index = entries[i].refs[s];
      ReferenceTarget* target = index < 0 ? nullptr : entries[index].object;
      const int slot = static_cast<int>(s);
      const std::string where =
          "reference slot " + std::to_string(s) + " of " + Describe(i, object);
      if (!target && object->GetReference(slot)) {
        return Fail(entries[i].refOffsets[s], where + " cannot be empty");
      }
      if (object->ReplaceReference(slot, target, 1) != REF_SUCCEED) {
        return Fail(
            entries[i].refOffsets[s],
            where + " would make a reference cycle through object " + std::to_string(index));
      }
      // Success does not prove the slot took the target. SolidMap, for one, stores null when slot
      // 0 is given something other than a parameter block, and only reading the slot back shows
      // it.
      if (object->GetReference(slot) != target) {
        return Fail(entries[i].refOffsets[s],
                    where + " does not take " + Describe(static_cast<std::size_t>(index), target));
      }
    }
  }
  return true;
}

// First every reference between loaded objects is let go without deleting, so that no
// object is deleted through another; then each goes with whatever its construction made.
void SceneLoader::DeleteCreated() {
  std::unordered_set<ReferenceTarget*> created;
  for (const Entry& e : entries) {
    if (e.object) created.insert(e.object);
  }
  for (ReferenceTarget* object : created) {
    for (int s = 0; s < object->NumRefs(); ++s) {
      if (created.count(object->GetReference(s))) object->ReplaceReference(s, nullptr, 0);
    }
  }
  for (const Entry& e : entries) {
    if (e.object) e.object->DeleteMe();
  }
}
}  // namespace

// The chunks are built in the writer and reach bytes only at the end, so a failure leaves the
// caller's bytes as they were.
bool SceneFile::Write(ReferenceTarget* root, std::vector<std::uint8_t>& bytes, std::string& error) {
  if (!root) {
    error = "there is no scene to save";
    return false;
  }
  const std::vector<ReferenceTarget*> objects = Objects(root);
  std::unordered_map<ReferenceTarget*, std::int32_t> index;
  // An object's position in the walk is its number in the file. The root gets 0, which is where
  // Run takes it from.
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
    // Save must close every chunk it opens; otherwise the EndChunk below would close one of its
    // chunks and not DATA.
    const int depth = writer.OpenChunks();
    const IOResult r = object->Save(&writer);
    if (r != IO_OK || writer.OpenChunks() != depth || writer.Failed()) {
      error = Describe(i, object) + " could not be saved (result " +
              std::to_string(static_cast<int>(r)) + ")";
      return false;
    }
    writer.EndChunk();
    writer.BeginChunk(REFS_CHUNK);
    const int slots = object->NumRefs();
    WriteU32(&writer, static_cast<std::uint32_t>(slots < 0 ? 0 : slots));
    for (int s = 0; s < slots; ++s) {
      ReferenceTarget* ref = object->GetReference(s);
      // Objects followed every filled slot, so at() finds the number as long as saving did not
      // change the references.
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
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(VERSION >> (8 * i)));
  bytes.insert(bytes.end(), writer.Bytes().begin(), writer.Bytes().end());
  return true;
}

bool SceneFile::Save(ReferenceTarget* root, const std::string& path, std::string& error) {
  std::vector<std::uint8_t> bytes;
  // The scene is turned into bytes before the file is opened, so one that cannot be saved leaves
  // path untouched.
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
  SceneLoader loader(registry, bytes, name);
  return loader.Run(error);
}

ReferenceTarget* SceneFile::Load(const ClassRegistry& registry, const std::string& path,
                                 std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open (" + std::strerror(errno) + ")";
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = path + ": cannot read";
    return nullptr;
  }
  return Read(registry, bytes, path, error);
}
