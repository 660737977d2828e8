#pragma once
// Chunked save and load streams of the host's scene files.
#include <cstddef>
#include <cstdint>

#include "host/host_api.h"

enum IOResult : int {
  IO_OK = 0,
  IO_END = 1,    // no further chunk, or a read past the end of the open chunk
  IO_ERROR = 2,  // malformed or unreadable data
};

// Writes nested chunks. Each BeginChunk is closed by the matching EndChunk; what is written
// between the two forms the chunk's content.
class HOST_API ISave {
 public:
  virtual void BeginChunk(std::uint16_t id) = 0;
  virtual void EndChunk() = 0;
  virtual IOResult Write(const void* data, std::size_t size, std::size_t* written) = 0;

 protected:
  ~ISave() = default;
};

// Reads nested chunks. OpenChunk enters the next chunk of the current level and gives IO_END
// when none is left; CloseChunk moves past the open chunk however much of it was read. Reads
// never cross the end of the open chunk: a read that meets it gives IO_OK with *read short of
// size, and IO_END when nothing of the chunk is left.
class HOST_API ILoad {
 public:
  virtual IOResult OpenChunk() = 0;
  virtual std::uint16_t CurrentChunkId() = 0;
  virtual IOResult CloseChunk() = 0;
  virtual IOResult Read(void* data, std::size_t size, std::size_t* read) = 0;

 protected:
  ~ILoad() = default;
};
