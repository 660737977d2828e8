// Channels packed as a frame buffer stores them, on the vector unit: the samples
// FrameBufferChannel gives, one by one, for every kind of value and every row length, on every
// instruction set the loop is built for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "app/output/frame_buffer_samples.h"
#include "app/output/image_writer.h"
#include "support/vector_targets.h"

using namespace lumatide_host;

namespace {
// Values either side of each rounding boundary k + 0.5 of 8 bits, the clamp's ends, what is no
// number, and noise over a little more than [0, 1].
std::vector<float> Values() {
  constexpr float INF = std::numeric_limits<float>::infinity();
  std::vector<float> v = {0.0f, -0.0f, -1.0f, 1.0f, 2.0f, INF, -INF,
                          std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::denorm_min(),
                          std::nextafter(1.0f, 2.0f), std::nextafter(1.0f, 0.0f)};
  for (int k = 0; k < 255; ++k) {
    const float edge = static_cast<float>((k + 0.5) / 255.0);
    v.insert(v.end(), {std::nextafter(edge, 0.0f), edge, std::nextafter(edge, 1.0f)});
  }
  std::mt19937 random(7);
  std::uniform_real_distribution<float> some(-0.1f, 1.1f);
  for (int i = 0; i < 500; ++i) v.push_back(some(random));
  return v;
}

TEST(FrameBufferSamples, PackWhatFrameBufferChannelGivesForEveryValueAndLength) {
  const std::vector<float> values = Values();
  for (int bits : {8, 16}) {
    const std::size_t bytes = static_cast<std::size_t>(bits / 8);
    std::vector<std::uint8_t> want;
    for (float c : values) {
      const std::uint16_t s = FrameBufferChannel(c, bits);
      if (bits == 16) want.push_back(static_cast<std::uint8_t>(s >> 8));
      want.push_back(static_cast<std::uint8_t>(s & 0xFF));
    }
    // Lengths below, at and past the vector widths, each from an odd start.
    for (std::size_t count : {std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{5},
                              std::size_t{8}, std::size_t{9}, std::size_t{17}, values.size() - 1}) {
      SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(count) + " channels");
      OnEveryVectorTarget([&] {
        std::vector<std::uint8_t> got(count * bytes + 1, 0xA5);
        PackFrameBufferChannels(values.data() + 1, count, bits, got.data());
        ASSERT_EQ(std::vector<std::uint8_t>(got.begin(), got.end() - 1),
                  std::vector<std::uint8_t>(
                      want.begin() + static_cast<std::ptrdiff_t>(bytes),
                      want.begin() + static_cast<std::ptrdiff_t>(bytes * (count + 1))));
        EXPECT_EQ(got.back(), 0xA5) << "written past the row";
      });
    }
  }
}
}  // namespace
