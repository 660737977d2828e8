/*
 * Writes the two halves of a class id as zero-padded, eight-digit uppercase hex.
 */
#include "app/validate/check_support.h"

#include <cstdio>

namespace lumatide_host {

std::string IdText(Class_ID id) {
  char text[32];
  std::snprintf(text, sizeof text, "(0x%08X, 0x%08X)", static_cast<unsigned>(id.PartA()),
                static_cast<unsigned>(id.PartB()));
  return text;
}

}  // namespace lumatide_host
