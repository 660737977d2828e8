/*
 * Loads an OpenEXR file into an ExrPicture by two independent routes. ReadExr lets the C++ reader
 * scatter each channel straight into the pixels through a frame buffer, while ReadExrThroughCore
 * reads the header with the C core and has ReadCorePixels decode chunk after chunk into separate
 * planes, then copy them across. Both put the data window's top left pixel at index 0, convert
 * half channels to 32-bit floats and store Y in r. Library failures end up as text in the
 * picture's error, so callers check that before they use the pixels.
 */
#include "tests/app/exr_picture.h"

#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfInputFile.h>
#include <OpenEXR/openexr.h>

#include <cstddef>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

// A channel of the wrong type sets error but doesn't stop the read; if the library throws later,
// its message replaces that one. Fields filled before a throw keep their values.
ExrPicture ReadExr(const std::string& path) {
  ExrPicture picture;
  try {
    Imf::InputFile file(path.c_str());
    const Imath::Box2i window = file.header().dataWindow();
    // Window bounds are inclusive: 0 to 47 is 48 pixels wide.
    picture.width = window.max.x - window.min.x + 1;
    picture.height = window.max.y - window.min.y + 1;
    picture.compression = file.header().compression();
    picture.lineOrder = file.header().lineOrder();
    picture.windowX = window.min.x;
    picture.windowY = window.min.y;
    picture.displayIsData = file.header().displayWindow() == window;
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
    // The library finds pixel (x, y) at base + x * xStride + y * yStride, with x and y in the
    // file's own coordinates. The base is therefore moved back so that the window's minimum falls
    // on pixels[0]: for a minimum of (10, 4) and a width of 48, by 4 * 48 + 10 = 202 pixels.
    // Signed arithmetic keeps negative minimums right.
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
      // Asking for FLOAT makes the library widen half channels while reading, so ColorA needs no
      // second form.
      frame.insert(name, Imf::Slice(Imf::FLOAT, origin + offset, xStride, yStride));
    }
    file.setFrameBuffer(frame);
    // Both row bounds are inclusive, and the frame buffer must be set before this call.
    file.readPixels(window.min.y, window.max.y);
  } catch (const std::exception& e) {
    picture.error = e.what();
  }
  return picture;
}

namespace {
// Gives the byte offset in ColorA for a channel's name; a name outside the table goes to a.
std::size_t OffsetOf(const char* channel) {
  for (auto [name, offset] : {std::pair{"R", offsetof(ColorA, r)}, {"G", offsetof(ColorA, g)},
                              {"B", offsetof(ColorA, b)}, {"A", offsetof(ColorA, a)},
                              {"Y", offsetof(ColorA, r)}}) {
    if (std::strcmp(name, channel) == 0) return offset;
  }
  return offsetof(ColorA, a);
}

// Each chunk decoded by the core's own pipeline into 32-bit floats, a channel to a plane: the
// core's interleaving unpacker of four half channels (3.1) puts them in the file's order
// whatever the pointers say.
std::string ReadCorePixels(exr_context_t file, const exr_attr_box2i_t& window,
                           ExrPicture& picture) {
  int32_t chunks = 0, rows = 0;
  if (exr_get_chunk_count(file, 0, &chunks) != EXR_ERR_SUCCESS ||
      exr_get_scanlines_per_chunk(file, 0, &rows) != EXR_ERR_SUCCESS) {
    return "no chunk count";
  }
  std::vector<std::vector<float>> planes;
  for (int32_t k = 0; k < chunks; ++k) {
    exr_chunk_info_t chunk;
    // Chunks are looked up by a row in file coordinates: with 16 rows a chunk and a window
    // starting at row 4, chunk 2 is found at row 36.
    if (exr_read_scanline_chunk_info(file, 0, window.min.y + k * rows, &chunk) != EXR_ERR_SUCCESS) {
      return "chunk " + std::to_string(k) + " unreadable";
    }
    // Taken from the chunk itself, as the last one may hold fewer rows than the others.
    const std::size_t count = static_cast<std::size_t>(chunk.width) * chunk.height;
    exr_decode_pipeline_t decode = EXR_DECODE_PIPELINE_INITIALIZER;
    exr_result_t result = exr_decoding_initialize(file, 0, &chunk, &decode);
    planes.assign(static_cast<std::size_t>(decode.channel_count), std::vector<float>(count));
    for (int16_t c = 0; result == EXR_ERR_SUCCESS && c < decode.channel_count; ++c) {
      exr_coding_channel_info_t& channel = decode.channels[c];
      // The destination and its layout must be set before the default routines are chosen, because
      // the choice depends on them. The plane's memory must stay in place until the run is over.
      channel.decode_to_ptr = reinterpret_cast<std::uint8_t*>(planes[c].data());
      channel.user_data_type = EXR_PIXEL_FLOAT;
      channel.user_bytes_per_element = sizeof(float);
      channel.user_pixel_stride = sizeof(float);
      // Rows are packed without gaps, so one running index covers the whole plane.
      channel.user_line_stride = static_cast<int32_t>(sizeof(float)) * chunk.width;
    }
    if (result == EXR_ERR_SUCCESS) result = exr_decoding_choose_default_routines(file, 0, &decode);
    if (result == EXR_ERR_SUCCESS) result = exr_decoding_run(file, 0, &decode);
    for (int16_t c = 0; result == EXR_ERR_SUCCESS && c < decode.channel_count; ++c) {
      char* first = reinterpret_cast<char*>(
          &picture.pixels[static_cast<std::size_t>(chunk.start_y - window.min.y) * picture.width]);
      const std::size_t offset = OffsetOf(decode.channels[c].channel_name);
      // A scanline chunk is as wide as the data window, so i runs on from the end of one picture
      // row to the start of the next.
      for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(first + i * sizeof(ColorA) + offset, &planes[c][i], sizeof(float));
      }
    }
    // Released before the error return below, so a failed chunk doesn't leak its pipeline.
    exr_decoding_destroy(file, &decode);
    if (result != EXR_ERR_SUCCESS) {
      return "chunk " + std::to_string(k) + ": " + exr_get_default_error_message(result);
    }
  }
  return "";
}
}  // namespace

