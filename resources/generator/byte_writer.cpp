/*
 * Splits wider values into bytes by arithmetic, so the output does not depend on the machine's own
 * byte order.
 */
#include "resources/generator/byte_writer.h"

void ByteWriter::U16(std::uint16_t value) {
  U8(static_cast<std::uint8_t>(value & 0xFF));
  U8(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::U32(std::uint32_t value) {
  U16(static_cast<std::uint16_t>(value & 0xFFFF));
  U16(static_cast<std::uint16_t>(value >> 16));
}

void ByteWriter::Utf16(std::string_view ascii) {
  // Going through uint8_t stops a negative char from sign-extending.
  for (char c : ascii) U16(static_cast<std::uint8_t>(c));
  U16(0);
}

void ByteWriter::AlignTo(std::size_t alignment) {
  while (bytes.size() % alignment != 0) U8(0);
}
