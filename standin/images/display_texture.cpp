#include "standin/images/display_texture.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <utility>

namespace standin {

namespace {
// The live textures by value. Viewports on any thread make and read them, so one lock guards
// all.
struct Registry {
  std::mutex lock;
  std::map<DWORD_PTR, DisplayTexture*> live;
  DWORD_PTR last = 0;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry();  // never destroyed: handles may outlive statics
  return *registry;
}
}  // namespace

DisplayTexture::DisplayTexture(DisplayImage i, std::uint64_t o) : image(std::move(i)), owner(o) {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  // Skip 0 and any value still in use once the counter wraps.
  do {
    ++r.last;
  } while (r.last == 0 || r.live.count(r.last));
  value = r.last;
  r.live.emplace(value, this);
}

DisplayTexture* DisplayTexture::Make(Bitmap* bitmap, int flags, std::uint64_t owner) {
  // No exception may reach the plug-in: running out of memory gives no handle.
  try {
    DisplayImage copy;
    copy.flags = flags;
    if (bitmap) {
      copy.width = std::max(bitmap->Width(), 0);
      copy.height = std::max(bitmap->Height(), 0);
      copy.pixels.resize(static_cast<std::size_t>(copy.width) *
                         static_cast<std::size_t>(copy.height));
      for (int y = 0; y < copy.height; ++y) {
        bitmap->GetPixels(0, y, copy.width,
                          copy.pixels.data() + static_cast<std::size_t>(y) * copy.width);
      }
    }
    return new DisplayTexture(std::move(copy), owner);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

DWORD_PTR DisplayTexture::Value() { return value; }

void DisplayTexture::Delete() {
  {
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    r.live.erase(value);
  }
  delete this;
}

std::optional<DisplayImage> DisplayTexture::ImageOf(DWORD_PTR value, std::uint64_t owner) {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  auto it = r.live.find(value);
  if (it == r.live.end() || it->second->owner != owner) return std::nullopt;
  return it->second->image;
}

long DisplayTexture::LiveCount() {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  return static_cast<long>(r.live.size());
}

long DisplayTexture::LiveCountOf(std::uint64_t owner) {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  return static_cast<long>(std::count_if(r.live.begin(), r.live.end(),
                                         [&](const auto& e) { return e.second->owner == owner; }));
}

}  // namespace standin
