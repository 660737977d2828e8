// libFuzzer target with a mutator of its own: it reads its input as a scene file's tree of
// chunks and mutates the tree rather than the bytes (chunks deleted, duplicated, moved to
// other parents, wrapped in new chunks or unwrapped, ids and lengths changed, reference
// indexes and classes rewritten, objects copied and shared), so that most inputs get past
// the chunk layer and reach the graph checks and the objects' own loads. Inputs are checked
// as scene_check.h says.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "fuzz/scene_check.h"
#include "standin/maps/checker_map.h"
#include "standin/objects/param_block.h"
#include "standin/maps/solid_map.h"
#include "standin/maps/std_uvgen.h"
#include "texture/lumatide_identity.h"

using namespace standin;

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {
using Bytes = std::vector<std::uint8_t>;
using Random = std::minstd_rand;

constexpr std::size_t CHUNK_HEADER = 6;
constexpr int MAX_PARSE_DEPTH = 64;

struct Chunk {
  std::uint16_t id = 0;
  std::optional<std::uint32_t> length;  // a length that need not match the content
  bool container = false;
  std::vector<Chunk> children;  // of a container
  // A leaf's bytes: where they lie in the input being mutated, until a mutation changes them
  // and they are copied into owned, so that reading a tree copies no bytes.
  std::span<const std::uint8_t> view;
  Bytes owned;
  bool isOwned = false;

  std::span<const std::uint8_t> Raw() const { return isOwned ? std::span(owned) : view; }
  Bytes& Own() {
    if (!isOwned) owned.assign(view.begin(), view.end());
    isOwned = true;
    return owned;
  }
  void SetRaw(Bytes bytes) {
    owned = std::move(bytes);
    isOwned = true;
  }
};

struct Tree {
  Bytes header;  // the first bytes, up to the header's size
  std::vector<Chunk> chunks;
  Bytes tail;  // what does not read as chunks
};

std::uint32_t Get32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void Put16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// How many chunks lie one after another from the start of bytes, and how many bytes they take.
std::size_t CountChunks(std::span<const std::uint8_t> bytes, std::size_t& taken) {
  std::size_t count = 0;
  taken = 0;
  while (bytes.size() - taken >= CHUNK_HEADER) {
    const std::uint32_t length = Get32(&bytes[taken + 2]);
    if (length > bytes.size() - taken - CHUNK_HEADER) break;
    taken += CHUNK_HEADER + length;
    ++count;
  }
  return count;
}

// Chunks one after another over the whole of bytes, or as many as fit, into chunks; parsed:
// how many bytes they took, the rest being a tail. The chunks already in the list are
// reused, their lists of children too, so that reading a tree into the one read before
// allocates nothing unless it is the larger.
void ParseList(std::span<const std::uint8_t> bytes, int depth, std::vector<Chunk>& chunks,
               std::size_t& parsed) {
  const std::size_t count = CountChunks(bytes, parsed);
  chunks.resize(count);
  std::size_t at = 0;
  for (Chunk& c : chunks) {
    const std::uint32_t length = Get32(&bytes[at + 2]);
    c.id = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
    c.length.reset();
    c.owned.clear();
    c.isOwned = false;
    c.view = {};
    const auto content = bytes.subspan(at + CHUNK_HEADER, length);
    std::size_t taken = 0;
    // A container: its content is chunks to its very end.
    c.container = depth < MAX_PARSE_DEPTH && CountChunks(content, taken) > 0 &&
                  taken == content.size();
    if (c.container) {
      std::size_t inner = 0;
      ParseList(content, depth + 1, c.children, inner);
    } else {
      c.children.clear();
      c.view = content;
    }
    at += CHUNK_HEADER + length;
  }
}

// Into t, reusing what it holds (see ParseList).
void Parse(std::span<const std::uint8_t> bytes, Tree& t) {
  const std::size_t header = std::min(bytes.size(), SceneFile::HEADER_SIZE);
  t.header.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(header));
  std::size_t parsed = 0;
  ParseList(bytes.subspan(header), 0, t.chunks, parsed);
  const auto tail = bytes.subspan(header + parsed);
  t.tail.assign(tail.begin(), tail.end());
}

