#pragma once
// A load stream over bytes in memory, in the chunk layout of ChunkWriter. Every header and
// every read is checked against the open chunk and all its parents; the first fault met is
// kept with its byte offset, so a caller can tell a broken file from one that merely ended.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/iosave.h"

namespace standin {

class HOST_API ChunkReader : public ILoad {
 public:
  // Reads data from offset start on; offsets count from the start of data.
  explicit ChunkReader(std::span<const std::uint8_t> data, std::size_t start = 0);

  // IO_END at the end of the current level; IO_ERROR for a header cut short or a length past
  // the end of the parent (the rest of that level is then skipped, so loops end).
  IOResult OpenChunk() override;
  // The id of the innermost open chunk; 0 with none open.
  std::uint16_t CurrentChunkId() override;
  IOResult CloseChunk() override;
  IOResult Read(void* data, std::size_t size, std::size_t* read) override;

  std::size_t Offset() const { return pos; }
  int Depth() const { return static_cast<int>(open.size()); }
  // Byte offset of the innermost open chunk's header.
  std::size_t ChunkOffset() const;
  // Bytes left before the end of the innermost open chunk, or of the data.
  std::size_t Remaining() const { return Limit() - pos; }
  // Chunks at or below depth cannot be closed by CloseChunk: a caller hands a chunk's content
  // to someone else's Load this way and gets it back whole.
  void SetFloor(int depth) { floor = depth; }
  // Closes chunks until depth are open.
  void CloseTo(int depth);

  bool Failed() const { return !error.empty(); }
  const std::string& Error() const { return error; }
  std::size_t ErrorOffset() const { return errorOffset; }
  // Records a fault found by the caller, unless an earlier one is recorded.
  void Fail(std::size_t offset, std::string message);

 private:
  struct Open {
    std::uint16_t id;
    std::size_t header, end;
  };
  std::size_t Limit() const { return open.empty() ? data.size() : open.back().end; }

  std::span<const std::uint8_t> data;
  std::size_t pos;
  std::vector<Open> open;
  int floor = 0;
  std::string error;
  std::size_t errorOffset = 0;
};

// Plain values from any load stream, little-endian. IO_OK only when every byte was there;
// IO_ERROR for a value cut short.
HOST_API IOResult ReadBytes(ILoad* iload, void* data, std::size_t size);
HOST_API IOResult ReadU8(ILoad* iload, std::uint8_t& value);
HOST_API IOResult ReadU32(ILoad* iload, std::uint32_t& value);
HOST_API IOResult ReadI32(ILoad* iload, std::int32_t& value);
HOST_API IOResult ReadF32(ILoad* iload, float& value);

}  // namespace standin
