// The channels and file formats of lumatide-host render, read back through libpng and OpenEXR
// and checked against the wave worked out independently: mono against the color channels,
// the normal map against the wave's analytic gradient, 16-bit PNG, sRGB and half floats
// against their format's rounding of the float render.
#include <Imath/half.h>
#include <OpenEXR/ImfCompression.h>
#include <OpenEXR/ImfLineOrder.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/app/exr_picture.h"
#include "support/png_picture.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "tests/app/wave_formula.h"

namespace {
constexpr int SIDE = 128;

// Renders into folder with the given options; the picture's side is SIDE.
void Render(const TempFolder& folder, const std::string& out, std::vector<std::string> options) {
  std::vector<std::string> args = {"render", "-q", "-s", std::to_string(SIDE), "-o", out};
  args.insert(args.end(), options.begin(), options.end());
  const ProcessRun run = RunHost(args, folder.Path());
  // Text on standard error fails the render even when the status is 0. A fatal failure leaves only
  // this function; the test itself runs on to its next line.
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.err, "");
}

// Checks with EXPECT because gtest's ASSERT macros return without a value, which would not compile
// here; after a failure the caller still gets the picture that was read.
ExrPicture ReadGood(const TempFolder& folder, const std::string& name) {
  ExrPicture picture = ReadExr(folder / name);
  EXPECT_EQ(picture.error, "");
  EXPECT_EQ(picture.width, SIDE);
  return picture;
}

float MonoOf(const Color& c) { return (c.r + c.g + c.b) * 0.33333334f; }

// The mono value's gradient along u and v: d/du of (1 - t) m0 + t m1 is (m1 - m0) dt/du.
struct Gradient {
  double du, dv;
};
// Differentiates span * (sin(u / uxIter + uxPhase) + cos(v / vyIter + vyPhase)), the part of the
// height that varies: the chain rule gives each divisor, and the cosine its minus sign. The cast
// makes span a difference of doubles, with no float rounding.
Gradient WaveGradient(const WaveParams& p, float u, float v) {
  const double span = static_cast<double>(MonoOf(p.low)) - MonoOf(p.high);
  return {span * std::cos(static_cast<double>(u) / p.uxIter + p.uxPhase) / p.uxIter,
          -span * std::sin(static_cast<double>(v) / p.vyIter + p.vyPhase) / p.vyIter};
}

