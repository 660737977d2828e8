#pragma once
// Where a PNG encoder's bytes go: a file being replaced, or memory.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "standin/files/replacing_file.h"

namespace standin {

// Where the encoded bytes go: a file, or memory.
struct PngOutput {
  ReplacingFile* file = nullptr;
  std::vector<std::uint8_t>* memory = nullptr;

  // False when the file cannot take the bytes (it then says why) or memory runs out.
  bool Write(const void* data, std::size_t size);
};

}  // namespace standin
