// Sub-animatables, sub-maps, their names, the swap of High and Low, and deletion.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>

#include "standin/maps/checker_map.h"
#include "standin/objects/param_block.h"
#include "standin/maps/solid_map.h"
#include "support/case_name.h"
#include "support/host_mocks.h"
#include "support/texture_fixture.h"

using namespace standin;

using ::testing::_;
using ::testing::NiceMock;
using ::testing::StrictMock;

namespace {
// Something that holds the texture as a material would, and must hear nothing.
StrictMock<MockDependent>* Watch(Lumatide* texture) {
  // Allocated on the heap because Unwatch ends it with DeleteMe. As a strict mock it turns a
  // message passed on by the texture into a test failure, so each Watch needs its Unwatch before
  // the test ends.
  auto* material = new StrictMock<MockDependent>;
  // Taking the texture as reference 0 is what makes the mock its dependent.
  material->ReplaceReference(0, texture, 0);
  return material;
}

// Lets go of the texture without deleting it: the fixture does that.
void Unwatch(MockDependent* material) {
  // The reference is dropped first, so the mock no longer depends on the texture when it is
  // deleted.
  material->ReplaceReference(0, nullptr, 0);
  material->DeleteMe();
}

// The four entries are the generator, the block and the two map slots. An empty slot keeps its
// place and answers null, so Low stays at index 3 when High is missing.
TEST_F(TextureTest, SubAnimatablesAreTheReferencesInOrder) {
  auto* low = new SolidMap;
  texture->SetSubMap(1, low);
  EXPECT_EQ(texture->SubAnimCount(), 4);
  EXPECT_EQ(texture->SubAnimAt(0), texture->coordGen);
  EXPECT_EQ(texture->SubAnimAt(1), texture->paramBlock);
  EXPECT_EQ(texture->SubAnimAt(2), nullptr);
  EXPECT_EQ(texture->SubAnimAt(3), low);
  // The index comes back unchanged even outside 0 to 3; the mapping does no range check for its
  // caller.
  for (int i : {-1, 0, 1, 2, 3, 4, 100}) EXPECT_EQ(texture->SubAnimToRef(i), i);
}

TEST_F(TextureTest, SubAnimNamesAreFixedForTheFirstTwoAndTheHostsForTheMaps) {
  auto* low = new CheckerMap;
  low->SetName("Tiles");
  texture->SetSubMap(1, low);
  EXPECT_EQ(texture->SubAnimName(0), "Coordinates");
  EXPECT_EQ(texture->SubAnimName(1), "Parameters");
  // From index 2 on, the name is the host's for the index less 2: 2 asks for map 0, and 5 below
  // asks for map 3, past the last slot.
  EXPECT_EQ(texture->SubAnimName(2), texture->GetSubTexmapTVName(0));
  EXPECT_EQ(texture->SubAnimName(2), "High: None");
  EXPECT_EQ(texture->SubAnimName(3), "Low: Tiles (Checker)");
  EXPECT_EQ(texture->SubAnimName(5), texture->GetSubTexmapTVName(3));
}

// Every index is answered, the lowest two without an overflow: they have no slot to name.
TEST_F(TextureTest, SubAnimNamesOfNegativeIndexesAreTheHostsOrNone) {
  EXPECT_EQ(texture->SubAnimName(-1), texture->GetSubTexmapTVName(-3));
  // INT_MIN + 2 is the lowest index from which 2 can be taken: the result is exactly INT_MIN. For
  // the two below it the subtraction would overflow a signed int, which is undefined, so they get
  // an empty name.
  EXPECT_EQ(texture->SubAnimName(INT_MIN + 2), texture->GetSubTexmapTVName(INT_MIN));
  EXPECT_EQ(texture->SubAnimName(INT_MIN + 1), "");
  EXPECT_EQ(texture->SubAnimName(INT_MIN), "");
}

// One row of the slot name table: the index asked for and the name expected, empty when the index
// has no slot.
struct SlotCase {
  const char* name;
  int index;
  const char* slot;
};

// GoogleTest finds this by argument type and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

class SlotNameTest : public TextureTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotNameTest, AnswersEveryIndex) {
  EXPECT_EQ(texture->GetSubTexmapSlotName(GetParam().index), GetParam().slot);
}

