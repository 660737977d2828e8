/*
 * Walks nested chunks in memory with one position and a stack of open chunks. OpenChunk pushes a
 * chunk only once its header and length fit inside the current limit, so an inner end never passes
 * an outer one and the position never passes the limit; the subtractions from Limit() rely on
 * that. CloseChunk jumps to the chunk's end, skipping whatever was left unread. The free functions
 * at the end build plain values on any ILoad's Read.
 */
#include "standin/files/chunk_reader.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace standin {

namespace {
constexpr std::size_t HEADER_SIZE = 6;

std::uint32_t GetLittleEndian(const std::uint8_t* at, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return value;
}

std::string Hex16(std::uint16_t id) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", id);
  return text;
}
}  // namespace

// A start past the data is pulled back to its end, so the first OpenChunk gives IO_END instead of
// the bytes left wrapping to a huge number.
ChunkReader::ChunkReader(std::span<const std::uint8_t> data, std::size_t start)
    : data(data), pos(start > data.size() ? data.size() : start) {}

std::size_t ChunkReader::ChunkOffset() const {
  return open.empty() ? 0 : open.back().header;
}

void ChunkReader::Fail(std::size_t offset, std::string message) {
  if (!error.empty()) return;
  error = std::move(message);
  errorOffset = offset;
}

IOResult ChunkReader::OpenChunk() {
  const std::size_t limit = Limit();
  if (pos == limit) return IO_END;
  // Named only for an error: a chunk opened whole builds no text.
  const auto parent = [this] {
    return open.empty() ? std::string("the file") : "its parent chunk " + Hex16(open.back().id);
  };
  if (limit - pos < HEADER_SIZE) {
    Fail(pos, "a chunk header is cut short by the end of " + parent());
    pos = limit;
    return IO_ERROR;
  }
  const auto id = static_cast<std::uint16_t>(GetLittleEndian(&data[pos], 2));
  const std::uint32_t length = GetLittleEndian(&data[pos + 2], 4);
  // Compared by subtraction, because pos + HEADER_SIZE + length could wrap where size_t has 32
  // bits. With 20 bytes left, a length of 14 fits exactly and 15 is refused.
  if (length > limit - pos - HEADER_SIZE) {
    Fail(pos, "chunk " + Hex16(id) + " claims " + std::to_string(length) +
                  " bytes, past the end of " + parent() + " at byte " + std::to_string(limit));
    pos = limit;
    return IO_ERROR;
  }
  open.push_back({id, pos, pos + HEADER_SIZE + length});
  pos += HEADER_SIZE;
  return IO_OK;
}

std::uint16_t ChunkReader::CurrentChunkId() {
  return open.empty() ? 0 : open.back().id;
}

IOResult ChunkReader::CloseChunk() {
  // With a floor of 2 and two chunks open this fails although a chunk is open, and the position
  // stays where it is.
  if (Depth() <= floor) {
    Fail(pos, "a chunk was closed that was never opened");
    return IO_ERROR;
  }
  pos = open.back().end;
  open.pop_back();
  return IO_OK;
}

void ChunkReader::CloseTo(int depth) {
  // The floor is not looked at here, so the caller that set it can close what a Load left open.
  // The second test keeps a negative depth from popping an empty stack.
  while (Depth() > depth && Depth() > 0) {
    pos = open.back().end;
    open.pop_back();
  }
}

IOResult ChunkReader::Read(void* out, std::size_t size, std::size_t* read) {
  if (read) *read = 0;
  if (size == 0) return IO_OK;
  if (!out) return IO_ERROR;
  const std::size_t left = Limit() - pos;
  if (left == 0) return IO_END;
  // A read stops at the chunk's end and still gives IO_OK: asking for 10 bytes with 4 left sets
  // *read to 4.
  const std::size_t n = size < left ? size : left;
  std::memcpy(out, &data[pos], n);
  pos += n;
  if (read) *read = n;
  return IO_OK;
}

IOResult ReadBytes(ILoad* iload, void* data, std::size_t size) {
  if (size == 0) return IO_OK;
  std::size_t read = 0;
  if (iload->Read(data, size, &read) != IO_OK) return IO_ERROR;
  return read == size ? IO_OK : IO_ERROR;
}

IOResult ReadU8(ILoad* iload, std::uint8_t& value) {
  return ReadBytes(iload, &value, 1);
}

IOResult ReadU32(ILoad* iload, std::uint32_t& value) {
  std::uint8_t buffer[4];
  const IOResult r = ReadBytes(iload, buffer, sizeof buffer);
  // On failure value is left alone, so a caller's default survives a value cut short.
  if (r == IO_OK) value = GetLittleEndian(buffer, 4);
  return r;
}

IOResult ReadI32(ILoad* iload, std::int32_t& value) {
  std::uint32_t u = 0;
  const IOResult r = ReadU32(iload, u);
  if (r == IO_OK) value = static_cast<std::int32_t>(u);
  return r;
}

IOResult ReadF32(ILoad* iload, float& value) {
  std::uint32_t u = 0;
  const IOResult r = ReadU32(iload, u);
  if (r == IO_OK) value = std::bit_cast<float>(u);
  return r;
}

}  // namespace standin
