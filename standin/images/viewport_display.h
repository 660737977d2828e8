#pragma once
// The stand-in viewport's side of the display-texture exchange: it asks for previews of one
// size and keeps track of the handles it made.
#include <atomic>
#include <cstdint>
#include <optional>

#include "standin/images/display_texture.h"

namespace standin {

class HOST_API ViewportDisplay final : public DisplayHandleMaker {
 public:
  // size: the pixels per side this viewport asks for, passed on as given.
  explicit ViewportDisplay(int size);
  ViewportDisplay(const ViewportDisplay&) = delete;
  ViewportDisplay& operator=(const ViewportDisplay&) = delete;

  int Size() override { return size; }
  // A DisplayTexture copying bitmap's pixels (none when bitmap is none), or none when memory
  // runs out. The handle may outlive this viewport.
  DisplayHandle* MakeHandle(Bitmap* bitmap, int flags) override;

  // What this viewport shows for a handle value it made and that is still alive.
  std::optional<DisplayImage> Image(DWORD_PTR value) const;
  long HandlesMade() const { return made; }
  long LiveHandles() const;

 private:
  int size;
  std::uint64_t id;
  std::atomic<long> made{0};
};

}  // namespace standin
