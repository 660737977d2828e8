#pragma once
// The viewport's side of a preview, as a check sees it: while a probe lives, the host's bitmap
// manager makes bitmaps that note every pixel written and refuse, and note, every write
// outside them; the handle the texture asks for keeps what its bitmap held.
#include <string>
#include <vector>

#include "host/bitmap.h"

namespace lumatide_host {

class PreviewProbe : public DisplayHandleMaker, public BitmapManager {
 public:
  // What the texture handed to MakeHandle.
  struct Handed {
    bool made = false;        // MakeHandle was called
    bool bitmap = false;      // with a bitmap of this probe's
    int width = 0, height = 0;
    int unwritten = 0;        // pixels no PutPixels reached
    std::string firstUnwritten;  // "(x, y)"
    std::string outside;      // the first write outside the bitmap, "" if none
  };

  explicit PreviewProbe(int size);
  ~PreviewProbe();  // gives the host its own bitmap manager back
  PreviewProbe(const PreviewProbe&) = delete;
  PreviewProbe& operator=(const PreviewProbe&) = delete;

  int Size() override { return size; }
  DisplayHandle* MakeHandle(Bitmap* bitmap, int flags) override;
  Bitmap* Create(BitmapInfo* info) override;

  const Handed& Result() const { return handed; }
  // Handles made and not yet deleted.
  int LiveHandles() const { return liveHandles; }

 private:
  class CheckedBitmap;
  class Handle;
  int size;
  BitmapManager* previous;
  Handed handed;
  std::string outside;  // of any bitmap this probe made, until one is handed over
  int liveHandles = 0;
};

}  // namespace lumatide_host