void Write(const Chunk& c, Bytes& out) {
  Put16(out, c.id);
  const std::size_t at = out.size();
  Put32(out, 0);
  const std::size_t start = out.size();
  if (c.container) {
    for (const Chunk& child : c.children) Write(child, out);
  } else {
    const auto raw = c.Raw();
    out.insert(out.end(), raw.begin(), raw.end());
  }
  const auto length = c.length.value_or(static_cast<std::uint32_t>(out.size() - start));
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(length >> (8 * i));
}

// Into out, which keeps its room from one input to the next.
void Write(const Tree& t, Bytes& out) {
  out.assign(t.header.begin(), t.header.end());
  for (const Chunk& c : t.chunks) Write(c, out);
  out.insert(out.end(), t.tail.begin(), t.tail.end());
}

// Every list of chunks in the tree, the top level first; and every chunk with its list.
struct Place {
  std::vector<Chunk>* list;
  std::size_t index;
  Chunk& Get() const { return (*list)[index]; }
};

struct Places {
  std::vector<std::vector<Chunk>*> lists;
  std::vector<Place> places;

  // Made anew for a tree; the vectors keep their room from one input to the next, so that
  // taking stock of a tree allocates nothing once the trees stop growing.
  void Of(Tree& t) {
    lists.clear();
    places.clear();
    Collect(t.chunks);
  }

 private:
  void Collect(std::vector<Chunk>& list) {
    lists.push_back(&list);
    for (std::size_t i = 0; i < list.size(); ++i) {
      places.push_back({&list, i});
      if (list[i].container) Collect(list[i].children);
    }
  }
};

template <typename T>
T& Pick(std::vector<T>& items, Random& random) {
  return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)];
}

std::uint32_t Below(std::uint32_t n, Random& random) {
  return n ? std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random) : 0;
}

// The scene layout's own ids, and the classes the registry knows.
constexpr std::uint16_t KNOWN_IDS[] = {SceneFile::OBJECTS_CHUNK, SceneFile::OBJECT_CHUNK,
                                       SceneFile::CLASS_CHUNK, SceneFile::DATA_CHUNK,
                                       SceneFile::REFS_CHUNK};

Bytes ClassBytes(SClass_ID superClass, Class_ID id) {
  Bytes b;
  Put32(b, superClass);
  Put32(b, id.PartA());
  Put32(b, id.PartB());
  return b;
}

std::vector<Bytes>& KnownClasses() {
  static std::vector<Bytes> known = {ClassBytes(TEXMAP_CLASS_CODE, LUMATIDE_CLASS_ID),
                                     ClassBytes(TEXMAP_CLASS_CODE, CHECKER_MAP_CLASS_ID),
                                     ClassBytes(TEXMAP_CLASS_CODE, SOLID_MAP_CLASS_ID),
                                     ClassBytes(UVGEN_CLASS_CODE, STD_UVGEN_CLASS_ID),
                                     ClassBytes(PARAMBLOCK_CLASS_CODE, PARAM_BLOCK_CLASS_ID)};
  return known;
}

// The objects of the first object list, for edits that keep to the graph.
std::vector<Chunk>* ObjectList(Tree& t) {
  for (Chunk& c : t.chunks) {
    if (c.id == SceneFile::OBJECTS_CHUNK && c.container) return &c.children;
  }
  return nullptr;
}

Chunk* Part(Chunk& object, std::uint16_t id) {
  if (!object.container) return nullptr;
  for (Chunk& c : object.children) {
    if (c.id == id && !c.container) return &c;
  }
  return nullptr;
}

