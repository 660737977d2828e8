#pragma once
// Little-endian fields of the binary formats, read and patched in place by tests.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

inline std::uint16_t Word(std::span<const std::uint8_t> b, std::size_t at) {
  // Bytes 34 12 give 0x1234.
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
inline std::uint32_t Dword(std::span<const std::uint8_t> b, std::size_t at) {
  // Widened before the shift, as a 16-bit value would promote to signed int.
  return Word(b, at) | static_cast<std::uint32_t>(Word(b, at + 2)) << 16;
}
inline void PutWord(std::span<std::uint8_t> b, std::size_t at, std::uint16_t value) {
  b[at] = static_cast<std::uint8_t>(value & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
inline void PutDword(std::span<std::uint8_t> b, std::size_t at, std::uint32_t value) {
  PutWord(b, at, static_cast<std::uint16_t>(value & 0xFFFF));
  PutWord(b, at + 2, static_cast<std::uint16_t>(value >> 16));
}

// Puts `to` in place of each stored 32-bit float `from`: a value no command would write (a
// color channel above 1). Gives how many it replaced.
inline int ReplaceFloats(std::string& bytes, float from, float to) {
  char was[sizeof from], now[sizeof to];
  std::memcpy(was, &from, sizeof from);
  std::memcpy(now, &to, sizeof to);
  int replaced = 0;
  for (auto at = bytes.find(std::string_view(was, sizeof was)); at != std::string::npos;
       at = bytes.find(std::string_view(was, sizeof was), at + sizeof was)) {
    bytes.replace(at, sizeof now, now, sizeof now);
    ++replaced;
  }
  return replaced;
}
