// What the DLL renders and the resources the system finds in it, against the Linux build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/mtlbase.h"
#include "standin/objects/class_registry.h"
#include "standin/windowing/module_resources.h"
#include "standin/images/plane_renderer.h"
#include "tests/support/linux_render.h"
#include "tests/windows/plugin_dll.h"

using namespace standin;

namespace {
// The wave's own sine and cosine give both builds the same bits; what a host may rely on across
// compilers and C runtimes is this much per channel.
constexpr float CHANNEL_TOLERANCE = 2e-7f;
constexpr std::size_t BMP_FILE_HEADER = 14;

std::vector<std::uint8_t> ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class WindowsPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    lib = registry.OpenLibrary(PluginDllPath(), error);
    ASSERT_NE(lib, nullptr) << error;
  }
  ClassRegistry registry;
  std::string error;
  const ClassRegistry::Library* lib = nullptr;
};

TEST_F(WindowsPlugin, RendersTheDefaultsAsTheLinuxBuildDoes) {
  auto* map = dynamic_cast<TextureMap*>(lib->classes.at(0)->CreateInstance(0));
  ASSERT_NE(map, nullptr);
  constexpr int N = LINUX_RENDER_SIDE;
  std::vector<ColorA> out(N * N);
  PlaneRenderer(2).Render(*map, 0, N, N, out.data());
  float worst = 0.0f;
  for (int i = 0; i < N * N; ++i) {
    const RenderedRgb& want = LINUX_RENDER[i];
    for (auto [got, linux] :
         {std::pair{out[i].r, want.r}, {out[i].g, want.g}, {out[i].b, want.b}}) {
      EXPECT_NEAR(got, linux, CHANNEL_TOLERANCE) << "pixel " << i;
      worst = std::fmax(worst, std::fabs(got - linux));
    }
    EXPECT_EQ(out[i].a, 1.0f);
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", worst);
  RecordProperty("largest_difference", text);
  map->DeleteMe();
}

TEST_F(WindowsPlugin, TheSystemFindsTheResourcesTheLinuxBuildEmbeds) {
  const std::vector<std::uint8_t> dialog = ReadAll(LUMATIDE_DIALOG_FILE);
  const std::vector<std::uint8_t> bmp = ReadAll(LUMATIDE_BMP_FILE);
  ASSERT_FALSE(dialog.empty()) << LUMATIDE_DIALOG_FILE;
  ASSERT_GT(bmp.size(), BMP_FILE_HEADER) << LUMATIDE_BMP_FILE;

  const auto found = FindModuleResource(lib->instance, RESOURCE_DIALOG, 1038, LANG_EN_US);
  EXPECT_EQ(std::vector(found.begin(), found.end()), dialog);
  // A bitmap resource is its .bmp file without the file header.
  const auto banner = FindModuleResource(lib->instance, RESOURCE_BITMAP, 110, LANG_EN_US);
  EXPECT_EQ(std::vector(banner.begin(), banner.end()),
            std::vector(bmp.begin() + BMP_FILE_HEADER, bmp.end()));

  EXPECT_TRUE(FindModuleResource(lib->instance, RESOURCE_DIALOG, 1038, 1031).empty());
  EXPECT_TRUE(FindModuleResource(lib->instance, RESOURCE_BITMAP, 1038, LANG_EN_US).empty());
  EXPECT_TRUE(FindModuleResource(lib->instance, RESOURCE_DIALOG, 110, LANG_EN_US).empty());
}
}  // namespace
