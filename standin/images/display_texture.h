#pragma once
// The viewport texture behind a display handle: its own copy of a bitmap's pixels.
#include <cstdint>
#include <optional>
#include <vector>

#include "host/bitmap.h"

namespace standin {

// What a viewport shows for a handle, rows top first. A handle made from no bitmap has no
// pixels (0 x 0): the viewport shows the object untextured.
struct DisplayImage {
  int width = 0, height = 0;
  int flags = 0;  // as the texture passed them, uninterpreted
  std::vector<BMM_Color_64> pixels;
};

class HOST_API DisplayTexture final : public DisplayHandle {
 public:
  // Copies what bitmap holds now, so the caller may delete it at once. Gives none when memory
  // runs out. owner tells whose textures are whose.
  static DisplayTexture* Make(Bitmap* bitmap, int flags, std::uint64_t owner);

  // Unique among live textures in this process, and never 0.
  DWORD_PTR Value() override;
  void Delete() override;

  // A copy of the image of the live texture with that value, if owner made it.
  static std::optional<DisplayImage> ImageOf(DWORD_PTR value, std::uint64_t owner);
  // Live textures in this process, and those of one owner.
  static long LiveCount();
  static long LiveCountOf(std::uint64_t owner);

 private:
  DisplayTexture(DisplayImage image, std::uint64_t owner);
  ~DisplayTexture() = default;

  DisplayImage image;
  std::uint64_t owner;
  DWORD_PTR value = 0;
};

}  // namespace standin
