/*
 * Takes nested chunks apart and shortens one without breaking those around it. Parse builds a tree
 * whose headers are offsets into the whole buffer, and Cut uses those offsets to remove bytes and
 * rewrite lengths. The tree must therefore come from the very bytes given to Cut.
 */
#include "app/validate/chunk_tree.h"

namespace lumatide_host {

namespace {
std::uint32_t Length(std::span<const std::uint8_t> bytes, std::size_t header) {
  return static_cast<std::uint32_t>(bytes[header + 2]) | static_cast<std::uint32_t>(bytes[header + 3]) << 8 |
         static_cast<std::uint32_t>(bytes[header + 4]) << 16 | static_cast<std::uint32_t>(bytes[header + 5]) << 24;
}

void SetLength(std::vector<std::uint8_t>& bytes, std::size_t header, std::size_t length) {
  for (int i = 0; i < 4; ++i) bytes[header + 2 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
}
}  // namespace

bool ChunkTree::Parse(std::span<const std::uint8_t> bytes, std::size_t begin, std::size_t end,
                      std::vector<ChunkNode>& chunks) {
  chunks.clear();
  for (std::size_t at = begin; at < end;) {
    if (end - at < HEADER_SIZE) return false;
    ChunkNode node;
    node.id = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
    node.header = at;
    node.length = Length(bytes, at);
    // Subtracting from what is left cannot wrap, as the test above ensures room for a header.
    if (node.length > end - at - HEADER_SIZE) return false;
    const std::size_t content = at + HEADER_SIZE;
    // Content that does not divide exactly into chunks is plain data, not an error. The chunks
    // found before the mismatch are dropped, so the node becomes a leaf.
    if (node.length >= HEADER_SIZE && !Parse(bytes, content, content + node.length, node.children)) {
      node.children.clear();
    }
    at = content + node.length;
    chunks.push_back(std::move(node));
  }
  return true;
}

std::vector<std::uint8_t> ChunkTree::Frame(std::uint16_t id, std::span<const std::uint8_t> content) {
  std::vector<std::uint8_t> bytes(HEADER_SIZE);
  bytes[0] = static_cast<std::uint8_t>(id);
  bytes[1] = static_cast<std::uint8_t>(id >> 8);
  SetLength(bytes, 0, content.size());
  bytes.insert(bytes.end(), content.begin(), content.end());
  return bytes;
}

std::vector<std::uint8_t> ChunkTree::Cut(std::span<const std::uint8_t> bytes, const std::vector<ChunkNode>& top,
                                         const std::vector<std::size_t>& path, std::size_t keep) {
  std::vector<const ChunkNode*> around;
  const std::vector<ChunkNode>* level = &top;
  for (std::size_t i : path) {
    around.push_back(&(*level)[i]);
    level = &around.back()->children;
  }
  // Needs a path of at least one index, and keep no greater than the chunk's length.
  const ChunkNode& cut = *around.back();
  const std::size_t removed = cut.length - keep;
  const std::size_t from = cut.header + HEADER_SIZE + keep;
  std::vector<std::uint8_t> out(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(from));
  out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from + removed), bytes.end());
  // Enclosing headers lie before the cut, so their offsets still hold. Cutting a 20-byte content
  // to 5 removes 15, and a parent of 26 becomes 11.
  for (const ChunkNode* node : around) SetLength(out, node->header, node->length - removed);
  return out;
}

}  // namespace lumatide_host
