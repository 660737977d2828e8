#include "standin/images/bitmap_manager.h"

#include <new>

#include "standin/images/bitmap16.h"

namespace standin {

namespace {
StdBitmapManager standinManager;
}

}  // namespace standin

BitmapManager* TheManager = &standin::standinManager;

namespace standin {

BitmapManager* StdBitmapManager::Default() { return &standinManager; }

Bitmap* StdBitmapManager::Create(BitmapInfo* info) {
  if (!info || info->Type() != BMM_TRUE_64 || info->Width() == 0 || info->Height() == 0) {
    return nullptr;
  }
  // No exception may reach the plug-in: running out of memory gives no bitmap.
  try {
    return new Bitmap16(info->Width(), info->Height());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace standin
