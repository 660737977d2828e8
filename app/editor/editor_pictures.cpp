/*
 * Makes three pictures of a texture in two steps, which share the pixel buffers and the preview
 * image kept in the object. Capture fills them by reading the map, and Encode turns what they hold
 * into PNG bytes without touching the map. Encode needs a successful Capture before it, and the
 * two must not overlap on one object, since Capture overwrites what Encode reads.
 */
#include "app/editor/editor_pictures.h"

#include <new>

#include "app/output/color_rows.h"
#include "standin/images/png_writer.h"

namespace lumatide_host {

namespace {
// The fastest zlib level and one filter: the pictures cross the loopback once and are not kept.
standin::PngLayout QuickRgb(int width, int height) {
  standin::PngLayout layout;
  layout.width = width;
  layout.height = height;
  layout.level = 1;
  layout.quick = true;
  return layout;
}
}  // namespace

EditorPictures::EditorPictures(int threads) : renderer(threads), sampleRenderer(threads) {}

bool EditorPictures::Capture(TextureMap& map, TimeTick t, standin::SampleObject object,
                             std::string& error) {
  try {
    // Both sizes are constants, so later calls reuse the memory of the first. Sizing comes before
    // any rendering, so a failure leaves the map unread.
    pixels.resize(static_cast<std::size_t>(EDITOR_RENDER_SIZE) * EDITOR_RENDER_SIZE);
    samplePixels.resize(static_cast<std::size_t>(EDITOR_SAMPLE_SIZE) * EDITOR_SAMPLE_SIZE);
  } catch (const std::bad_alloc&) {
    error = "no memory for the editor's render";
    return false;
  }
  renderer.Render(map, t, EDITOR_RENDER_SIZE, EDITOR_RENDER_SIZE, pixels.data());
  standin::SampleSettings sample;
  sample.object = object;
  sample.samples = EDITOR_SAMPLES;
  sampleRenderer.Render(map, t, sample, EDITOR_SAMPLE_SIZE, EDITOR_SAMPLE_SIZE,
                        samplePixels.data());
  // Held until the panel's refresh discards it, so a drag shows the preview of its start, as
  // a viewport would.
  const DWORD_PTR handle = map.GetDisplayHandle(t, viewport);
  // When the viewport gives no image, an empty one replaces the old, so a preview from an earlier
  // capture does not stay behind.
  auto image = viewport.Image(handle);
  previewImage = image ? std::move(*image) : standin::DisplayImage();
  return true;
}

bool EditorPictures::Encode(std::vector<std::uint8_t>& render, std::vector<std::uint8_t>& sample,
                            std::vector<std::uint8_t>& preview, std::string& error) const {
  const standin::PngWriteResult r = standin::EncodePng(
      QuickRgb(EDITOR_RENDER_SIZE, EDITOR_RENDER_SIZE),
      ColorRows(pixels.data(), EDITOR_RENDER_SIZE, false), render);
  // A failed render passes its result on, so the sample is skipped and one check below reports
  // whichever error came first.
  const standin::PngWriteResult s =
      r.ok ? standin::EncodePng(QuickRgb(EDITOR_SAMPLE_SIZE, EDITOR_SAMPLE_SIZE),
                                ColorRows(samplePixels.data(), EDITOR_SAMPLE_SIZE, true), sample)
           : r;
  if (!s.ok) {
    error = s.error;
    return false;
  }
  const int w = previewImage.width, h = previewImage.height;
  if (w <= 0 || h <= 0) {  // a handle without pixels: the viewport shows no texture
    preview.clear();
    return true;
  }
  const standin::PngLayout previewLayout = QuickRgb(w, h);
  const standin::PngWriteResult p = standin::EncodePng(
      previewLayout,
      [this, w](int y, std::uint16_t* samples) {
        // Row y starts y * w pixels in: with w = 64, row 2 starts at pixel 128. The shift by 8
        // keeps a channel's high byte, so 0xFFFF becomes 255 and 0x80FF becomes 128.
        const BMM_Color_64* q = previewImage.pixels.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x, ++q) {
          *samples++ = q->r >> 8;
          *samples++ = q->g >> 8;
          *samples++ = q->b >> 8;
        }
      },
      preview);
  if (!p.ok) error = p.error;
  return p.ok;
}

}  // namespace lumatide_host
