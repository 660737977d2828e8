/*
 * Hands DisplayTexture this viewport's id with each request, whether to make a handle, read one
 * back or count the live ones, and keeps no list of handles here.
 */
#include "standin/images/viewport_display.h"

namespace standin {

namespace {
std::atomic<std::uint64_t> viewportsMade{0};
}

// The counter is raised before it is read, so the first viewport gets id 1.
ViewportDisplay::ViewportDisplay(int s) : size(s), id(++viewportsMade) {}

DisplayHandle* ViewportDisplay::MakeHandle(Bitmap* bitmap, int flags) {
  DisplayTexture* texture = DisplayTexture::Make(bitmap, flags, id);
  if (texture) ++made;
  return texture;
}

std::optional<DisplayImage> ViewportDisplay::Image(DWORD_PTR value) const {
  return DisplayTexture::ImageOf(value, id);
}

long ViewportDisplay::LiveHandles() const { return DisplayTexture::LiveCountOf(id); }

}  // namespace standin
