// The wave blend: values, precision, the order of sub-map evaluation and the host calls of
// the three evaluation operations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "host/shading_context.h"
#include "support/case_name.h"
#include "support/host_mocks.h"
#include "support/texture_fixture.h"

using ::testing::_;
using ::testing::Invoke;
using ::testing::Ref;
using ::testing::Return;

namespace {
constexpr float PI = std::numbers::pi_v<float>;

struct BlendCase {
  const char* name;
  float uxPhase, vyPhase, u, v;
  ColorA color;  // expected blend, to the six digits given
  float mono;
};

void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class BlendValues : public TextureTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendValues, ColorMonoAndPreviewMatchTheWave) {
  const BlendCase& c = GetParam();
  texture->SetUXPhase(c.uxPhase, 0);
  texture->SetVYPhase(c.vyPhase, 0);
  ShadingContext sc;
  const ColorA color = texture->BlendColor(sc, c.u, c.v, 0, 0);
  const ColorA preview = texture->PreviewColor(c.u, c.v);
  for (const ColorA& got : {color, preview}) {
    EXPECT_NEAR(got.r, c.color.r, 1e-5);
    EXPECT_NEAR(got.g, c.color.g, 1e-5);
    EXPECT_NEAR(got.b, c.color.b, 1e-5);
    EXPECT_EQ(got.a, 1.0f);
  }
  EXPECT_NEAR(texture->BlendMono(sc, c.u, c.v, 0, 0), c.mono, 1e-5);
}

// Defaults: High (0.8, 0.2, 0.7), Low (1, 0, 0), phases 1.5 and 2, iterations 0.1.
INSTANTIATE_TEST_SUITE_P(
    Wave, BlendValues,
    ::testing::Values(
        // A = 1.5, B = 2: t = 0.581348
        BlendCase{"DefaultsAtOrigin", 1.5f, 2.0f, 0, 0, {0.916270f, 0.083730f, 0.293056f, 1}, 0.431019f},
        // A = 2, B = 2.5: t = 0.108154
        BlendCase{"DefaultsOffOrigin", 1.5f, 2.0f, 0.05f, 0.05f, {0.821631f, 0.178369f, 0.624292f, 1},
                  (1 - 0.108154f) * 0.5666667f + 0.108154f * 0.33333334f},
        // t = 2: 2 Low - High, beyond both inputs, returned as it is
        BlendCase{"FactorTwo", PI / 2, 0.0f, 0, 0, {1.2f, -0.2f, -0.7f, 1}, 0.1f},
        // t = -2: 3 High - 2 Low
        BlendCase{"FactorMinusTwo", 3 * PI / 2, PI, 0, 0, {0.4f, 0.6f, 2.1f, 1}, 1.0333333f}),
    CaseName());

TEST_F(TextureTest, MonoOfTheDefaultInputsIsTheirChannelMeanTimesOneThird) {
  ShadingContext sc;
  // At t = 0 the blend is High alone, at t = 1 Low alone: pick phases that give exactly those.
  texture->SetUXPhase(0.0f, 0);
  texture->SetVYPhase(PI / 2, 0);  // cos(pi/2) rounded to float is ~-4.4e-8: t ~ 0
  EXPECT_NEAR(texture->BlendMono(sc, 0, 0, 0, 0), 0.5666667f, 1e-6);
}

TEST_F(TextureTest, MonoAddsTheChannelsInDouble) {
  ShadingContext sc;
  // t = sin(0) + cos(0) = 1 exactly: the blend is Low alone. In float, 1 + 2^-24 + 2^-24 rounds
  // back to 1 at each step; in double the sum is 1 + 2^-23, a third of which is one float above
  // a third of 1.
  texture->SetUXPhase(0.0f, 0);
  texture->SetVYPhase(0.0f, 0);
  texture->SetColor(1, Color(1.0f, 0x1p-24f, 0x1p-24f), 0);
  Interval valid = FOREVER;
  texture->UpdateCache(0, valid);
  EXPECT_EQ(texture->BlendMono(sc, 0, 0, 0, 0), std::nextafter(0.33333334f, 1.0f));
}

