// Scenes at the loader's limits: sub-maps nested as deep as allowed and one level more,
// shared sub-maps whose evaluation doubles per level, objects in reverse order. Each loads as
// the same scene or is refused with the figure that broke the limit, and nothing is left
// behind either way. (Files far past the limits, and files that are no files, are rows of
// the host program's bad-input table.)
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/scene_builder.h"
#include "support/scene_support.h"
#include "texture/lumatide_identity.h"

namespace {
using scene_build::Build;
using scene_build::Bytes;
using scene_build::Chain;
using scene_build::ChainFile;
using scene_build::DataOf;
using scene_build::Diamonds;
using scene_build::ObjectSpec;
using scene_test::NAME;
using scene_test::Render;

using SceneLimitsTest = scene_test::SceneTest;

// The deep chain of the fault report, in the framework: made in code, it is deleted whole,
// however deep.
TEST_F(SceneLimitsTest, AHundredThousandDeepChainIsDeletedWhole) {
  class Node : public ReferenceTarget {
   public:
    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int) override { return next; }
    void SetReference(int, ReferenceTarget* target) override { next = target; }
    ReferenceTarget* next = nullptr;
  };
  auto* root = new Node;
  Node* last = root;
  for (int i = 1; i < 100000; ++i) {
    auto* next = new Node;
    ASSERT_EQ(last->ReplaceReference(0, next), REF_SUCCEED);
    last = next;
  }
  root->DeleteMe();
  EXPECT_EQ(Animatable::LiveCount(), liveBefore) << "the chain was not deleted whole";
}

struct Limit {
  const char* name;
  std::function<Lumatide*()> make;
  const char* refusal;  // none: the scene loads
};

void PrintTo(const Limit& c, std::ostream* os) {
  *os << c.name;
}

// A texture holding high and low as its sub-maps.
Lumatide* Over(Lumatide* high, Lumatide* low) {
  auto* map = new Lumatide;
  map->SetSubMap(0, high);
  if (low) map->SetSubMap(1, low);
  return map;
}

class LimitTest : public SceneLimitsTest, public ::testing::WithParamInterface<Limit> {};

// At each limit the scene loads, evaluates as the one saved, and goes whole; one step past
// it the file is refused, saying by how much.
TEST_P(LimitTest, LoadsUpToTheLimitAndIsRefusedPastIt) {
  Lumatide* scene = GetParam().make();
  const Bytes bytes = Write(scene);
  if (GetParam().refusal) {
    const std::string error = Refused(bytes);
    EXPECT_NE(error.find(GetParam().refusal), std::string::npos) << error;
  } else {
    std::string error;
    auto* loaded = dynamic_cast<Lumatide*>(SceneFile::Read(registry, bytes, NAME, error));
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(Render(loaded, 0), Render(scene, 0));
    ShadingContext sc;
    sc.uv = {0.3f, 0.7f};
    sc.duv = {0.01f, 0.01f};
    const float mono = loaded->EvaluateMono(sc), expectedMono = scene->EvaluateMono(sc);
    EXPECT_EQ(std::memcmp(&mono, &expectedMono, sizeof mono), 0);
    // Blends extrapolate, so deep down the values may be infinite or not numbers: the bits
    // are compared.
    const Vector3 bump = loaded->EvaluateBump(sc), expected = scene->EvaluateBump(sc);
    EXPECT_EQ(std::memcmp(&bump, &expected, sizeof bump), 0);
    loaded->DeleteMe();
  }
  scene->DeleteMe();
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, LimitTest,
    ::testing::Values(
        Limit{"ChainAtTheDepthLimit", [] { return Chain(SceneFile::MAX_NESTING); }, nullptr},
        Limit{"ChainOneLevelTooDeep", [] { return Chain(SceneFile::MAX_NESTING + 1); },
              "holds sub-maps nested 1001 levels deep; the limit is 1000"},
        // 2^12 - 1 = 4095 evaluations, 2^13 - 1 = 8191.
        Limit{"DiamondsWithinTheLimit", [] { return Diamonds(12); }, nullptr},
        // A map over those diamonds: 1 + 4095 = 4096, and with one more sub-map 4097.
        Limit{"EvaluationsAtTheLimit", [] { return Over(Diamonds(12), nullptr); }, nullptr},
        Limit{"EvaluationsOnePastTheLimit",
              [] { return Over(Diamonds(12), new Lumatide); },
              "needs 4097 map evaluations per sample (a shared sub-map counts once for each "
              "use); the limit is 4096"},
        Limit{"DiamondsOneLevelTooMany", [] { return Diamonds(13); },
              "needs 8191 map evaluations per sample"},
        // 2^200 does not fit any counter: the count stops far above the limit.
        Limit{"TwoHundredLevelsOfDiamonds", [] { return Diamonds(200); },
              "needs more than 17592186044416 map evaluations"}),
    CaseName());

