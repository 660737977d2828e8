#include <atomic>

#include "host/bitmap.h"

namespace {
std::atomic<long> liveInfos{0};
}

BitmapInfo::BitmapInfo() { ++liveInfos; }
BitmapInfo::~BitmapInfo() { --liveInfos; }
long BitmapInfo::LiveCount() { return liveInfos; }

// A missing name leaves the description unnamed and says so.
int BitmapInfo::SetName(const char* n) {
  name = n ? n : "";
  return n ? 1 : 0;
}
