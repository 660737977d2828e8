#pragma once
// What the editor page shows beside the panel: a render of the texture, the texture on the lit
// sample object, and the preview that a viewport gets from it, made at the editor's time. Capturing reads the texture and must not
// overlap an edit; encoding the PNGs works on the copies alone, so edits may go on meanwhile.
#include <cstdint>
#include <string>
#include <vector>

#include "host/mtlbase.h"
#include "standin/images/display_texture.h"
#include "standin/images/plane_renderer.h"
#include "standin/images/viewport_display.h"
#include "standin/sample/sample_renderer.h"

namespace lumatide_host {

constexpr int EDITOR_RENDER_SIZE = 512;  // pixels per side of the live render
constexpr int EDITOR_PREVIEW_SIZE = 64;  // pixels per side the page's viewport asks for
constexpr int EDITOR_SAMPLE_SIZE = 256;  // pixels per side of the sample object
constexpr int EDITOR_SAMPLES = 2;        // rays per side of each of its pixels

class EditorPictures {
 public:
  // threads: how many threads share the render's rows.
  explicit EditorPictures(int threads);

  // Renders map at t, flat and on object, and asks it for its display handle, as a viewport
  // does; false with a one-line error when memory runs out.
  bool Capture(TextureMap& map, TimeTick t, standin::SampleObject object, std::string& error);
  // The last capture as three PNG files, 8 bits a channel: the render as a frame buffer holds
  // it, the sample in sRGB, the preview's 16-bit channels as the viewport shows them.
  bool Encode(std::vector<std::uint8_t>& render, std::vector<std::uint8_t>& sample,
              std::vector<std::uint8_t>& preview, std::string& error) const;

 private:
  standin::PlaneRenderer renderer;
  standin::SampleRenderer sampleRenderer;
  standin::ViewportDisplay viewport{EDITOR_PREVIEW_SIZE};
  std::vector<ColorA> pixels, samplePixels;
  standin::DisplayImage previewImage;
};

}  // namespace lumatide_host
