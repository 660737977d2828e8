/*
 * Appends encoded bytes to the file if one is set, else to the vector, which must then be set.
 */
#include "standin/images/png_output.h"

#include <new>

namespace standin {

bool PngOutput::Write(const void* data, std::size_t size) {
  if (file) return file->Write(data, size);
  try {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    memory->insert(memory->end(), bytes, bytes + size);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace standin
