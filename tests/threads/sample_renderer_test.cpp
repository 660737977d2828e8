// The sample renderer: the calls it makes on the map, the lighting model's picture of a plain
// color, the tilt a bump of known slope gives the normal, and rows shared among threads.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "host/shading_context.h"
#include "host/uvgen.h"
#include "standin/maps/std_uvgen.h"
#include "standin/sample/sample_lighting.h"
#include "standin/sample/sample_renderer.h"
#include "standin/sample/vector_math.h"
#include "tests/support/case_name.h"

using namespace standin;

namespace {
constexpr int SIDE = 9;

// A map that records every call and the context it was given, and answers a plain color.
class RecordingMap : public TextureMap {
 public:
  struct Call {
    char kind;  // 'c' EvaluateColor, 'b' EvaluateBump
    ShadingContext sc;
  };
  void UpdateCache(TimeTick t, Interval& valid) override {
    updates.push_back(t);
    updatedBefore = calls.size();
    valid &= Interval(t, t);
  }
  ColorA EvaluateColor(ShadingContext& sc) override {
    calls.push_back({'c', sc});
    return {0.5f, 0.5f, 0.5f, 1.0f};
  }
  Vector3 EvaluateBump(ShadingContext& sc) override {
    calls.push_back({'b', sc});
    return {};
  }

  std::vector<TimeTick> updates;
  std::size_t updatedBefore = 99;
  std::vector<Call> calls;
};

struct CallCase {
  const char* name;
  float bumpScale;
  const char* perHit;  // the calls each ray that meets the sphere makes, in order
};

class SampleRendererCalls : public ::testing::TestWithParam<CallCase> {};

TEST_P(SampleRendererCalls, AreARenderersOnTheHitsContexts) {
  const CallCase& c = GetParam();
  RecordingMap map;
  SampleSettings settings;
  settings.camera = SampleCamera::PERSPECTIVE;
  settings.samples = 1;
  settings.bumpScale = c.bumpScale;
  std::vector<ColorA> out(SIDE * SIDE);
  SampleRenderer(1).Render(map, 320, settings, SIDE, SIDE, out.data());

  ASSERT_EQ(map.updates, std::vector<TimeTick>{320});
  EXPECT_EQ(map.updatedBefore, 0u) << "brought up to date before any evaluation";
  // One thread takes the rows in order: the calls follow the hits, row by row.
  const SampleScene scene(SampleObject::SPHERE, SampleCamera::PERSPECTIVE, SIDE, SIDE);
  std::size_t next = 0;
  int hits = 0;
  for (int y = 0; y < SIDE; ++y) {
    for (int x = 0; x < SIDE; ++x) {
      SurfaceHit hit;
      if (!scene.Trace(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, hit)) continue;
      ++hits;
      for (const char* k = c.perHit; *k; ++k, ++next) {
        ASSERT_LT(next, map.calls.size());
        const RecordingMap::Call& call = map.calls[next];
        EXPECT_EQ(call.kind, *k) << x << "," << y;
        EXPECT_EQ(call.sc.P(), hit.point);
        EXPECT_EQ(call.sc.Normal(), hit.normal);
        EXPECT_EQ(call.sc.UV(), hit.uv);
        // The pixel's footprint in (u, v): the larger change to the right or downwards.
        EXPECT_EQ(call.sc.DUV().x, std::max(std::fabs(hit.duvdx.x), std::fabs(hit.duvdy.x)));
        EXPECT_EQ(call.sc.DUV().y, std::max(std::fabs(hit.duvdx.y), std::fabs(hit.duvdy.y)));
        Vector3 dP[2];
        call.sc.DPdUV(dP);
        EXPECT_EQ(dP[0], hit.bumpU);
        EXPECT_EQ(dP[1], hit.bumpV);
        EXPECT_EQ(call.sc.gBufferId, 0);
      }
    }
  }
  EXPECT_EQ(next, map.calls.size()) << "no call for a ray that sees the background";
  EXPECT_GT(hits, SIDE * SIDE / 2);
}

INSTANTIATE_TEST_SUITE_P(Table, SampleRendererCalls,
                         ::testing::Values(CallCase{"ColorThenBump", 1.0f, "cb"},
                                           CallCase{"ColorAloneWithoutBump", 0.0f, "c"}),
                         CaseName());

// The lighting model worked out by hand, in double precision: white lights, Lambert and
// Blinn-Phong.
double Lit(double albedo, Vector3 n, Vector3 v) {
  double diffuse = SampleLighting::AMBIENT, highlight = 0.0;
  const struct {
    Vector3 l;
    double strength;
  } lights[] = {{SampleLighting::KEY_TOWARDS, SampleLighting::KEY_STRENGTH},
                {SampleLighting::FILL_TOWARDS, SampleLighting::FILL_STRENGTH}};
  for (const auto& [towards, strength] : lights) {
    const double len = std::sqrt(double{towards.x} * towards.x + double{towards.y} * towards.y +
                                 double{towards.z} * towards.z);
    const double l[3] = {towards.x / len, towards.y / len, towards.z / len};
    const double nl = n.x * l[0] + n.y * l[1] + n.z * l[2];
    if (nl <= 0) continue;
    diffuse += strength * nl;
    const double h[3] = {l[0] + v.x, l[1] + v.y, l[2] + v.z};
    const double hl = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
    const double nh = (n.x * h[0] + n.y * h[1] + n.z * h[2]) / hl;
    if (nh > 0) highlight += strength * SampleLighting::SPECULAR * std::pow(nh, SampleLighting::SHININESS);
  }
  return albedo * diffuse + highlight;
}

// A plain color with a relief that rises k per unit of u: its mono value is k u, and it asks
// the host's coordinate generator for the gradient and the bump vectors as a texture does.
class SlopeMap : public TextureMap, private UVSampler {
 public:
  SlopeMap(Color color, float k) : color(color), k(k) {}
  ~SlopeMap() override { gen->DeleteMe(); }
  ColorA EvaluateColor(ShadingContext& sc) override { return gen->SampleColor(sc, this, 1); }
  Vector3 EvaluateBump(ShadingContext& sc) override {
    Vector3 dP[2];
    gen->GetBumpVectors(sc, dP);
    const Vector2 g = gen->SampleGradient(sc, this, 1);
    return g.x * dP[0] + g.y * dP[1];
  }

