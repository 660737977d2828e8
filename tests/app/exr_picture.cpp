#include "tests/app/exr_picture.h"

#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfInputFile.h>

#include <cstddef>
#include <exception>
#include <utility>

ExrPicture ReadExr(const std::string& path) {
  ExrPicture picture;
  try {
    Imf::InputFile file(path.c_str());
    const Imath::Box2i window = file.header().dataWindow();
    picture.width = window.max.x - window.min.x + 1;
    picture.height = window.max.y - window.min.y + 1;
    picture.compression = file.header().compression();
    int halves = 0;
    for (auto c = file.header().channels().begin(); c != file.header().channels().end(); ++c) {
      picture.channels.push_back(c.name());
      halves += c.channel().type == Imf::HALF;
      if (c.channel().type != Imf::FLOAT && c.channel().type != Imf::HALF) {
        picture.error = "channel " + std::string(c.name()) + " holds no floats";
      }
    }
    picture.half = halves > 0;
    if (halves > 0 && halves != static_cast<int>(picture.channels.size())) {
      picture.error = "some channels are half floats and some are not";
    }
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    char* origin = reinterpret_cast<char*>(picture.pixels.data()) -
                   (static_cast<std::ptrdiff_t>(window.min.y) * picture.width + window.min.x) *
                       static_cast<std::ptrdiff_t>(sizeof(ColorA));
    const std::size_t xStride = sizeof(ColorA), yStride = xStride * picture.width;
    Imf::FrameBuffer frame;
    // Only the channels the file has: OpenEXR would fill the others, over Y in r.
    for (auto [name, offset] : {std::pair{"R", offsetof(ColorA, r)}, {"G", offsetof(ColorA, g)},
                                {"B", offsetof(ColorA, b)}, {"A", offsetof(ColorA, a)},
                                {"Y", offsetof(ColorA, r)}}) {
      if (!file.header().channels().findChannel(name)) continue;
      frame.insert(name, Imf::Slice(Imf::FLOAT, origin + offset, xStride, yStride));
    }
    file.setFrameBuffer(frame);
    file.readPixels(window.min.y, window.max.y);
  } catch (const std::exception& e) {
    picture.error = e.what();
  }
  return picture;
}
