#include "standin/images/bitmap_manager.h"

#include <new>

#include "standin/images/bitmap16.h"

namespace {
StdBitmapManager standinManager;
}

BitmapManager* TheManager = &standinManager;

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
