/*
 * Constructor and destructor keep an atomic count of living Bitmap objects.
 */
#include <atomic>

#include "host/bitmap.h"

namespace {
std::atomic<long> liveBitmaps{0};
}

Bitmap::Bitmap() { ++liveBitmaps; }
Bitmap::~Bitmap() { --liveBitmaps; }
long Bitmap::LiveCount() { return liveBitmaps; }
