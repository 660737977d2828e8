#pragma once
// A save stream into memory. Each chunk is a 6-byte header, the 16-bit id and the 32-bit
// length of its content (both little-endian), followed by that content: plain bytes, nested
// chunks, or both.
#include <cstdint>
#include <vector>

#include "host/iosave.h"

namespace standin {

class HOST_API ChunkWriter : public ISave {
 public:
  void BeginChunk(std::uint16_t id) override;
  // Closes the chunk begun last; without an open chunk it marks the stream failed.
  void EndChunk() override;
  IOResult Write(const void* data, std::size_t size, std::size_t* written) override;

  const std::vector<std::uint8_t>& Bytes() const { return bytes; }
  int OpenChunks() const { return static_cast<int>(open.size()); }
  // A chunk grew past what its length can hold, or EndChunk came without a chunk.
  bool Failed() const { return failed; }

 private:
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> open;  // header offsets of the open chunks, innermost last
  bool failed = false;
};

// Plain values on any save stream, little-endian whatever the machine. False when the
// stream took less than all.
HOST_API bool WriteBytes(ISave* isave, const void* data, std::size_t size);
HOST_API bool WriteU8(ISave* isave, std::uint8_t value);
HOST_API bool WriteU32(ISave* isave, std::uint32_t value);
HOST_API bool WriteI32(ISave* isave, std::int32_t value);
HOST_API bool WriteF32(ISave* isave, float value);  // the bit pattern, NaNs included

}  // namespace standin