// Objects may come in any order: a chain written leaves first is the same scene, and saves
// as the chain written root first.
TEST_F(SceneLimitsTest, AChainInReverseOrderLoadsAsTheSameScene) {
  Lumatide* chain = Chain(SceneFile::MAX_NESTING);
  std::string error;
  ReferenceTarget* loaded =
      SceneFile::Read(registry, ChainFile(SceneFile::MAX_NESTING, true), NAME, error);
  ASSERT_NE(loaded, nullptr) << error;
  EXPECT_EQ(Write(dynamic_cast<Lumatide*>(loaded)), Write(chain));
  loaded->DeleteMe();
  chain->DeleteMe();
}

// Objects that are not maps count too once they hold more than leaves: a chain of generators,
// each holding the next, is refused by its depth before any object is made.
TEST_F(SceneLimitsTest, AChainOfObjectsThatAreNotMapsCountsItsLevels) {
  scene_build::Built built;
  {
    auto* sample = new Lumatide;
    const auto generators = static_cast<std::int32_t>(SceneFile::MAX_NESTING + 1);
    std::vector<ObjectSpec> specs{
        {TEXMAP_CLASS_CODE, LUMATIDE_CLASS_ID, DataOf(sample), {1, generators + 1, -1, -1}}};
    for (std::int32_t k = 1; k <= generators; ++k) {
      specs.push_back({UVGEN_CLASS_CODE, STD_UVGEN_CLASS_ID, DataOf(sample->coordGen),
                       {k < generators ? k + 1 : generators + 1}});
    }
    specs.push_back(
        {PARAMBLOCK_CLASS_CODE, PARAM_BLOCK_CLASS_ID, DataOf(sample->paramBlock), {}});
    sample->DeleteMe();
    built = Build(specs);
  }
  // The root is one level, and every generator but the last, which holds only the block.
  EXPECT_EQ(Refused(built.bytes),
            NAME + ": byte " + std::to_string(built.objectAt[0]) +
                ": object 0 (Lumatide 1.0) holds sub-maps nested 1001 levels deep; the limit "
                "is 1000");
}

// A cycle closed at the far end of a deep chain is found where it is.
TEST_F(SceneLimitsTest, ACycleAtTheBottomOfAChainIsFoundWhereItIs) {
  scene_build::Built built;
  {
    auto* sample = new Lumatide;
    std::vector<ObjectSpec> specs;
    const std::int32_t maps = 500;
    for (std::int32_t k = 0; k < maps; ++k) {
      const std::int32_t own = maps + 2 * k;
      specs.push_back({TEXMAP_CLASS_CODE,
                       LUMATIDE_CLASS_ID,
                       DataOf(sample),
                       {own, own + 1, k + 1 < maps ? k + 1 : -1, k + 1 < maps ? -1 : 0}});
    }
    for (std::int32_t k = 0; k < maps; ++k) {
      specs.push_back({UVGEN_CLASS_CODE, STD_UVGEN_CLASS_ID, DataOf(sample->coordGen), {}});
      specs.push_back(
          {PARAMBLOCK_CLASS_CODE, PARAM_BLOCK_CLASS_ID, DataOf(sample->paramBlock), {}});
    }
    sample->DeleteMe();
    built = Build(specs);
  }
  EXPECT_EQ(Refused(built.bytes),
            NAME + ": byte " + std::to_string(built.refAt[499][3]) +
                ": reference slot 3 of object 499 (Lumatide 1.0) would make a reference cycle "
                "through object 0");
}

}  // namespace
