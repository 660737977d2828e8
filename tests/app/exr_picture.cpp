#include "exr_picture.h"

#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfInputFile.h>

#include <cstddef>
#include <exception>

ExrPicture ReadExr(const std::string& path) {
  ExrPicture picture;
  try {
    Imf::InputFile file(path.c_str());
    const Imath::Box2i window = file.header().dataWindow();
    picture.width = window.max.x - window.min.x + 1;
    picture.height = window.max.y - window.min.y + 1;
    for (auto c = file.header().channels().begin(); c != file.header().channels().end(); ++c) {
      picture.channels.push_back(c.name());
      if (c.channel().type != Imf::FLOAT) picture.error = "channel " + std::string(c.name()) + " is not 32-bit float";
    }
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    char* origin = reinterpret_cast<char*>(picture.pixels.data()) -
                   (static_cast<std::ptrdiff_t>(window.min.y) * picture.width + window.min.x) *
                       static_cast<std::ptrdiff_t>(sizeof(ColorA));
    const std::size_t xStride = sizeof(ColorA), yStride = xStride * picture.width;
    Imf::FrameBuffer frame;
    frame.insert("R", Imf::Slice(Imf::FLOAT, origin + offsetof(ColorA, r), xStride, yStride));
    frame.insert("G", Imf::Slice(Imf::FLOAT, origin + offsetof(ColorA, g), xStride, yStride));
    frame.insert("B", Imf::Slice(Imf::FLOAT, origin + offsetof(ColorA, b), xStride, yStride));
    frame.insert("A", Imf::Slice(Imf::FLOAT, origin + offsetof(ColorA, a), xStride, yStride));
    file.setFrameBuffer(frame);
    file.readPixels(window.min.y, window.max.y);
  } catch (const std::exception& e) {
    picture.error = e.what();
  }
  return picture;
}
