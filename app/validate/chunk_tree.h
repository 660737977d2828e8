#pragma once
// The chunks of what an object saved, as the persistence checks take them apart and put them
// together again in the layout of the host's chunk streams (a 16-bit id and a 32-bit length,
// little-endian, then the content).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lumatide_host {

struct ChunkNode {
  std::uint16_t id = 0;
  std::size_t header = 0;  // offset of its header
  std::size_t length = 0;  // of its content
  // The chunks its content is made of, when it is made of nothing else.
  std::vector<ChunkNode> children;
};

class ChunkTree {
 public:
  static constexpr std::size_t HEADER_SIZE = 6;

  // The chunks of bytes from begin to end, exactly filling it; false when they do not.
  static bool Parse(std::span<const std::uint8_t> bytes, std::size_t begin, std::size_t end,
                    std::vector<ChunkNode>& chunks);
  // A chunk of id holding content.
  static std::vector<std::uint8_t> Frame(std::uint16_t id, std::span<const std::uint8_t> content);
  // bytes with the content of the chunk at path (indexes from the top level down) cut to keep
  // bytes, its length and those of the chunks around it made to agree.
  static std::vector<std::uint8_t> Cut(std::span<const std::uint8_t> bytes, const std::vector<ChunkNode>& top,
                                       const std::vector<std::size_t>& path, std::size_t keep);
};

}  // namespace lumatide_host
