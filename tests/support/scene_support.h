#pragma once
// What the scene tests share: a registry that knows every class, a scene with keys and both
// kinds of sub-maps, renders of it, and a fixture that saves, refuses and counts objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/lumatide_class_desc.h"
#include "standin/maps/built_in_class_desc.h"
#include "standin/maps/checker_map.h"
#include "standin/objects/class_registry.h"
#include "standin/objects/param_block.h"
#include "standin/scene/scene_file.h"
#include "host/shading_context.h"
#include "standin/maps/solid_map.h"
#include "standin/maps/std_uvgen.h"
#include "texture/lumatide.h"

using namespace standin;

namespace scene_test {

struct Registry : ClassRegistry {
  Registry() {
    RegisterBuiltInClasses(*this);
    AddBuiltInClass(&lumatideDesc);
  }
};

// A texture with a keyed wave, a checker with a keyed color and its own mapping as High, and
// as Low another Lumatide whose Low is a keyed solid color.
inline Lumatide* MakeScene() {
  auto* texture = new Lumatide;
  texture->SetName("Sea");
  texture->SetGBufferId(4);
  texture->paramBlock->SetKey(PARAM_UX_PHASE, 0, 0.5f);
  texture->paramBlock->SetKey(PARAM_UX_PHASE, 4800, 3.0f);
  texture->SetVYIter(0.25f, 0);

  auto* checker = new CheckerMap;
  checker->SetName("Tiles");
  checker->paramBlock->SetKey(0, 0, Color(0.2f, 0.4f, 0.6f));
  checker->paramBlock->SetKey(0, 3200, Color(1.0f, 0.5f, 0.0f));
  dynamic_cast<StdUVGen*>(checker->coordGen)->SetSettings({0.25f, 0.0f, 3.0f, 2.0f, 0.5f});
  texture->SetSubMap(0, checker);

  auto* inner = new Lumatide;
  auto* solid = new SolidMap;
  solid->paramBlock->SetKey(0, 1600, Color(0.0f, 1.0f, 0.25f));
  solid->paramBlock->SetKey(0, 4800, Color(0.5f, 0.5f, 1.0f));
  inner->SetSubMap(1, solid);
  inner->SetColor(0, Color(0.9f, 0.9f, 0.1f), 0);
  texture->SetSubMap(1, inner);
  return texture;
}

// Colors on a 9 x 9 grid over two tiles at time t, after the refresh a renderer makes.
inline std::vector<ColorA> Render(TextureMap* map, TimeTick t) {
  Interval valid = FOREVER;
  map->UpdateCache(t, valid);
  std::vector<ColorA> colors;
  ShadingContext sc;
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      sc.uv = {static_cast<float>(x) * 0.25f - 1.0f, static_cast<float>(y) * 0.25f - 1.0f};
      sc.duv = {0.25f, 0.25f};
      colors.push_back(map->EvaluateColor(sc));
    }
  }
  return colors;
}

// The name the scene tests load their bytes under, as error messages give it.
inline const std::string NAME = "scene.lts";

// Checks that every test leaves as many host objects as it found.
class SceneTest : public ::testing::Test {
 protected:
  using Bytes = std::vector<std::uint8_t>;

  void TearDown() override { EXPECT_EQ(Animatable::LiveCount(), liveBefore) << "objects leaked"; }

  Bytes Write(ReferenceTarget* root) {
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(SceneFile::Write(root, bytes, error)) << error;
    return bytes;
  }
  // Loads bytes that must be refused, and checks that nothing of them is left.
  std::string Refused(const Bytes& bytes) {
    const long live = Animatable::LiveCount();
    std::string error;
    ReferenceTarget* root = SceneFile::Read(registry, bytes, NAME, error);
    EXPECT_EQ(root, nullptr);
    if (root) root->DeleteMe();
    EXPECT_EQ(Animatable::LiveCount(), live) << "a refused file left objects behind";
    EXPECT_EQ(error.rfind(NAME + ": byte ", 0), 0u) << error;
    return error;
  }

  const long liveBefore = Animatable::LiveCount();
  Registry registry;
};

}  // namespace scene_test
