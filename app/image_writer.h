#pragma once
// Rendered pictures to files: PNG for viewing, OpenEXR for the exact values.
#include <cstdint>
#include <string>

#include "host/values.h"
#include "standin/png_writer.h"

enum class ImageFormat {
  PNG,  // 8-bit RGBA, each channel as a frame buffer holds it (FrameBufferChannel)
  EXR,  // 32-bit float RGBA, the colors exactly as given, unclamped
};

// The format of path's extension, .png or .exr in any case; false if it has neither.
bool ImageFormatOf(const std::string& path, ImageFormat& format);

// One channel as a frame buffer stores it: clamped into [0, 1] (not a number counts as 0),
// then floor(c * 255 + 0.5) in double precision, so 0.5 gives 128 and 1 gives 255.
std::uint8_t FrameBufferChannel(float c);

// Writes width x height colors, rows top first, to a new file beside path and renames it over
// path once complete, PNG at zlib's pngLevel (0 to 9). False with a one-line error; path is then
// left as it was.
bool WriteImage(const std::string& path, ImageFormat format, int width, int height,
                const ColorA* pixels, int pngLevel, std::string& error);

// Threads OpenEXR compresses blocks on, for every later write; 1 compresses on the caller's.
void SetWriterThreads(int threads);
