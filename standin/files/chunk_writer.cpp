/*
 * Builds the chunk stream in one growing byte vector. BeginChunk appends a header with the id and
 * a zero length and remembers where it starts; EndChunk takes the newest start and fills in the
 * length from how far the vector has grown. Chunks therefore end innermost first, and a parent's
 * length counts its children's headers too.
 */
#include "standin/files/chunk_writer.h"

#include <bit>
#include <limits>

namespace standin {

namespace {
constexpr std::size_t HEADER_SIZE = 6;

void PutLittleEndian(std::uint8_t* at, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
}  // namespace

void ChunkWriter::BeginChunk(std::uint16_t id) {
  // An offset rather than a pointer, since later growth may move the bytes.
  open.push_back(bytes.size());
  bytes.resize(bytes.size() + HEADER_SIZE);
  PutLittleEndian(&bytes[open.back()], id, 2);
}

void ChunkWriter::EndChunk() {
  if (open.empty()) {
    failed = true;
    return;
  }
  const std::size_t header = open.back();
  open.pop_back();
  // A header at 10 in a stream now 30 bytes long gives 30 - 10 - 6 = 14.
  const std::size_t length = bytes.size() - header - HEADER_SIZE;
  if (length > std::numeric_limits<std::uint32_t>::max()) {
    // The chunk is already off the stack, so the EndChunk calls of its parents still match their
    // own headers.
    failed = true;
    return;
  }
  PutLittleEndian(&bytes[header + 2], static_cast<std::uint32_t>(length), 4);
}

IOResult ChunkWriter::Write(const void* data, std::size_t size, std::size_t* written) {
  if (written) *written = 0;
  if (size == 0) return IO_OK;
  if (!data) return IO_ERROR;
  const auto* from = static_cast<const std::uint8_t*>(data);
  bytes.insert(bytes.end(), from, from + size);
  if (written) *written = size;
  return IO_OK;
}

bool WriteBytes(ISave* isave, const void* data, std::size_t size) {
  std::size_t written = 0;
  return isave->Write(data, size, &written) == IO_OK && written == size;
}

bool WriteU8(ISave* isave, std::uint8_t value) {
  return WriteBytes(isave, &value, 1);
}

bool WriteU32(ISave* isave, std::uint32_t value) {
  std::uint8_t buffer[4];
  PutLittleEndian(buffer, value, 4);
  return WriteBytes(isave, buffer, sizeof buffer);
}

bool WriteI32(ISave* isave, std::int32_t value) {
  return WriteU32(isave, static_cast<std::uint32_t>(value));
}

bool WriteF32(ISave* isave, float value) {
  return WriteU32(isave, std::bit_cast<std::uint32_t>(value));
}

}  // namespace standin
