#pragma once
// Little-endian bytes of the resource formats, appended in order.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class ByteWriter {
 public:
  void U8(std::uint8_t value) { bytes.push_back(value); }
  void U16(std::uint16_t value);
  void U32(std::uint32_t value);
  void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  // ASCII text widened to UTF-16, with its terminating zero.
  void Utf16(std::string_view ascii);
  void Append(std::span<const std::uint8_t> data) {
    bytes.insert(bytes.end(), data.begin(), data.end());
  }
  // Zero bytes up to the next multiple of alignment.
  void AlignTo(std::size_t alignment);

  std::size_t Size() const { return bytes.size(); }
  const std::vector<std::uint8_t>& Bytes() const { return bytes; }

 private:
  std::vector<std::uint8_t> bytes;
};