// The arithmetic runs in double from float inputs; the cosine term is rounded to float in the
// blends and the sine term in the preview; the results are stored as float.
TEST_F(TextureTest, BlendsAreBitExactToTheirPrecisionRules) {
  ShadingContext sc;
  texture->SetColor(0, Color(0.3f, 0.9f, 0.15f), 0);
  texture->SetUXIter(0.37f, 0);
  for (float u = -1.0f; u <= 1.0f; u += 0.0625f) {
    for (float v = -1.0f; v <= 1.0f; v += 0.0625f) {
      const double a = static_cast<double>(u) / 0.37f + 1.5f;
      const double b = static_cast<double>(v) / 0.1f + 2.0f;
      const double tBlend = std::sin(a) + static_cast<double>(static_cast<float>(std::cos(b)));
      const double tPreview = static_cast<double>(static_cast<float>(std::sin(a))) + std::cos(b);
      EXPECT_EQ(texture->WaveFactor(u, v), tBlend);
      const ColorA c = texture->BlendColor(sc, u, v, 0, 0);
      EXPECT_EQ(c.g, static_cast<float>((1 - tBlend) * 0.9f + tBlend * 0.0f));
      const ColorA p = texture->PreviewColor(u, v);
      EXPECT_EQ(p.r, static_cast<float>((1 - tPreview) * 0.3f + tPreview * 1.0f));
      const float high = static_cast<float>((0.3 + 0.9f + 0.15f) * 0.33333334f);
      const float low = static_cast<float>(1.0 * 0.33333334f);
      EXPECT_EQ(texture->BlendMono(sc, u, v, 0, 0),
                static_cast<float>((1 - tBlend) * high + tBlend * low));
    }
  }
}

TEST_F(TextureTest, ZeroIterationsGiveNotANumberChannelsWithAlphaOne) {
  ShadingContext sc;
  for (int which = 0; which < 2; ++which) {
    if (which == 0) {
      texture->SetUXIter(0.0f, 0);
    } else {
      texture->SetVYIter(0.0f, 0);
    }
    for (float uv : {0.0f, 0.25f}) {  // 0/0 and x/0
      const ColorA c = texture->BlendColor(sc, uv, uv, 0, 0);
      EXPECT_TRUE(std::isnan(c.r) && std::isnan(c.g) && std::isnan(c.b));
      EXPECT_EQ(c.a, 1.0f);
      EXPECT_TRUE(std::isnan(texture->BlendMono(sc, uv, uv, 0, 0)));
    }
    texture->ResetToDefaults();
  }
}

TEST_F(TextureTest, FilteredSamplerCallsIgnoreTheFootprint) {
  ShadingContext sc;
  UVSampler& s = texture->sampler;
  for (float d : {0.0f, 0.01f, 3.0f}) {
    EXPECT_EQ(s.FilteredColorAt(sc, 0.3f, 0.7f, d, 2 * d), s.ColorAt(sc, 0.3f, 0.7f));
    EXPECT_EQ(s.FilteredMonoAt(sc, 0.3f, 0.7f, d, 2 * d), s.MonoAt(sc, 0.3f, 0.7f));
  }
  EXPECT_EQ(texture->sampler.owner, texture);
}

TEST_F(TextureTest, SubMapsAreEvaluatedLowFirstWithTheCallersContextAndLoseTheirAlpha) {
  const ColorA previewBefore = texture->PreviewColor(0.2f, 0.4f);
  auto* high = new MockTextureMap;
  auto* low = new MockTextureMap;
  texture->SetSubMap(0, high);
  texture->SetSubMap(1, low);
  ShadingContext sc;
  {
    ::testing::InSequence order;
    EXPECT_CALL(*low, EvaluateColor(Ref(sc))).WillOnce(Return(ColorA{0.0f, 0.0f, 1.0f, 0.3f}));
    EXPECT_CALL(*high, EvaluateColor(Ref(sc))).WillOnce(Return(ColorA{1.0f, 0.0f, 0.0f, 0.3f}));
    EXPECT_CALL(*low, EvaluateMono(Ref(sc))).WillOnce(Return(0.25f));
    EXPECT_CALL(*high, EvaluateMono(Ref(sc))).WillOnce(Return(0.75f));
  }
  const double t = texture->WaveFactor(0.2f, 0.4f);
  const ColorA c = texture->BlendColor(sc, 0.2f, 0.4f, 0, 0);
  EXPECT_EQ(c.r, static_cast<float>(1 - t));
  EXPECT_EQ(c.b, static_cast<float>(t));
  EXPECT_EQ(c.a, 1.0f);
  EXPECT_EQ(texture->BlendMono(sc, 0.2f, 0.4f, 0, 0),
            static_cast<float>((1 - t) * 0.75f + t * 0.25f));
  // The preview blends the two colors whatever the sub-maps.
  EXPECT_EQ(texture->PreviewColor(0.2f, 0.4f), previewBefore);
}

// The three evaluations hand a non-zero G-buffer id to the context before the coordinate
// generator sees it, and leave the context alone for id 0.
class EvaluationCalls : public TextureTest {
 protected:
  void SetUp() override {
    uvgen = new MockUVGen;
    texture->ReplaceReference(0, uvgen, 1);
  }
  MockUVGen* uvgen = nullptr;
};