 private:
  ColorA ColorAt(ShadingContext&, float, float) override { return {color.r, color.g, color.b, 1}; }
  ColorA FilteredColorAt(ShadingContext& sc, float u, float v, float, float) override {
    return ColorAt(sc, u, v);
  }
  float MonoAt(ShadingContext&, float u, float) override { return k * u; }
  float FilteredMonoAt(ShadingContext& sc, float u, float v, float, float) override {
    return MonoAt(sc, u, v);
  }

  UVGen* gen = GetNewDefaultUVGen();
  Color color;
  float k;
};

constexpr int LIT_SIDE = 101;  // odd: the middle pixel looks down the axis
const Color ALBEDO{0.6f, 0.4f, 0.2f};

struct Rendered {
  std::vector<ColorA> pixels;
  ColorA At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * LIT_SIDE + x]; }
};

Rendered RenderOrthographic(TextureMap& map, float bumpScale, int threads = 1) {
  SampleSettings settings;
  settings.camera = SampleCamera::ORTHOGRAPHIC;
  settings.samples = 1;
  settings.bumpScale = bumpScale;
  Rendered r{std::vector<ColorA>(LIT_SIDE * LIT_SIDE)};
  SampleRenderer(threads).Render(map, 0, settings, LIT_SIDE, LIT_SIDE, r.pixels.data());
  return r;
}

void ExpectLit(ColorA got, Vector3 n, double tolerance) {
  const Vector3 v{0, 0, 1};  // the orthographic eye
  EXPECT_NEAR(got.r, Lit(ALBEDO.r, n, v), tolerance);
  EXPECT_NEAR(got.g, Lit(ALBEDO.g, n, v), tolerance);
  EXPECT_NEAR(got.b, Lit(ALBEDO.b, n, v), tolerance);
  EXPECT_EQ(got.a, 1.0f);
}

