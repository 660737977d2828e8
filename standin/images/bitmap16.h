#pragma once
// The stand-in's bitmap: width x height pixels of 16-bit RGBA, rows top first.
#include <string>
#include <vector>

#include "host/bitmap.h"
#include "standin/images/png_writer.h"

namespace standin {

class HOST_API Bitmap16 final : public Bitmap {
 public:
  // Every pixel starts as transparent black. Throws std::bad_alloc when memory runs out;
  // sizes below zero count as zero.
  Bitmap16(int width, int height);

  int Width() override { return width; }
  int Height() override { return height; }
  // Both clip to the bitmap: buffer entry i belongs to column x + i, entries that fall outside
  // the bitmap (or a row outside it) are skipped, and the result is the number of pixels
  // copied. A negative count or a missing buffer copies nothing.
  int PutPixels(int x, int y, int count, const BMM_Color_64* pixels) override;
  int GetPixels(int x, int y, int count, BMM_Color_64* pixels) override;

  const std::vector<BMM_Color_64>& Pixels() const { return pixels; }
  // Writes the bitmap as a 16-bit RGBA PNG; a failed write leaves the target untouched.
  PngWriteResult WritePng(const std::string& path) const;

 private:
  struct Span {
    int first = 0;  // buffer index of the first pixel inside the bitmap
    int count = 0;
    std::size_t offset = 0;  // pixel index in the bitmap
  };
  Span Clip(int x, int y, int count) const;

  int width, height;
  std::vector<BMM_Color_64> pixels;
};

}  // namespace standin
