#pragma once
// The stand-in's bitmap manager, the one TheManager points at unless a test swaps it.
#include "host/bitmap.h"

namespace standin {

class HOST_API StdBitmapManager : public BitmapManager {
 public:
  // A Bitmap16 for a BMM_TRUE_64 description with a width and height of at least 1; none for
  // a missing description, another type, an empty size, or when memory runs out.
  Bitmap* Create(BitmapInfo* info) override;

  // The manager TheManager starts with, for a host or a test to return to.
  static BitmapManager* Default();
};

}  // namespace standin