ExrPicture ReadExrThroughCore(const std::string& path) {
  ExrPicture picture;
  exr_context_initializer_t init = EXR_DEFAULT_CONTEXT_INITIALIZER;
  // An empty handler keeps the library from printing its errors to stderr; the result codes still
  // report them.
  init.error_handler_fn = [](exr_const_context_t, exr_result_t, const char*) {};
  exr_context_t file = nullptr;
  if (exr_start_read(&file, path.c_str(), &init) != EXR_ERR_SUCCESS) {
    picture.error = "not an OpenEXR file";
    return picture;
  }
  exr_attr_box2i_t window{}, display{};
  exr_compression_t compression{};
  exr_lineorder_t order{};
  // Owned by the open file and valid only until exr_finish, so the names are copied out before
  // that.
  const exr_attr_chlist_t* channels = nullptr;
  if (exr_get_data_window(file, 0, &window) != EXR_ERR_SUCCESS ||
      exr_get_display_window(file, 0, &display) != EXR_ERR_SUCCESS ||
      exr_get_compression(file, 0, &compression) != EXR_ERR_SUCCESS ||
      exr_get_lineorder(file, 0, &order) != EXR_ERR_SUCCESS ||
      exr_get_channels(file, 0, &channels) != EXR_ERR_SUCCESS) {
    picture.error = "a required attribute is missing";
  } else {
    picture.width = window.max.x - window.min.x + 1;
    picture.height = window.max.y - window.min.y + 1;
    picture.windowX = window.min.x;
    picture.windowY = window.min.y;
    // The box is four 32-bit integers with no padding, so comparing bytes compares the bounds.
    picture.displayIsData = std::memcmp(&window, &display, sizeof window) == 0;
    picture.compression = compression;
    picture.lineOrder = order;
    int halves = 0;
    for (int c = 0; c < channels->num_channels; ++c) {
      picture.channels.push_back(channels->entries[c].name.str);
      halves += channels->entries[c].pixel_type == EXR_PIXEL_HALF;
    }
    picture.half = halves > 0;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    picture.error = ReadCorePixels(file, window, picture);
  }
  // Reached whether or not the attributes and pixels could be read, so an opened file is closed on
  // both paths.
  exr_finish(&file);
  return picture;
}