TEST_F(EvaluationCalls, GBufferIdIsHandedOverFirstAndResultsPassThrough) {
  ShadingContext sc;
  sc.gBufferId = -1;  // what a context holds when nobody set it
  texture->SetGBufferId(7);
  const ColorA color{0.1f, 0.2f, 0.3f, 0.4f};
  EXPECT_CALL(*uvgen, SampleColor(Ref(sc), &texture->sampler, 1))
      .WillOnce(Invoke([&](ShadingContext&, UVSampler*, int) {
        EXPECT_EQ(sc.gBufferId, 7);
        return color;
      }));
  EXPECT_CALL(*uvgen, SampleMono(Ref(sc), &texture->sampler, 1))
      .WillOnce(Invoke([&](ShadingContext&, UVSampler*, int) {
        EXPECT_EQ(sc.gBufferId, 7);
        return 0.625f;
      }));
  EXPECT_CALL(*uvgen, GetBumpVectors(Ref(sc), _)).WillOnce(Invoke([&](ShadingContext&, Vector3* dP) {
    EXPECT_EQ(sc.gBufferId, 7);
    dP[0] = {1, 0, 0};
    dP[1] = {0, 1, 0};
  }));
  EXPECT_CALL(*uvgen, SampleGradient(Ref(sc), &texture->sampler, 1))
      .WillOnce(Return(Vector2{2.0f, -1.0f}));
  EXPECT_EQ(texture->EvaluateColor(sc), color);
  sc.gBufferId = -1;
  EXPECT_EQ(texture->EvaluateMono(sc), 0.625f);
  sc.gBufferId = -1;
  EXPECT_EQ(texture->EvaluateBump(sc), (Vector3{2.0f, -1.0f, 0.0f}));
}

TEST_F(EvaluationCalls, GBufferIdZeroIsNotHandedOver) {
  ShadingContext sc;
  sc.gBufferId = -1;
  EXPECT_CALL(*uvgen, SampleColor(_, _, 1)).WillOnce(Return(ColorA{}));
  EXPECT_CALL(*uvgen, SampleMono(_, _, 1)).WillOnce(Return(0.0f));
  EXPECT_CALL(*uvgen, GetBumpVectors(_, _));
  EXPECT_CALL(*uvgen, SampleGradient(_, _, 1)).WillOnce(Return(Vector2{}));
  texture->EvaluateColor(sc);
  texture->EvaluateMono(sc);
  texture->EvaluateBump(sc);
  EXPECT_EQ(sc.gBufferId, -1);
}

TEST_F(EvaluationCalls, BumpCombinesGradientAndSurfaceDerivatives) {
  ShadingContext sc;
  EXPECT_CALL(*uvgen, GetBumpVectors(_, _)).WillOnce(Invoke([](ShadingContext&, Vector3* dP) {
    dP[0] = {0.5f, 2.0f, -1.0f};
    dP[1] = {1.0f, 0.0f, 3.0f};
  }));
  EXPECT_CALL(*uvgen, SampleGradient(_, _, 1)).WillOnce(Return(Vector2{4.0f, 0.25f}));
  // 4 * dPdu + 0.25 * dPdv
  EXPECT_EQ(texture->EvaluateBump(sc), (Vector3{2.25f, 8.0f, -3.25f}));
}

TEST_F(EvaluationCalls, BumpAsksForTheSurfaceDerivativesBeforeTheGradient) {
  ShadingContext sc;
  ::testing::InSequence order;
  EXPECT_CALL(*uvgen, GetBumpVectors(_, _));
  EXPECT_CALL(*uvgen, SampleGradient(_, _, 1)).WillOnce(Return(Vector2{}));
  texture->EvaluateBump(sc);
}

TEST_F(EvaluationCalls, BumpSumsInDoubleAndRoundsOnce) {
  ShadingContext sc;
  // (1 + 2^-12)^2 = 1 + 2^-11 + 2^-24, half a float step above 1 + 2^-11: in float the
  // product rounds down and the 2^-30 of the other term is lost; in double it tips the sum up.
  const float a = 1.0f + 0x1p-12f;
  EXPECT_CALL(*uvgen, GetBumpVectors(_, _)).WillOnce(Invoke([&](ShadingContext&, Vector3* dP) {
    dP[0] = {a, 0.0f, 0.0f};
    dP[1] = {1.0f, 0.0f, 0.0f};
  }));
  EXPECT_CALL(*uvgen, SampleGradient(_, _, 1)).WillOnce(Return(Vector2{a, 0x1p-30f}));
  EXPECT_EQ(texture->EvaluateBump(sc), (Vector3{0x1.002002p0f, 0.0f, 0.0f}));
}
}  // namespace