INSTANTIATE_TEST_SUITE_P(Indexes, SlotNameTest,
                         ::testing::Values(SlotCase{"High", 0, "High"}, SlotCase{"Low", 1, "Low"},
                                           SlotCase{"Two", 2, ""}, SlotCase{"MinusOne", -1, ""},
                                           SlotCase{"Large", 1 << 30, ""}),
                         CaseName());

TEST_F(TextureTest, SetSubMapWithoutPanelOnlyReplacesTheReference) {
  // The strict handle and the strict material together show that, with no panel, setting a map
  // neither touches the display nor notifies whoever holds the texture.
  StrictMock<MockDisplayHandle> handle;
  texture->displayHandle = &handle;
  auto* material = Watch(texture);
  Interval valid = FOREVER;
  texture->UpdateCache(0, valid);

  auto* low = new SolidMap;
  texture->SetSubMap(1, low);
  EXPECT_EQ(texture->GetSubMap(1), low);
  EXPECT_EQ(texture->GetReference(3), low);
  EXPECT_EQ(low->Dependents().size(), 1u);
  // The refreshed cache is still marked valid: replacing the reference does not empty it.
  EXPECT_EQ(texture->validInterval, FOREVER);
  EXPECT_EQ(texture->displayHandle, &handle);

  // Dropping the map releases it: nobody else holds it.
  const long live = Animatable::LiveCount();
  texture->SetSubMap(1, nullptr);
  EXPECT_EQ(texture->GetSubMap(1), nullptr);
  EXPECT_EQ(texture->GetReference(3), nullptr);
  EXPECT_EQ(Animatable::LiveCount(), live - 2);  // the map and its block
  // The handle is a local, so the texture lets go of it before the test returns.
  texture->displayHandle = nullptr;
  Unwatch(material);
}

// Covers a loop of one step, the texture in its own slot, and one of two steps, the texture inside
// a map it already holds.
TEST_F(TextureTest, SubMapsThatWouldReferBackAreRefused) {
  texture->SetSubMap(0, texture);
  EXPECT_EQ(texture->GetSubMap(0), nullptr);
  auto* inner = new Lumatide;
  texture->SetSubMap(1, inner);
  inner->SetSubMap(0, texture);
  EXPECT_EQ(inner->GetSubMap(0), nullptr);
  // A refused reference must leave no trace: neither the texture nor the inner one is registered
  // as a dependent.
  EXPECT_EQ(texture->Dependents().size(), 0u);
}

// One filled and one empty slot make the swap move a null as well as a map.
TEST_F(TextureTest, SwapWithOneSubMapExchangesSlotsColorsAndBlockOnly) {
  auto* high = new SolidMap;
  texture->SetSubMap(0, high);
  Interval valid = FOREVER;
  texture->UpdateCache(0, valid);
  StrictMock<MockDisplayHandle> handle;
  texture->displayHandle = &handle;
  auto* material = Watch(texture);
  const Color highColor = texture->inputColor[0], lowColor = texture->inputColor[1];
  // Copied before the swap, because the four wave values must come through it untouched.
  const float wave[4] = {texture->uxPhase, texture->uxIter, texture->vyPhase, texture->vyIter};

  texture->SwapInputs();

  EXPECT_EQ(texture->inputMap[0], nullptr);
  EXPECT_EQ(texture->inputMap[1], high);
  EXPECT_EQ(texture->GetReference(2), nullptr);
  EXPECT_EQ(texture->GetReference(3), high);
  EXPECT_EQ(texture->GetSubMap(1), high);
  EXPECT_EQ(texture->SubAnimAt(3), high);
  // The texture is the map's only holder. Emptying slot 0 before filling slot 1 would release the
  // map halfway through the swap, and registering it again would leave two entries here.
  ASSERT_EQ(high->Dependents().size(), 1u);  // still held, once
  EXPECT_EQ(high->Dependents()[0], texture);
  EXPECT_EQ(texture->inputColor[0], lowColor);
  EXPECT_EQ(texture->inputColor[1], highColor);
  const float after[4] = {texture->uxPhase, texture->uxIter, texture->vyPhase, texture->vyIter};
  EXPECT_TRUE(std::equal(std::begin(wave), std::end(wave), std::begin(after)));
  // The cached colors and the block's colors trade places together, so the cache still agrees with
  // the block and stays valid.
  EXPECT_EQ(texture->validInterval, FOREVER);
  EXPECT_EQ(texture->displayHandle, &handle);
  // The block traded its two colors: a refresh reads them back exchanged.
  Color c;
  Interval any = FOREVER;
  // This reads the block directly, past the cached colors checked above.
  texture->paramBlock->GetValue(PARAM_HIGH, 0, c, any);
  EXPECT_EQ(c, lowColor);
  texture->displayHandle = nullptr;
  Unwatch(material);
}

