// Copying textures: what the copy asks of the host's directory, what it holds afterwards, and
// the stand-in directory that runs a copy operation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/shading_context.h"
#include "standin/maps/checker_map.h"
#include "standin/objects/param_block.h"
#include "standin/objects/remap_dir.h"
#include "standin/maps/solid_map.h"
#include "standin/maps/std_uvgen.h"
#include "support/host_mocks.h"
#include "support/texture_fixture.h"

using namespace standin;

using ::testing::InSequence;
using ::testing::Return;
using ::testing::StrictMock;

namespace {
// Lets a test choose what each mapped object becomes, so the copy's references can be compared
// with known pointers. Used as a StrictMock, it fails the test on a request that was not expected.
class MockRemapDir : public RemapDir {
 public:
  MOCK_METHOD(ReferenceTarget*, Map, (ReferenceTarget*), (override));
};

// Holds the copy a test makes so that it is deleted even when an assertion ends the test early.
class CloneTest : public TextureTest {
 protected:
  // The copy is deleted before the base teardown runs. It is still null if a test failed before
  // cloning or cloned nothing, hence the check.
  void TearDown() override {
    if (copy) copy->DeleteMe();
    TextureTest::TearDown();
  }
  Lumatide* copy = nullptr;
};

TEST_F(CloneTest, WithOnlyALowMapAsksTheDirectoryThreeTimesInOrder) {
  // Only slot 1 is filled. Reference 2 stays null and must not be passed to the directory, which
  // makes three requests instead of four.
  auto* low = new SolidMap;
  texture->SetSubMap(1, low);
  texture->SetName("Waves");
  texture->SetGBufferId(7);
  // Each wave value away from its default, so a value the copy misses cannot pass as copied.
  texture->SetUXPhase(0.75f, 0);
  texture->SetUXIter(0.2f, 0);
  texture->SetVYPhase(0.9f, 0);
  texture->SetVYIter(0.3f, 0);
  texture->SetColor(0, Color(0.25f, 0.5f, 1.0f), 0);
  // The refresh leaves the source with a non-empty validInterval, so the empty one expected of the
  // copy cannot have been carried over from it.
  Interval valid = FOREVER;
  texture->UpdateCache(0, valid);
  StrictMock<MockDisplayHandle> handle;
  texture->displayHandle = &handle;

  // These stand for the copies the directory would make. They exist before the live count is
  // taken, so the count can rise by the new texture alone.
  auto* generator = new StdUVGen;
  auto* block = CreateParameterBlock(PARAM_DESCRIPTORS, PARAM_COUNT, PARAM_BLOCK_VERSION);
  auto* lowCopy = new SolidMap;
  StrictMock<MockRemapDir> remap;
  {
    // While this object lives, the expectations join one sequence: generator, block, then the low
    // map, the order of references 0, 1 and 3.
    InSequence order;
    EXPECT_CALL(remap, Map(texture->coordGen)).WillOnce(Return(generator));
    EXPECT_CALL(remap, Map(texture->paramBlock)).WillOnce(Return(block));
    EXPECT_CALL(remap, Map(low)).WillOnce(Return(lowCopy));
  }
  const long live = Animatable::LiveCount();
  copy = dynamic_cast<Lumatide*>(texture->Clone(remap));
  ASSERT_NE(copy, nullptr);
  // One new texture; what its constructor made was released by the replacements.
  EXPECT_EQ(Animatable::LiveCount(), live + 1);

  EXPECT_EQ(copy->GetReference(0), generator);
  EXPECT_EQ(copy->GetReference(1), block);
  EXPECT_EQ(copy->GetReference(2), nullptr);
  EXPECT_EQ(copy->GetReference(3), lowCopy);
  EXPECT_EQ(copy->inputColor[0], texture->inputColor[0]);
  EXPECT_EQ(copy->inputColor[1], texture->inputColor[1]);
  EXPECT_EQ(copy->uxPhase, texture->uxPhase);
  EXPECT_EQ(copy->uxIter, texture->uxIter);
  EXPECT_EQ(copy->vyPhase, texture->vyPhase);
  EXPECT_EQ(copy->vyIter, texture->vyIter);
  // What belongs to the source's own state stays behind: its cache validity, its display handle
  // and its panel.
  EXPECT_TRUE(copy->validInterval.Empty());
  EXPECT_EQ(copy->displayHandle, nullptr);
  EXPECT_EQ(copy->panel, nullptr);
  // An owner copied like the other fields would still point at the source, and would dangle once
  // the source is deleted.
  EXPECT_EQ(copy->sampler.owner, copy);
  EXPECT_EQ(copy->GetName(), "Waves");
  EXPECT_EQ(copy->GetGBufferId(), 7);
  // The handle is a local that ends with the test body, before TearDown, so the texture must not
  // keep its address.
  texture->displayHandle = nullptr;
}

// The same map fills both slots, so the directory has to answer the second request with the copy
// it made for the first.
TEST_F(CloneTest, ACopyOperationCopiesEachObjectOnceAndKeepsSharingShared) {
  auto* shared = new CheckerMap;
  texture->SetSubMap(0, shared);
  texture->SetSubMap(1, shared);
  RemapDirectory remap;
  copy = dynamic_cast<Lumatide*>(texture->Clone(remap));
  ASSERT_NE(copy, nullptr);
  // Generator with its block, block, the checker and the checker's own generator with its
  // block and block.
  EXPECT_EQ(remap.Copies(), 7u);
  ASSERT_NE(copy->inputMap[0], nullptr);
  EXPECT_NE(copy->inputMap[0], shared);
  EXPECT_EQ(copy->inputMap[0], copy->inputMap[1]);
  // Asking once more returns the recorded copy instead of making another.
  EXPECT_EQ(remap.Map(shared), copy->inputMap[0]);
  auto* checkerCopy = dynamic_cast<CheckerMap*>(copy->inputMap[0]);
  ASSERT_NE(checkerCopy, nullptr);
  EXPECT_NE(checkerCopy->coordGen, shared->coordGen);
  EXPECT_NE(copy->coordGen, texture->coordGen);
  EXPECT_NE(copy->paramBlock, texture->paramBlock);
}

TEST_F(CloneTest, EditingTheCopyLeavesTheSourceAsItWas) {
  auto* low = new CheckerMap;
  texture->SetSubMap(1, low);
  texture->paramBlock->SetKey(PARAM_UX_ITER, 0, 0.5f);
  texture->paramBlock->SetKey(PARAM_UX_ITER, 4800, 2.0f);
  auto* block = dynamic_cast<ParamBlock*>(texture->paramBlock);
  // A snapshot by value, taken before cloning, so that later edits cannot reach it.
  const ParamBlock::Param before = block->ParamAt(PARAM_UX_ITER);
  copy = dynamic_cast<Lumatide*>(CloneObject(texture));
  ASSERT_NE(copy, nullptr);
  // The keys came along.
  EXPECT_EQ(dynamic_cast<ParamBlock*>(copy->paramBlock)->ParamAt(PARAM_UX_ITER), before);

  // Time 2400 lies between the source's keys at 0 and 4800, so a block or key list shared with the
  // copy would show the edit.
  copy->SetUXIter(9.0f, 2400);
  copy->SetColor(0, Color(0.0f, 1.0f, 0.0f), 0);
  copy->SwapInputs();
  // The swap has moved the checker's copy from slot 1 to slot 0, which is why it is reached
  // through index 0 here.
  dynamic_cast<CheckerMap*>(copy->inputMap[0])->SetColor(0, Color(1, 1, 0), 0);
  dynamic_cast<StdUVGen*>(copy->coordGen)->SetSettings({0.5f, 0.0f, 2.0f, 2.0f, 0.0f});

  EXPECT_EQ(block->ParamAt(PARAM_UX_ITER), before);
  EXPECT_EQ(texture->inputMap[1], low);
  EXPECT_EQ(texture->inputMap[0], nullptr);
  EXPECT_EQ(texture->inputColor[0], LUMATIDE_PARAMS[PARAM_HIGH].defaultColor);
  EXPECT_EQ(low->color[0], CheckerMap::DEFAULT_COLORS[0]);
  EXPECT_EQ(dynamic_cast<StdUVGen*>(texture->coordGen)->GetSettings(), StdUVGen::Settings());
  Color c;
  Interval valid = FOREVER;
  // The source map's color is checked twice: the cached field above, and here the value stored in
  // its block.
  low->paramBlock->GetValue(0, 0, c, valid);
  EXPECT_EQ(c, CheckerMap::DEFAULT_COLORS[0]);

  // And the copy evaluates through its own sampler and sub-maps.
  ShadingContext sc;
  Interval copyValid = FOREVER;
  copy->UpdateCache(0, copyValid);
  Interval sourceValid = FOREVER;
  texture->UpdateCache(0, sourceValid);
  EXPECT_NE(copy->EvaluateColor(sc), texture->EvaluateColor(sc));
}

// With no copy of its own to offer, an object is handed back by Map as it is, while CloneObject
// answers null. A caller of CloneObject must therefore check the result.
TEST_F(CloneTest, ObjectsThatCannotBeCopiedAreShared) {
  class Plain : public ReferenceTarget {};
  auto* plain = new Plain;
  RemapDirectory remap;
  EXPECT_EQ(remap.Map(plain), plain);
  EXPECT_EQ(remap.Map(nullptr), nullptr);
  EXPECT_EQ(CloneObject(plain), nullptr);
  // Nothing refers to this object, so the test deletes it itself.
  plain->DeleteMe();
}
}  // namespace