// The sRGB transfer curve: a straight line near black, a power above it. A linear 0.5 encodes to
// about 0.735, which Quantized turns into 188 at 8 bits.
double Srgb(double linear) {
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

// A sample of bits as a frame buffer stores c: clamped, optionally sRGB-encoded, rounded.
int Quantized(float c, int bits, bool srgb = false) {
  // Written as a negated comparison so that a NaN, which is not greater than anything, gives 0
  // along with zero and negative values.
  if (!(c > 0.0f)) return 0;
  const double clamped = std::fmin(c, 1.0f);
  // The largest sample is 2^bits - 1, and adding 0.5 before floor rounds halves up: a linear 0.5
  // at 8 bits is 127.5, stored as 128.
  return static_cast<int>(std::floor((srgb ? Srgb(clamped) : clamped) * ((1 << bits) - 1) + 0.5));
}

TEST(Channels, MonoIsTheMeanOfTheColorChannelsAtEveryPixel) {
  TempFolder folder;
  Render(folder, "color.exr", {});
  Render(folder, "mono.exr", {"--channel", "mono"});
  Render(folder, "mono.png", {"--channel", "mono"});
  const ExrPicture color = ReadGood(folder, "color.exr"), mono = ReadGood(folder, "mono.exr");
  EXPECT_EQ(mono.channels, std::vector<std::string>{"Y"});
  const PngPicture gray = ReadPng(folder / "mono.png");
  ASSERT_EQ(gray.error, "");
  EXPECT_EQ(gray.channels, 1);
  EXPECT_EQ(gray.bitDepth, 8);
  // Counts mismatches of both kinds. && reaches ++wrong only on a mismatch, so each one counts but
  // only the first three print; a wholly wrong picture would otherwise report up to 32768
  // failures.
  int wrong = 0;
  for (int y = 0; y < SIDE; ++y) {
    for (int x = 0; x < SIDE; ++x) {
      const ColorA& c = color.At(x, y);
      const float m = mono.At(x, y).r;
      // Each blend rounds to 32 bits once; the three-channel mean lies within a few of its ulps.
      if (std::fabs(m - (c.r + c.g + c.b) / 3.0f) > 2e-6f && ++wrong <= 3) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << "): mono " << m << ", color " << c.r
                      << ", " << c.g << ", " << c.b;
      }
      if (gray.At(x, y, 0) != Quantized(m, 8) && ++wrong <= 3) {
        ADD_FAILURE() << "gray pixel (" << x << ", " << y << "): " << gray.At(x, y, 0);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// --range LO,HI: each height h becomes (h - LO) / (HI - LO), so the default's heights, 0.1 to
// 1.033, fit a PNG whole; the bump is the remapped height's, its gradient divided by HI - LO.
TEST(Channels, RangeRemapsTheHeightAndTheBumpFollowsIt) {
  TempFolder folder;
  Render(folder, "mono.exr", {"--channel", "mono"});
  Render(folder, "ranged.exr", {"--channel", "mono", "--range", "0.1,1.04"});
  Render(folder, "ranged.png", {"--channel", "mono", "--range", "0.1,1.04"});
  Render(folder, "plain.png", {"--channel", "mono"});
  Render(folder, "bump.exr", {"--channel", "bump"});
  // HI - LO is 4 here, a power of two, so dividing a gradient by it changes only the exponent and
  // the check below can ask for equality.
  Render(folder, "ranged_bump.exr", {"--channel", "bump", "--range", "-1,3"});
  const ExrPicture mono = ReadGood(folder, "mono.exr"), ranged = ReadGood(folder, "ranged.exr");
  const ExrPicture bump = ReadGood(folder, "bump.exr"), rangedBump = ReadGood(folder, "ranged_bump.exr");
  const PngPicture png = ReadPng(folder / "ranged.png"), plain = ReadPng(folder / "plain.png");
  ASSERT_EQ(png.error, "");
  ASSERT_EQ(plain.error, "");
  int wrong = 0, clipped = 0, clippedPlain = 0;
  for (int y = 0; y < SIDE; ++y) {
    for (int x = 0; x < SIDE; ++x) {
      // In double precision, from the two ends as floats, rounded once.
      const float want = static_cast<float>((static_cast<double>(mono.At(x, y).r) - 0.1f) /
                                            (static_cast<double>(1.04f) - 0.1f));
      if (ranged.At(x, y).r != want && ++wrong <= 3) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << ranged.At(x, y).r << ", want " << want;
      }
      const float gx = static_cast<float>(bump.At(x, y).r / 4.0), gy = static_cast<float>(bump.At(x, y).g / 4.0);
      if ((rangedBump.At(x, y).r != gx || rangedBump.At(x, y).g != gy) && ++wrong <= 3) {
        ADD_FAILURE() << "bump pixel (" << x << ", " << y << ")";
      }
      // With the range, the highest height maps to about 0.993, sample 253, so 255 would mean
      // clipping. Sample 0 is not counted, since the lowest height, 0.1, rightly maps to 0.
      clipped += ranged.At(x, y).r < 0.0f || ranged.At(x, y).r > 1.0f || png.At(x, y, 0) == 255;
      clippedPlain += plain.At(x, y, 0) == 255;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(clipped, 0) << "heights clipped within the range";
  // Without the range, heights near or above 1 reach 255; finding some shows that the absence of
  // clipping above is the range's doing.
  EXPECT_GT(clippedPlain, 0) << "the default's heights should leave [0, 1] without the range";
}

// One gradient is checked three ways: the raw EXR against the analytic wave, the scaled EXR
// against the raw one, and both PNGs against normals built from the analytic gradient.
TEST(Channels, BumpIsTheWavesGradientRawInExrAndAsANormalInPng) {
  TempFolder folder;
  Render(folder, "bump.exr", {"--channel", "bump"});
  Render(folder, "scaled.exr", {"--channel", "bump", "--bump-scale", "0.5", "--normal-y", "down"});
  Render(folder, "normal.png", {"--channel", "bump"});
  Render(folder, "down.png", {"--channel", "bump", "--normal-y", "down", "--depth", "16"});
  const ExrPicture raw = ReadGood(folder, "bump.exr"), scaled = ReadGood(folder, "scaled.exr");
  EXPECT_EQ(raw.channels, (std::vector<std::string>{"B", "G", "R"}));
  const PngPicture normal = ReadPng(folder / "normal.png"), down = ReadPng(folder / "down.png");
  ASSERT_EQ(normal.error, "");
  ASSERT_EQ(down.error, "");
  EXPECT_EQ(normal.channels, 3);
  EXPECT_EQ(down.bitDepth, 16);
  const WaveParams p;
  double largest = 0.0;
  for (int y = 0; y < SIDE; y += 9) {
    for (int x = 0; x < SIDE; x += 7) {
      SCOPED_TRACE("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
      const Gradient g = WaveGradient(p, PixelU(x, SIDE), PixelV(y, SIDE));
      largest = std::fmax(largest, std::fabs(g.du));
      // Central differences over one pixel: off by about h^2 / 6 of the third derivative.
      const ColorA& r = raw.At(x, y);
      EXPECT_NEAR(r.r, g.du, 3e-3);
      EXPECT_NEAR(r.g, g.dv, 3e-3);
      EXPECT_EQ(r.b, 1.0f);
      const ColorA& s = scaled.At(x, y);
      // Halving is exact in binary floating point, so equality is required. --normal-y down flips
      // the sign of g alone, and b stays 1 because neither option touches it.
      EXPECT_EQ(s.r, r.r * 0.5f);
      EXPECT_EQ(s.g, -r.g * 0.5f);
      EXPECT_EQ(s.b, 1.0f);
      // +X right, +Y up: a height rising to the right tilts the normal left.
      const double length = std::sqrt(g.du * g.du + g.dv * g.dv + 1.0);
      const double n[3] = {-g.du / length, -g.dv / length, 1.0 / length};
      for (int i = 0; i < 3; ++i) {
        // Maps each component from [-1, 1] to [0, 1], so a flat spot is stored as 128, 128, 255.
        // One step of slack absorbs the gradient's central-difference error.
        EXPECT_NEAR(normal.At(x, y, i), Quantized(static_cast<float>(0.5 + 0.5 * n[i]), 8), 1) << i;
      }
      // Down mirrors y, hence 0.5 minus. The 40 steps of 65535 allow about 0.0006, far tighter
      // than the 8-bit check's single step of 1/255.
      EXPECT_NEAR(down.At(x, y, 1), Quantized(static_cast<float>(0.5 - 0.5 * n[1]), 16), 40);
    }
  }
  EXPECT_GT(largest, 2.0) << "the samples should reach the wave's steep parts";
}

// Scaled beyond float's range, the gradient keeps its direction, and so the normal its own.
TEST(Channels, ABumpScaledPastFloatsRangeStillPointsTheNormalAlongTheGradient) {
  TempFolder folder;
  // Just under float's largest value, about 3.4e38, so a slope of 2 becomes 6e38, which a float
  // can only hold as infinity.
  constexpr double SCALE = 3e38;
  Render(folder, "bump.exr", {"--channel", "bump"});
  Render(folder, "steep.png", {"--channel", "bump", "--bump-scale", "3e38"});
  const ExrPicture raw = ReadGood(folder, "bump.exr");
  const PngPicture steep = ReadPng(folder / "steep.png");
  ASSERT_EQ(steep.error, "");
  for (int y = 0; y < SIDE; y += 9) {
    for (int x = 0; x < SIDE; x += 7) {
      SCOPED_TRACE("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
      // A float times a double is worked out in double, whose range easily holds the squares
      // below, near 1e77. Starting from the rendered slopes, not the analytic ones, keeps the
      // central-difference error out of the comparison.
      const double gx = raw.At(x, y).r * SCALE, gy = raw.At(x, y).g * SCALE;
      const double length = std::sqrt(gx * gx + gy * gy + 1.0);
      // The 1 under the root is lost beside such squares, so wherever the slope is not tiny n[2]
      // is practically 0 and blue is stored as 128.
      const double n[3] = {-gx / length, -gy / length, 1.0 / length};
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(steep.At(x, y, i), Quantized(static_cast<float>(0.5 + 0.5 * n[i]), 8), 1) << i;
      }
    }
  }
}

TEST(Formats, SixteenBitAndSrgbPngAreTheFloatRenderRounded) {
  TempFolder folder;
  Render(folder, "float.exr", {});
  Render(folder, "deep.png", {"--depth", "16"});
  Render(folder, "srgb.png", {"--srgb"});
  Render(folder, "deep_srgb.png", {"--srgb", "--depth", "16"});
  const ExrPicture exact = ReadGood(folder, "float.exr");
  const struct {
    const char* name;
    int bits;
    bool srgb;
  } files[] = {{"deep.png", 16, false}, {"srgb.png", 8, true}, {"deep_srgb.png", 16, true}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const PngPicture png = ReadPng(folder / f.name);
    ASSERT_EQ(png.error, "");
    EXPECT_EQ(png.bitDepth, f.bits);
    // Fatal, because the loop below reads samples 0 to 3 of each pixel.
    ASSERT_EQ(png.channels, 4);
    int wrong = 0;
    for (int y = 0; y < SIDE; ++y) {
      for (int x = 0; x < SIDE; ++x) {
        const ColorA& c = exact.At(x, y);
        const float channels[4] = {c.r, c.g, c.b, c.a};
        for (int i = 0; i < 4; ++i) {
          // Alpha is coverage: never encoded.
          const int want = Quantized(channels[i], f.bits, f.srgb && i < 3);
          if (png.At(x, y, i) != want && ++wrong <= 3) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << i << ": got "
                          << png.At(x, y, i) << ", want " << want;
          }
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Formats, HalfExrIsTheFloatRenderRoundedToHalves) {
  TempFolder folder;
  Render(folder, "float.exr", {});
  Render(folder, "half.exr", {"--half"});
  const ExrPicture exact = ReadGood(folder, "float.exr"), half = ReadGood(folder, "half.exr");
  EXPECT_FALSE(exact.half);
  EXPECT_TRUE(half.half);
  // wrong counts halves that are not the float's own rounding; rounded counts those that differ
  // from the float at all, which shows the file is not simply the float render again.
  int wrong = 0, rounded = 0;
  for (std::size_t i = 0; i < exact.pixels.size(); ++i) {
    const ColorA& f = exact.pixels[i];
    const ColorA& h = half.pixels[i];
    const float fs[4] = {f.r, f.g, f.b, f.a}, hs[4] = {h.r, h.g, h.b, h.a};
    for (int c = 0; c < 4; ++c) {
      rounded += hs[c] != fs[c];
      // Imath::half rounds to the nearest half, and the cast back to float is exact: 0.1 becomes
      // about 0.0999756. Alpha is held to the same rule.
      if (hs[c] != static_cast<float>(Imath::half(fs[c])) && ++wrong <= 3) {
        ADD_FAILURE() << "sample " << i << " channel " << c << ": " << hs[c] << " for " << fs[c];
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(rounded, 0) << "half floats should round most values";
}

TEST(Formats, EachCompressionIsTheOneInTheFileAndTheLosslessOnesKeepEveryValue) {
  TempFolder folder;
  Render(folder, "default.exr", {});
  const ExrPicture exact = ReadGood(folder, "default.exr");
  EXPECT_EQ(exact.compression, Imf::ZIP_COMPRESSION);
  const struct {
    const char* kind;
    Imf::Compression compression;
    bool lossless;
  } kinds[] = {{"none", Imf::NO_COMPRESSION, true}, {"zip", Imf::ZIP_COMPRESSION, true},
               {"zips", Imf::ZIPS_COMPRESSION, true}, {"piz", Imf::PIZ_COMPRESSION, true},
               {"dwaa", Imf::DWAA_COMPRESSION, false}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    const std::string name = std::string(k.kind) + ".exr";
    Render(folder, name, {"--compression", k.kind});
    const ExrPicture picture = ReadGood(folder, name);
    EXPECT_EQ(picture.compression, k.compression);
    EXPECT_EQ(picture.lineOrder, Imf::INCREASING_Y);  // top row first, whoever compressed it
    ASSERT_EQ(picture.pixels.size(), exact.pixels.size());
    if (k.lossless) {
      EXPECT_EQ(picture.pixels, exact.pixels);
      continue;
    }
    // Only red is measured. The lower bound below matters as much as the upper: a largest
    // difference of 0 would mean the lossy compression never altered a value.
    float worst = 0.0f;
    for (std::size_t i = 0; i < exact.pixels.size(); ++i) {
      worst = std::fmax(worst, std::fabs(picture.pixels[i].r - exact.pixels[i].r));
    }
    // Lossy: close to every value (about 0.024 at worst here, of values up to 1.2), not equal.
    EXPECT_LT(worst, 0.05f);
    EXPECT_GT(worst, 0.0f);
  }
  // Byte for byte: asking for zip must change nothing against leaving the option out, header
  // included.
  EXPECT_EQ(folder.Read("zip.exr"), folder.Read("default.exr"));
  EXPECT_GT(folder.Read("none.exr").size(), folder.Read("zip.exr").size());
}
}  // namespace
