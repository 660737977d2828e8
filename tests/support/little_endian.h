/*
 * Builds 16- and 32-bit values byte by byte, so the result does not depend on the machine's byte
 * order or alignment; offsets are unchecked and the whole field must lie inside the span.
 */
#pragma once
// Little-endian fields of the binary formats, read and patched in place by tests.
#include <cstddef>
#include <cstdint>
#include <span>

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