// The two parameters get different numbers of keys at different times, two for High and one for
// Low, so a swap that traded only the current values would be caught.
TEST_F(TextureTest, SwapTwiceRestoresEverythingAtEveryTime) {
  auto* high = new CheckerMap;
  auto* low = new SolidMap;
  texture->SetSubMap(0, high);
  texture->SetSubMap(1, low);
  texture->paramBlock->SetKey(PARAM_HIGH, 0, Color(0.1f, 0.2f, 0.3f));
  texture->paramBlock->SetKey(PARAM_HIGH, 3200, Color(0.9f, 0.8f, 0.7f));
  texture->paramBlock->SetKey(PARAM_LOW, 1600, Color(0.5f, 0.0f, 0.25f));
  auto* block = dynamic_cast<ParamBlock*>(texture->paramBlock);
  ASSERT_NE(block, nullptr);
  // Copies, not references: both parameters change under the swaps that follow.
  const ParamBlock::Param p0 = block->ParamAt(0), p1 = block->ParamAt(1);
  const Color c0 = texture->inputColor[0], c1 = texture->inputColor[1];

  texture->SwapInputs();
  EXPECT_EQ(block->ParamAt(0), p1);  // values and keys: the same at every time
  EXPECT_EQ(block->ParamAt(1), p0);
  texture->SwapInputs();

  EXPECT_EQ(block->ParamAt(0), p0);
  EXPECT_EQ(block->ParamAt(1), p1);
  EXPECT_EQ(texture->inputColor[0], c0);
  EXPECT_EQ(texture->inputColor[1], c1);
  EXPECT_EQ(texture->GetReference(2), high);
  EXPECT_EQ(texture->GetReference(3), low);
}

TEST_F(TextureTest, DeleteThisDeletesTheHandleWhileTheTextureIsStillWhole) {
  StrictMock<MockDisplayHandle> handle;
  texture->displayHandle = &handle;
  // Done by hand because DeleteThis is called directly. Since the references are gone before the
  // count is taken, the final drop of one is the texture alone.
  texture->DeleteAllReferences();  // what DeleteMe does before DeleteThis
  const long live = Animatable::LiveCount();
  // No live count can be -1, so the comparison below also fails if Delete never runs.
  long liveAtDelete = -1;
  // The count is read inside the handle's Delete. If the base destructor had already run, it would
  // be one lower than before.
  EXPECT_CALL(handle, Delete()).WillOnce([&] { liveAtDelete = Animatable::LiveCount(); });
  texture->DeleteThis();
  // The fixture must not delete the texture a second time.
  texture = nullptr;
  EXPECT_EQ(liveAtDelete, live);  // the host base had not been torn down yet
  EXPECT_EQ(Animatable::LiveCount(), live - 1);
}
}  // namespace
