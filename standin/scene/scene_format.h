#pragma once
// What a scene file is made of, and what a load takes at most.
//
// Layout, version 1; numbers are little-endian:
//
//   byte 0    8 bytes  magic "LTSCENE" followed by 0x1A
//   byte 8    u32      version, 1
//   byte 12   chunks of ChunkWriter's layout: u16 id, u32 content length, content
//
//   0x0001 OBJECTS        every object reachable from the root, once; object 0 is the root
//     0x0010 OBJECT       one object, in index order
//       0x0011 CLASS      u32 super-class code, u32 and u32 the two parts of its Class_ID
//       0x0012 DATA       the chunks that the object's own Save wrote
//       0x0013 REFS       u32 slot count (the object's NumRefs), then one i32 per slot: the
//                         index of the object in that slot, -1 for none
//
// Objects are numbered depth first from the root, slots in order. A loader skips chunks of
// other ids where it expects none, so later versions can add to the layout; an object whose
// REFS give fewer slots than its class now has (a file from before the class had them) keeps
// what its construction put in the rest.
//
// Loading creates each object with its descriptor's CreateInstance(1), runs its Load on its
// DATA chunk, then installs every reference with ReplaceReference, which releases what
// construction had put in the slot. A file is refused, with nothing left behind, when it is
// cut short, has the wrong magic or version, a length past its end or its parent chunk, an
// unknown class, more reference slots than the object has, a reference index out of range, an
// object not reachable from the root, a
// reference the framework refuses (a cycle) or the object does not take (the wrong kind), or
// none in a slot that the object cannot do without (one its construction filled), and when
// its objects nest deeper, or one sample of it would evaluate more maps, than the limits
// below allow.
#include <cstddef>
#include <cstdint>

namespace standin {

struct SceneFormat {
  static constexpr std::uint8_t MAGIC[8] = {'L', 'T', 'S', 'C', 'E', 'N', 'E', 0x1A};
  static constexpr std::uint32_t VERSION = 1;
  static constexpr std::size_t HEADER_SIZE = sizeof MAGIC + 4;

  // What a load takes at most. Files: 64 MiB, far above any scene a user makes. Nesting: the
  // levels of maps (a map is one level, its sub-maps the next) and of any other object that
  // refers to one that refers to others, which bounds every walk down the graph. Evaluations: the maps one color or mono sample
  // evaluates, counting a shared sub-map once for each path to it; a bump sample takes four
  // mono samples of the root's sub-maps.
  static constexpr std::size_t MAX_FILE_SIZE = std::size_t{64} << 20;
  static constexpr std::size_t MAX_NESTING = 1000;
  static constexpr std::uint64_t MAX_EVALUATIONS = 4096;

  static constexpr std::uint16_t OBJECTS_CHUNK = 0x0001;
  static constexpr std::uint16_t OBJECT_CHUNK = 0x0010;
  static constexpr std::uint16_t CLASS_CHUNK = 0x0011;
  static constexpr std::uint16_t DATA_CHUNK = 0x0012;
  static constexpr std::uint16_t REFS_CHUNK = 0x0013;
};

}  // namespace standin