// One change to the tree; false when it found nothing to change.
bool Mutate(Tree& t, Places& index, Random& random) {
  index.Of(t);
  std::vector<std::vector<Chunk>*>& lists = index.lists;
  std::vector<Place>& places = index.places;
  std::vector<Chunk>* objects = ObjectList(t);
  const auto objectCount = static_cast<std::uint32_t>(objects ? objects->size() : 0);
  switch (Below(12, random)) {
    case 0: {  // delete a chunk
      if (places.empty()) return false;
      const Place p = Pick(places, random);
      p.list->erase(p.list->begin() + static_cast<std::ptrdiff_t>(p.index));
      return true;
    }
    case 1: {  // a copy of a chunk anywhere
      if (places.empty()) return false;
      const Chunk copy = Pick(places, random).Get();
      std::vector<Chunk>* to = Pick(lists, random);
      to->insert(to->begin() + Below(static_cast<std::uint32_t>(to->size()) + 1, random), copy);
      return true;
    }
    case 2: {  // move a chunk to another parent: taken out first, so never into itself
      if (places.empty()) return false;
      const Place p = Pick(places, random);
      Chunk moved = std::move(p.Get());
      p.list->erase(p.list->begin() + static_cast<std::ptrdiff_t>(p.index));
      index.Of(t);
      std::vector<Chunk>* to = Pick(lists, random);
      to->insert(to->begin() + Below(static_cast<std::uint32_t>(to->size()) + 1, random),
                 std::move(moved));
      return true;
    }
    case 3: {  // exchange two chunks of one list
      std::vector<Chunk>* list = Pick(lists, random);
      if (list->size() < 2) return false;
      const auto n = static_cast<std::uint32_t>(list->size());
      std::swap((*list)[Below(n, random)], (*list)[Below(n, random)]);
      return true;
    }
    case 4: {  // another id: one of the layout's, one met in the file, or any
      if (places.empty()) return false;
      Chunk& c = Pick(places, random).Get();
      const std::uint32_t how = Below(3, random);
      c.id = how == 0   ? KNOWN_IDS[Below(std::size(KNOWN_IDS), random)]
             : how == 1 ? Pick(places, random).Get().id
                        : static_cast<std::uint16_t>(random());
      return true;
    }
    case 5: {  // a length that lies: off by one, zero, past the end, or any
      if (places.empty()) return false;
      Chunk& c = Pick(places, random).Get();
      static Bytes content;
      content.clear();
      Write(c, content);
      const auto actual = static_cast<std::uint32_t>(content.size() - CHUNK_HEADER);
      const std::uint32_t lies[] = {actual + 1,
                                    actual - 1,
                                    0,
                                    0xFFFFFFFF,
                                    actual + Below(64, random),
                                    static_cast<std::uint32_t>(random())};
      c.length = lies[Below(std::size(lies), random)];
      return true;
    }
    case 6: {  // wrap a chunk in new ones, one level or many
      if (places.empty()) return false;
      const Place p = Pick(places, random);
      const std::uint16_t id = KNOWN_IDS[Below(std::size(KNOWN_IDS), random)];
      for (std::uint32_t levels = 1 + Below(random() % 8 ? 2 : 200, random); levels; --levels) {
        Chunk outer;
        outer.id = id;
        outer.container = true;
        outer.children.push_back(std::move(p.Get()));
        p.Get() = std::move(outer);
      }
      return true;
    }
    case 7: {  // unwrap: a container's children take its place
      if (places.empty()) return false;
      const Place p = Pick(places, random);
      if (!p.Get().container) return false;
      std::vector<Chunk> children = std::move(p.Get().children);
      p.list->erase(p.list->begin() + static_cast<std::ptrdiff_t>(p.index));
      p.list->insert(p.list->begin() + static_cast<std::ptrdiff_t>(p.index), children.begin(),
                     children.end());
      return true;
    }
    case 8: {  // a reference to another object, to none, or out of range; or another count
      if (!objects || objects->empty()) return false;
      Chunk* refs = Part(Pick(*objects, random), SceneFile::REFS_CHUNK);
      if (!refs || refs->Raw().size() < 4) return false;
      const std::uint32_t slots = static_cast<std::uint32_t>(refs->Raw().size() - 4) / 4;
      const std::int32_t targets[] = {-1, static_cast<std::int32_t>(Below(objectCount, random)),
                                      static_cast<std::int32_t>(objectCount), -2,
                                      static_cast<std::int32_t>(random())};
      if (slots == 0 || Below(8, random) == 0) {
        const std::uint32_t count = Below(2, random) ? slots + 1 : static_cast<std::uint32_t>(random());
        std::memcpy(refs->Own().data(), &count, 4);
      } else {
        const std::int32_t target = targets[Below(std::size(targets), random)];
        std::memcpy(refs->Own().data() + 4 + 4 * Below(slots, random), &target, 4);
      }
      return true;
    }
    case 9: {  // another class, known or another object's
      if (!objects || objects->empty()) return false;
      Chunk* cls = Part(Pick(*objects, random), SceneFile::CLASS_CHUNK);
      if (!cls) return false;
      if (Below(2, random)) {
        cls->SetRaw(Pick(KnownClasses(), random));
      } else if (Chunk* other = Part(Pick(*objects, random), SceneFile::CLASS_CHUNK)) {
        const auto raw = other->Raw();
        cls->SetRaw(Bytes(raw.begin(), raw.end()));
      }
      return true;
    }
    case 10: {  // a copy of an object at the end of the list, shared from another's slot
      if (!objects || objects->empty()) return false;
      objects->push_back(Pick(*objects, random));
      Chunk* refs = Part(Pick(*objects, random), SceneFile::REFS_CHUNK);
      if (!refs || refs->Raw().size() < 8) return true;
      const auto target = static_cast<std::int32_t>(objects->size() - 1);
      const std::uint32_t slots = static_cast<std::uint32_t>(refs->Raw().size() - 4) / 4;
      std::memcpy(refs->Own().data() + 4 + 4 * Below(slots, random), &target, 4);
      return true;
    }
    default: {  // the bytes of one leaf, as libFuzzer mutates bytes
      const auto isLeaf = [](const Place& p) { return !p.Get().container; };
      const auto leaves =
          static_cast<std::uint32_t>(std::count_if(places.begin(), places.end(), isLeaf));
      if (leaves == 0) return false;
      auto leaf = std::find_if(places.begin(), places.end(), isLeaf);
      for (std::uint32_t skip = Below(leaves, random); skip; --skip) {
        leaf = std::find_if(leaf + 1, places.end(), isLeaf);
      }
      Bytes& raw = leaf->Get().Own();
      const std::size_t size = raw.size();
      raw.resize(size * 2 + 16);
      raw.resize(LLVMFuzzerMutate(raw.data(), size, raw.size()));
      return true;
    }
  }
}
}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  Random random(seed);
  static Tree tree;
  Parse({data, size}, tree);
  static Places index;
  bool changed = false;
  for (std::uint32_t n = 1 + Below(4, random); n; --n) changed |= Mutate(tree, index, random);
  static Bytes out;
  Write(tree, out);
  if (!changed || out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, out.data(), out.size());
  return out.size();
}

// A chunk of the second input put somewhere in the first.
extern "C" std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* data1, std::size_t size1,
                                                 const std::uint8_t* data2, std::size_t size2,
                                                 std::uint8_t* out, std::size_t maxOutSize,
                                                 unsigned int seed) {
  Random random(seed);
  static Tree into, from;
  Parse({data1, size1}, into);
  Parse({data2, size2}, from);
  static Places intoIndex, fromIndex;
  intoIndex.Of(into);
  fromIndex.Of(from);
  if (fromIndex.places.empty()) return 0;
  const Chunk& chunk = Pick(fromIndex.places, random).Get();
  std::vector<Chunk>* to = Pick(intoIndex.lists, random);
  to->insert(to->begin() + Below(static_cast<std::uint32_t>(to->size()) + 1, random), chunk);
  static Bytes bytes;
  Write(into, bytes);
  if (bytes.size() > maxOutSize) return 0;
  std::memcpy(out, bytes.data(), bytes.size());
  return bytes.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scene_check::Check(std::span<const std::uint8_t>(data, size));
  return 0;
}