TEST(SampleRenderer, APlainColorWithoutBumpIsThePureLightingModel) {
  SlopeMap map(ALBEDO, 0.0f);
  const Rendered r = RenderOrthographic(map, 1.0f);
  // The sphere's normal at a pixel is where its ray meets it: (x, y, sqrt(1 - x^2 - y^2)).
  const double pixel = 2.0 * SampleScene::VIEW_HALF_HEIGHT / LIT_SIDE;
  for (const auto& [px, py] : {std::pair{50, 50}, {30, 40}, {70, 35}, {45, 80}, {20, 60}}) {
    const double x = (px + 0.5) * pixel - SampleScene::VIEW_HALF_HEIGHT;
    const double y = SampleScene::VIEW_HALF_HEIGHT - (py + 0.5) * pixel;
    const Vector3 n{static_cast<float>(x), static_cast<float>(y),
                    static_cast<float>(std::sqrt(1 - x * x - y * y))};
    SCOPED_TRACE(::testing::Message() << "pixel " << px << "," << py);
    ExpectLit(r.At(px, py), n, 2e-5);
  }
  // The corners see the checker: the top left square is dark, the next one along light.
  const ColorA corner = r.At(0, 0), next = r.At(LIT_SIDE / SampleRenderer::CHECKER_CELLS + 1, 0);
  EXPECT_EQ(corner.r, SampleRenderer::CHECKER_DARK.r);
  EXPECT_EQ(next.r, SampleRenderer::CHECKER_LIGHT.r);
}

struct SlopeCase {
  const char* name;
  float k, bumpScale;
  double degrees;  // atan(k * bumpScale): how far the normal leans back from +u
};

class SampleRendererBump : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(SampleRendererBump, TiltsTheNormalByTheSlopesAngle) {
  // At the sphere's front u grows to the right (+x): a relief rising along u leans the normal
  // towards -x by atan(slope).
  const SlopeCase& c = GetParam();
  SlopeMap map(ALBEDO, c.k);
  const Rendered r = RenderOrthographic(map, c.bumpScale);
  const double a = c.degrees * std::numbers::pi / 180.0;
  ExpectLit(r.At(LIT_SIDE / 2, LIT_SIDE / 2),
            {static_cast<float>(-std::sin(a)), 0.0f, static_cast<float>(std::cos(a))}, 2e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SampleRendererBump,
    ::testing::Values(SlopeCase{"SlopeOne", 1.0f, 1.0f, 45.0},
                      SlopeCase{"HalfSlope", 0.5f, 1.0f, 26.565051177077990},
                      SlopeCase{"ScaledTwice", 0.5f, 2.0f, 45.0},
                      SlopeCase{"TurnedInsideOut", 1.0f, -0.5f, -26.565051177077990},
                      SlopeCase{"ScaleZeroIgnoresTheRelief", 1.0f, 0.0f, 0.0}),
    CaseName());

TEST(SampleRenderer, APixelIsTheMeanOfItsRays) {
  // Straight on, every ray that meets the plane sees the same normal and light: a pixel inside
  // it is the one ray's color whatever the rays a pixel. A pixel across its edge mixes the
  // plane's color with the checker's.
  SlopeMap map(ALBEDO, 0.0f);
  SampleSettings settings;
  settings.object = SampleObject::PLANE;
  settings.camera = SampleCamera::ORTHOGRAPHIC;
  settings.bumpScale = 0.0f;
  // 38 pixels over 2.3 scene units: the plane's edge, x = 1, is 35.52 pixels from the left, so
  // pixel 35's middle ray and its first two columns of four meet the plane, the others miss.
  constexpr int W = 38, ROW = W / 2, EDGE = 35;
  std::vector<ColorA> one(W * W), many(W * W);
  settings.samples = 1;
  SampleRenderer(1).Render(map, 0, settings, W, W, one.data());
  settings.samples = 4;
  SampleRenderer(1).Render(map, 0, settings, W, W, many.data());
  const ColorA inside = one[ROW * W + W / 2];
  EXPECT_NEAR(many[ROW * W + W / 2].r, inside.r, 1e-6f);
  EXPECT_NEAR(many[ROW * W + W / 2].b, inside.b, 1e-6f);
  EXPECT_EQ(one[ROW * W + EDGE].r, inside.r) << "the middle ray meets the plane";
  // Half the rays see the plane, half the checker's square there.
  const float checker = SampleRenderer::Background(EDGE + 0.9f, ROW + 0.5f, W).r;
  EXPECT_NEAR(many[ROW * W + EDGE].r, 0.5f * (inside.r + checker), 1e-6f);
}

TEST(SampleRenderer, SharingTheRowsAmongThreadsChangesNoPixel) {
  SlopeMap map(ALBEDO, 0.7f);
  SampleSettings settings;
  settings.object = SampleObject::CUBE;
  settings.samples = 3;
  std::vector<ColorA> one(64 * 48), many(64 * 48);
  SampleRenderer(1).Render(map, 0, settings, 64, 48, one.data());
  SampleRenderer(6).Render(map, 0, settings, 64, 48, many.data());
  EXPECT_EQ(one, many);
}
}  // namespace
