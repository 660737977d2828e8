/*
 * Rebuilds an object graph from the bytes of a scene file, going over the same chunks twice. The
 * first pass only fills entries with class descriptors, reference indexes and file offsets; on
 * these the ranges, reachability, cycles and limits are checked while no object exists yet. The
 * second pass creates the objects and runs their Load, after which the references are installed,
 * parents first. The steps depend on this order, since later ones use indexes and lists that
 * earlier ones have checked or filled. The first failure sets message and ends the load, and the
 * destructor deletes what was created.
 */
#include "standin/scene/scene_loader.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <unordered_set>

#include "host/class_desc.h"
#include "host/mtlbase.h"
#include "standin/objects/class_registry.h"
#include "standin/scene/scene_format.h"

namespace standin {

namespace {
constexpr std::size_t HEADER_SIZE = SceneFormat::HEADER_SIZE;

std::string Hex32(std::uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

std::string ClassText(SClass_ID superClass, Class_ID id) {
  return "(" + Hex32(superClass) + ", " + Hex32(id.PartA()) + ", " + Hex32(id.PartB()) + ")";
}

// An object whose class gives an empty type name is described by its three class numbers instead.
std::string TypeName(Animatable* object) {
  CStr name;
  object->GetTypeName(name);
  return name.Length() ? name.str() : ClassText(object->SuperClassCode(), object->ClassID());
}
}  // namespace

std::string DescribeSceneObject(std::size_t index, Animatable* object) {
  return "object " + std::to_string(index) + " (" + TypeName(object) + ")";
}

// Uses the descriptor rather than the object, so it also works in the first pass. The entry's
// class must have been read: ReadObject refuses DATA or REFS before CLASS, so their messages can
// rely on it.
std::string SceneLoader::Describe(std::size_t index) const {
  return "object " + std::to_string(index) + " (" + entries[index].desc->DisplayName() + ")";
}

SceneLoader::SceneLoader(const ClassRegistry& registry, std::span<const std::uint8_t> bytes,
                         const std::string& name)
    : registry(registry), bytes(bytes), name(name), reader(bytes, HEADER_SIZE) {}

// Runs after a failed Run and also when an exception leaves it, so both ways release the objects
// made so far.
SceneLoader::~SceneLoader() {
  if (!done) DeleteCreated();
}

// Keeps the first message, the one nearest the cause. The result is false so that a caller can
// return it directly.
bool SceneLoader::Fail(std::size_t offset, const std::string& what) {
  if (message.empty()) message = name + ": byte " + std::to_string(offset) + ": " + what;
  return false;
}

// An error that the reader itself has met is more exact than the caller's general text and offset,
// so it goes first.
bool SceneLoader::FailReading(std::size_t offset, const std::string& what) {
  if (reader.Failed()) return Fail(reader.ErrorOffset(), reader.Error());
  return Fail(offset, what);
}

// The chain of steps stops at the first one that fails. CheckReachable must come before the later
// steps because they use the reference indexes as subscripts, and SortParentsFirst before
// CheckNesting and InstallReferences because both go by parentsFirst.
ReferenceTarget* SceneLoader::Run(std::string& error) {
  std::size_t offset = 0;
  std::string what;
  if (!CheckHeader(bytes, offset, what)) Fail(offset, what);
  // The file is read twice: for its graph, then, once that has passed, to make the objects.
  if (!message.empty() || !ReadObjects() || !CheckReachable() || !SortParentsFirst() ||
      !CheckNesting() || !CreateObjects() || !InstallReferences()) {
    error = message;
    return nullptr;
  }
  // From here the caller owns the graph through its root, and the destructor must leave it alone.
  done = true;
  return entries.front().object;
}

// Looks at the first 12 bytes at most, so ReadSceneFile can call it before the rest is read. Five
// bytes are reported as a wrong magic at byte 0; the right magic with only two bytes after it is a
// header cut short, at byte 8.
bool SceneLoader::CheckHeader(std::span<const std::uint8_t> bytes, std::size_t& offset,
                              std::string& what) {
  offset = 0;
  if (bytes.empty()) {
    what = "the file is empty";
    return false;
  }
  if (bytes.size() < sizeof SceneFormat::MAGIC ||
      !std::equal(std::begin(SceneFormat::MAGIC), std::end(SceneFormat::MAGIC), bytes.begin())) {
    what = "not a scene file (wrong magic)";
    return false;
  }
  offset = sizeof SceneFormat::MAGIC;
  if (bytes.size() < HEADER_SIZE) {
    what = "the header is cut short";
    return false;
  }
  std::uint32_t version = 0;
  // Puts the version together lowest byte first: 01 00 00 00 gives 1, 00 01 00 00 gives 256.
  for (int i = 0; i < 4; ++i)
    version |= std::uint32_t{bytes[sizeof SceneFormat::MAGIC + i]} << (8 * i);
  if (version != SceneFormat::VERSION) {
    what = "version " + std::to_string(version) + " is not supported (this host reads version " +
           std::to_string(SceneFormat::VERSION) + ")";
    return false;
  }
  return true;
}

// Starts again at the first chunk with a fresh reader. The entries of the first pass are kept, and
// creating makes the same reading code fill in their objects.
bool SceneLoader::CreateObjects() {
  creating = true;
  reader = ChunkReader(bytes, HEADER_SIZE);
  return ReadObjects();
}

// Serves both passes. IO_END is the normal end of a level; any other result that ends a loop is a
// broken chunk.
bool SceneLoader::ReadObjects() {
  bool found = false;
  IOResult opened;
  while ((opened = reader.OpenChunk()) == IO_OK) {
    const std::size_t offset = reader.ChunkOffset();
    if (reader.CurrentChunkId() == SceneFormat::OBJECTS_CHUNK) {
      // Indexes count objects within one list, so a second list is refused rather than appended.
      if (found) return Fail(offset, "a second object list");
      found = true;
      IOResult inner;
      while ((inner = reader.OpenChunk()) == IO_OK) {
        if (reader.CurrentChunkId() == SceneFormat::OBJECT_CHUNK && !ReadObject()) return false;
        reader.CloseChunk();
      }
      if (inner != IO_END) return FailReading(reader.Offset(), "a broken object list");
      // The later steps take entry 0 as the root without asking whether it exists; this check
      // guarantees it.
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
  // The first pass appends an entry, the second counts through them again. Both meet the OBJECT
  // chunks in the same order, so an index means the same object in each.
  const std::size_t index = creating ? made++ : entries.size();
  if (!creating) entries.emplace_back().offset = reader.ChunkOffset();
  current = index;
  // entries does not grow again until this object has been read, so the reference holds for the
  // whole call.
  Entry& entry = entries[index];
  enum { CLASS, DATA, REFS, COMPLETE } next = CLASS;
  IOResult opened;
  while ((opened = reader.OpenChunk()) == IO_OK) {
    const std::uint16_t id = reader.CurrentChunkId();
    bool ok = true;
    if (id == SceneFormat::CLASS_CHUNK || id == SceneFormat::DATA_CHUNK ||
        id == SceneFormat::REFS_CHUNK) {
      // After REFS the expected id is 0, which is none of the three, so a repeated part is refused
      // just like one out of order.
      const std::uint16_t expected = next == CLASS  ? SceneFormat::CLASS_CHUNK
                                     : next == DATA ? SceneFormat::DATA_CHUNK
                                     : next == REFS ? SceneFormat::REFS_CHUNK
                                                    : 0;
      if (id != expected) {
        return Fail(reader.ChunkOffset(),
                    "object " + std::to_string(index) + " has its parts out of order");
      }
      ok = next == CLASS ? ReadClass(entry) : next == DATA ? ReadData(entry) : ReadRefs(entry);
      next = next == CLASS ? DATA : next == DATA ? REFS : COMPLETE;
    }
    if (!ok) return false;
    reader.CloseChunk();
  }
  if (opened != IO_END) return FailReading(reader.Offset(), "a broken object");
  // next still names the first part that was not found: an object that ends after DATA is reported
  // as having no references.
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
    return Fail(offset, "the class of object " + std::to_string(current) + " is cut short");
  }
  const Class_ID id(partA, partB);
  ClassDesc* desc = registry.Find(superClass, id);
  if (!desc) return Fail(offset, "unknown class " + ClassText(superClass, id));
  entry.desc = desc;
  if (!creating) return true;
  // Stored in the entry at once, so that the destructor finds the object if a check below fails.
  entry.object = desc->CreateInstance(1);
  if (!entry.object) {
    return Fail(offset, "class \"" + std::string(desc->DisplayName()) + "\" made no object");
  }
  // The file's class numbers chose the descriptor; what it made must carry the same ones, or the
  // object's Load would be given another class's data.
  if (entry.object->SuperClassCode() != superClass || !(entry.object->ClassID() == id)) {
    return Fail(offset, "class \"" + std::string(desc->DisplayName()) +
                            "\" made an object of another class");
  }
  return true;
}

// The first pass leaves the content unread, since only the object itself knows its layout.
bool SceneLoader::ReadData(Entry& entry) {
  if (!creating) return true;
  const std::size_t offset = reader.ChunkOffset();
  const int depth = reader.Depth();
  // The floor is at the DATA chunk only while the object's own Load runs. It goes back to 0
  // afterwards because ReadObject closes DATA itself, and CloseTo first returns to DATA's level if
  // Load left chunks open inside it.
  reader.SetFloor(depth);
  const IOResult r = entry.object->Load(&reader);
  reader.SetFloor(0);
  reader.CloseTo(depth);
  // A failure of the reader counts even when Load returned IO_OK.
  if (reader.Failed() || r != IO_OK) {
    return FailReading(offset, Describe(current) + " does not load from its data (result " +
                                   std::to_string(static_cast<int>(r)) + ")");
  }
  return true;
}

// The indexes are read while the graph is checked; making the objects, only the object's own
// slot count is compared with the file's.
bool SceneLoader::ReadRefs(Entry& entry) {
  const std::size_t offset = reader.ChunkOffset();
  std::uint32_t count = 0;
  if (ReadU32(&reader, count) != IO_OK) {
    return Fail(offset, "the references of " + Describe(current) + " are cut short");
  }
  if (creating) {
    // A file from before a class had its last slots gives fewer: those keep what construction
    // put in them.
    const int slots = entry.object->NumRefs();
    // The negative case is tested first, so the cast below it is exact. An object with 3 slots
    // accepts a file that gives 2, but not one that gives 4.
    if (slots < 0 || count > static_cast<std::uint32_t>(slots)) {
      return Fail(offset, Describe(current) + " has " + std::to_string(slots) +
                              " reference slots, the file gives " + std::to_string(count));
    }
    return true;
  }
  // Nothing is reserved from count, which is just a number in the file: a huge count in a short
  // chunk ends at the first index that cannot be read.
  for (std::uint32_t i = 0; i < count; ++i) {
    // Taken before the read, so it is where the index itself starts. refOffsets runs parallel to
    // refs and lets later errors point at the exact slot.
    entry.refOffsets.push_back(reader.Offset());
    std::int32_t index = 0;
    if (ReadI32(&reader, index) != IO_OK) {
      return Fail(offset, "the references of " + Describe(current) + " are cut short");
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
      // With 3 objects, -1 to 2 are valid. The whole graph is checked before the walk below, which
      // uses the indexes as subscripts.
      if (index < -1 || (index >= 0 && static_cast<std::size_t>(index) >= n)) {
        return Fail(entries[i].refOffsets[s],
                    "reference slot " + std::to_string(s) + " of " + Describe(i) +
                        " names object " + std::to_string(index) + ", of " + std::to_string(n));
      }
    }
  }
  // Objects are marked when they are pushed, not when they are popped, so a shared one is pending
  // only once and a cycle cannot keep the loop going.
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
  // The caller gets only the root, so an object that nothing leads to would have no owner to
  // release it.
  for (std::size_t i = 0; i < n; ++i) {
    if (!reached[i]) {
      return Fail(entries[i].offset, Describe(i) + " is not reachable from the root");
    }
  }
  return true;
}

// Depth first from the root: a reference to an object still being walked closes a cycle.
// Objects finish after everything they refer to; the reverse of that order puts each object
// before what it refers to.
bool SceneLoader::SortParentsFirst() {
  enum : std::uint8_t { UNSEEN, WALKING, FINISHED };
  std::vector<std::uint8_t> state(entries.size(), UNSEEN);
  // slot is the next slot to follow, so the walk resumes there once the object below has finished.
  struct Step {
    std::size_t object, slot;
  };
  std::vector<Step> path{{0, 0}};
  state[0] = WALKING;
  parentsFirst.clear();
  parentsFirst.reserve(entries.size());
  while (!path.empty()) {
    const std::size_t object = path.back().object;
    const Entry& entry = entries[object];
    if (path.back().slot == entry.refs.size()) {
      state[object] = FINISHED;
      parentsFirst.push_back(object);
      path.pop_back();
      continue;
    }
    // Moved on before anything is pushed: push_back can move the elements of path, and the object
    // must not follow the same slot again.
    const std::size_t slot = path.back().slot++;
    const std::int32_t index = entry.refs[slot];
    if (index < 0) continue;
    const auto target = static_cast<std::size_t>(index);
    // Also catches an object that refers to itself, since it is WALKING while its own slots are
    // followed.
    if (state[target] == WALKING) {
      return Fail(entry.refOffsets[slot],
                  "reference slot " + std::to_string(slot) + " of " + Describe(object) +
                      " would make a reference cycle through object " + std::to_string(index));
    }
    // A FINISHED target is an object shared by several slots: it is already in the order and needs
    // no second walk.
    if (state[target] == UNSEEN) {
      state[target] = WALKING;
      path.push_back({target, 0});
    }
  }
  // With 0 holding 1 and 2, and 1 holding 2, the objects finish as 2, 1, 0; reversed this is 0, 1,
  // 2, and the shared object comes after both of its holders.
  std::reverse(parentsFirst.begin(), parentsFirst.end());
  return true;
}

// Deletion, updates and evaluation go down the graph a level at a time, and an evaluation
// goes down every path: both are bounded here, from the leaves up. A map is a level, and so
// is any other object that refers to one that itself refers to others; so a map's generator
// holding its block adds none, and every path is at most two objects longer than its levels.
// A shared map counts once for each path that reaches it.
bool SceneLoader::CheckNesting() {
  // Far above the limit, so that the count is exact wherever it can be shown.
  constexpr std::uint64_t COUNT_CAP = std::uint64_t{SceneFormat::MAX_EVALUATIONS} << 32;
  const auto refersToAny = [&](std::size_t i) {
    return std::any_of(entries[i].refs.begin(), entries[i].refs.end(),
                       [](std::int32_t index) { return index >= 0; });
  };
  std::vector<std::size_t> depth(entries.size(), 0);
  std::vector<std::uint64_t> evaluations(entries.size(), 0);
  // Going backwards through parentsFirst, everything that an object refers to has its depth and
  // count ready before the object needs them.
  for (auto it = parentsFirst.rbegin(); it != parentsFirst.rend(); ++it) {
    const Entry& entry = entries[*it];
    const bool map = entry.desc->SuperClassCode() == TEXMAP_CLASS_CODE;
    std::size_t below = 0;
    bool level = map;
    std::uint64_t count = map ? 1 : 0;
    for (std::int32_t index : entry.refs) {
      if (index < 0) continue;
      // A map holding a generator that holds a plain block: the block has no references, so the
      // generator is no level, and the depths are 0, 0 and 1.
      level = level || refersToAny(static_cast<std::size_t>(index));
      below = std::max(below, depth[index]);
      // Added once per slot, so a map with the same leaf map in two slots counts 1 + 1 + 1 = 3.
      // Repeating that at every level gives 4095 at 12 levels, which passes, and 8191 at 13, which
      // does not. Two values of at most the cap cannot overflow 64 bits when added.
      count = std::min(COUNT_CAP, count + evaluations[index]);
    }
    depth[*it] = below + (level ? 1 : 0);
    evaluations[*it] = count;
  }
  const std::string root = Describe(0);
  // Every object is reachable from the root and neither figure shrinks on the way up, so the
  // root's values are the largest and the only ones to test.
  if (depth[0] > SceneFormat::MAX_NESTING) {
    return Fail(entries[0].offset, root + " holds sub-maps nested " + std::to_string(depth[0]) +
                                       " levels deep; the limit is " +
                                       std::to_string(SceneFormat::MAX_NESTING));
  }
  if (evaluations[0] > SceneFormat::MAX_EVALUATIONS) {
    // A count held at the cap is no longer exact, so the message gives it as a lower bound.
    const std::string count =
        (evaluations[0] == COUNT_CAP ? "more than " : "") + std::to_string(evaluations[0]);
    return Fail(entries[0].offset, root + " needs " + count +
                                       " map evaluations per sample (a shared sub-map counts "
                                       "once for each use); the limit is " +
                                       std::to_string(SceneFormat::MAX_EVALUATIONS));
  }
  return true;
}

// Since parents come first, an object still holds only what its construction and Load gave it when
// it is put into its parents' slots; its own references follow later.
bool SceneLoader::InstallReferences() {
  for (std::size_t i : parentsFirst) {
    ReferenceTarget* object = entries[i].object;
    // Goes over the slots the file gives, so further slots of the object are not touched.
    for (std::size_t s = 0; s < entries[i].refs.size(); ++s) {
      const std::int32_t index = entries[i].refs[s];
      ReferenceTarget* target = index < 0 ? nullptr : entries[index].object;
      const int slot = static_cast<int>(s);
      auto where = [&] { return "reference slot " + std::to_string(s) + " of " + Describe(i); };
      // Construction filled this slot and the file leaves it empty: that is refused, not carried
      // out, because the object may count on having something there.
      if (!target && object->GetReference(slot)) {
        return Fail(entries[i].refOffsets[s], where() + " cannot be empty");
      }
      // The graph has no cycle: a refusal here is the object's own.
      if (object->ReplaceReference(slot, target, 1) != REF_SUCCEED ||
          object->GetReference(slot) != target) {
        return Fail(entries[i].refOffsets[s],
                    where() + " does not take " + Describe(static_cast<std::size_t>(index)));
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
  // Nothing is deleted in this loop, so the set's arbitrary order does not matter. An empty slot
  // gives null, which is not in created, and objects that construction made are not in it either,
  // so they stay with their holders.
  for (ReferenceTarget* object : created) {
    for (int s = 0; s < object->NumRefs(); ++s) {
      if (created.count(object->GetReference(s))) object->ReplaceReference(s, nullptr, 0);
    }
  }
  // A load that stopped halfway leaves entries without an object; these are passed over.
  for (const Entry& e : entries) {
    if (e.object) e.object->DeleteMe();
  }
}

}  // namespace standin
