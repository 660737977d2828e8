// The parameter block binding: reset, setters, the cache and its validity, the queries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "standin/objects/param_block.h"
#include "support/case_name.h"
#include "support/host_mocks.h"
#include "support/texture_fixture.h"

using namespace standin;

using ::testing::_;
using ::testing::DoAll;
using ::testing::Eq;
using ::testing::Invoke;
using ::testing::Return;
using ::testing::SetArgReferee;

namespace {
// Compares with exact equality, so a value that has been through the block must come back as the
// same float as the default. It looks at the cached fields and not at the block, so a test that
// wants to know what the block holds must refresh first or call GetValue itself.
void ExpectDefaults(Lumatide* t) {
  EXPECT_EQ(t->inputColor[0], Color(0.8f, 0.2f, 0.7f));
  EXPECT_EQ(t->inputColor[1], Color(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(t->uxPhase, 1.5f);
  EXPECT_EQ(t->uxIter, 0.1f);
  EXPECT_EQ(t->vyPhase, 2.0f);
  EXPECT_EQ(t->vyIter, 0.1f);
}

TEST_F(TextureTest, ConstructionLeavesDefaultsInCacheAndBlock) {
  ExpectDefaults(texture);
  // An empty interval says the cache holds at no time. The fields already have their defaults, yet
  // the first UpdateCache must still read the block.
  EXPECT_TRUE(texture->validInterval.Empty());
  EXPECT_EQ(texture->inputMap[0], nullptr);
  EXPECT_EQ(texture->inputMap[1], nullptr);
  EXPECT_EQ(texture->displayHandle, nullptr);
  EXPECT_EQ(texture->panel, nullptr);
  ASSERT_NE(texture->coordGen, nullptr);
  ASSERT_NE(texture->paramBlock, nullptr);
  // The version and the parameter types are asked of the concrete ParamBlock, so the pointer is
  // cast down first and a null result stops the test.
  auto* block = dynamic_cast<ParamBlock*>(texture->paramBlock);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Version(), 11u);
  ASSERT_EQ(block->NumParams(), 6);
  // Parameters 0 and 1 are the colors and 2 to 5 the floats. A descriptor's id must equal its
  // position in the table, because the same number is used as an index and as a parameter.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(block->ParamType(i), i < 2 ? TYPE_COLOR : TYPE_FLOAT);
    EXPECT_EQ(PARAM_DESCRIPTORS[i].id, static_cast<std::uint32_t>(i));
    EXPECT_EQ(PARAM_DESCRIPTORS[i].animatable, 1);
    EXPECT_EQ(PARAM_DESCRIPTORS[i].user, nullptr);
  }
  // A refresh reads the same values back from the block.
  texture->uxPhase = 0;
  // Spoils a color as well as a float, so that the refresh has something to restore. Without this
  // the last check would pass on what construction left in the fields.
  texture->inputColor[1] = Color();
  Interval valid = FOREVER;
  texture->UpdateCache(0, valid);
  ExpectDefaults(texture);
}

TEST_F(TextureTest, ResetDropsSubMapsKeepsTheGeneratorAndReplacesTheBlock) {
  texture->SetSubMap(0, new ::testing::NiceMock<MockTextureMap>);
  texture->SetSubMap(1, new ::testing::NiceMock<MockTextureMap>);
  // Moves one value off its default. The refresh after it gives the cache a non-empty interval, so
  // the reset has a field, a stored value and an interval to undo.
  texture->SetUXIter(0.5f, 0);
  Interval valid = FOREVER;
  texture->UpdateCache(0, valid);
  UVGen* generator = texture->coordGen;
  // Counted once both maps are attached. A count cannot show a generator swapped for a fresh one,
  // which would leave it unchanged; that is why the pointer is kept as well.
  const long liveWithMaps = Animatable::LiveCount();

  texture->ResetToDefaults();

  EXPECT_EQ(texture->coordGen, generator);
  EXPECT_EQ(texture->inputMap[0], nullptr);
  EXPECT_EQ(texture->inputMap[1], nullptr);
  EXPECT_TRUE(texture->validInterval.Empty());
  ExpectDefaults(texture);
  // Two maps and the old block released, one new block made.
  EXPECT_EQ(Animatable::LiveCount(), liveWithMaps - 2);
  // Reads the new block directly: ExpectDefaults has seen just the cached fields, which could be
  // right while the block still held 0.5.
  float iter = 0;
  Interval v = FOREVER;
  texture->paramBlock->GetValue(PARAM_UX_ITER, 0, iter, v);
  EXPECT_EQ(iter, 0.1f);
}

// Each setter writes its own cached field, then stores exactly that value into its parameter.
struct SetterCase {
  const char* name;
  // A plain function pointer is enough, since the lambdas in the table capture nothing and convert
  // to it.
  void (*set)(Lumatide*, float, TimeTick);
  // A pointer to member, applied as texture->*c.field, lets one test body check whichever field
  // the row names.
  float Lumatide::*field;
  int param;
};

class Setters : public TextureTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(Setters, WriteTheCacheThenStoreIntoTheBlock) {
  const SetterCase& c = GetParam();
  // Strict, so a setter that also read the block or stored a second time would fail on the
  // unexpected call.
  auto* block = new ::testing::StrictMock<MockParamBlock>;
  // Reference 1 is the parameter block and reference 0 the generator, as UpdateCalls::SetUp uses
  // them too.
  texture->ReplaceReference(1, block, 1);
  // The mock tells the texture nothing when it is stored into, so this interval shows what the
  // setter itself does to it: nothing. With a real block the store empties the interval, as
  // AStoreIntoTheBlockEmptiesTheCachesInterval checks.
  texture->validInterval = Interval(0, 100);
  const float others[4] = {texture->uxPhase, texture->uxIter, texture->vyPhase, texture->vyIter};
  EXPECT_CALL(*block, SetValue(c.param, 42, ::testing::Matcher<float>(0.5f)))
      .WillOnce(Invoke([&](int, TimeTick, float) {
        EXPECT_EQ(texture->*c.field, 0.5f);  // the cache is written first
        return 1;
      }));
  c.set(texture, 0.5f, 42);
  EXPECT_EQ(texture->validInterval, Interval(0, 100));
  const float* fields[4] = {&texture->uxPhase, &texture->uxIter, &texture->vyPhase,
                            &texture->vyIter};
  // The two colors come first, so float field i belongs to parameter i + 2. For UXIter, parameter
  // 3, index 1 is skipped and fields 0, 2 and 3 must still hold their old values.
  for (int i = 0; i < 4; ++i) {
    if (i + 2 != c.param) {
      EXPECT_EQ(*fields[i], others[i]);
    }
  }
  EXPECT_CALL(*block, SetValue(c.param, 42, ::testing::Matcher<float>(0.0f))).WillOnce(Return(1));
  c.set(texture, 0.0f, 42);  // zero is accepted unchecked
  EXPECT_EQ(texture->*c.field, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Floats, Setters,
    ::testing::Values(
        SetterCase{"UXPhase", [](Lumatide* tex, float v, TimeTick at) { tex->SetUXPhase(v, at); },
                   &Lumatide::uxPhase, PARAM_UX_PHASE},
        SetterCase{"UXIter", [](Lumatide* tex, float v, TimeTick at) { tex->SetUXIter(v, at); },
                   &Lumatide::uxIter, PARAM_UX_ITER},
        SetterCase{"VYPhase", [](Lumatide* tex, float v, TimeTick at) { tex->SetVYPhase(v, at); },
                   &Lumatide::vyPhase, PARAM_VY_PHASE},
        SetterCase{"VYIter", [](Lumatide* tex, float v, TimeTick at) { tex->SetVYIter(v, at); },
                   &Lumatide::vyIter, PARAM_VY_ITER}),
    CaseName());

TEST_F(TextureTest, SetColorStoresUnclampedAndTheRefreshClamps) {
  // One component above 1, one below 0 and one in range, so that clamping at either end would
  // show.
  const Color wild(1.5f, -0.25f, 0.5f);
  texture->SetColor(0, wild, 10);
  EXPECT_EQ(texture->inputColor[0], wild);
  Color stored;
  Interval v = FOREVER;
  texture->paramBlock->GetValue(PARAM_HIGH, 10, stored, v);
  EXPECT_EQ(stored, wild);

  texture->SetColor(1, Color(0.25f, 0.5f, 0.75f), 10);
  texture->paramBlock->GetValue(PARAM_LOW, 10, stored, v);
  EXPECT_EQ(stored, Color(0.25f, 0.5f, 0.75f));

  Interval valid = FOREVER;
  // Nothing has refreshed the cache yet, so this call does read the block: 1.5 comes back as 1,
  // -0.25 as 0, and 0.5 stays.
  texture->UpdateCache(10, valid);
  EXPECT_EQ(texture->inputColor[0], Color(1.0f, 0.0f, 0.5f));
}

// UpdateCache's calls on a refresh and on a current cache.
class UpdateCalls : public TextureTest {
 protected:
  // Puts mocks in place of the generator, the block and both maps, the objects a refresh calls.
  // TextureTest::SetUp is not called from here, so the texture must already exist when this runs.
  void SetUp() override {
    texture->ReplaceReference(0, uvgen, 1);
    texture->ReplaceReference(1, block, 1);
    texture->SetSubMap(0, high);
    texture->SetSubMap(1, low);
  }
  void ExpectRefresh(TimeTick t) {
    ::testing::InSequence order;
    // Each read narrows the texture's own interval; the generator and maps narrow it too.
    EXPECT_CALL(*uvgen, UpdateCache(t, Eq(FOREVER))).WillOnce(SetArgReferee<1>(Interval(-50, 500)));
    // Expecting exactly the interval the generator left, -50 to 500, proves that the generator is
    // updated first and that the same interval is handed on to the reads.
    EXPECT_CALL(*block, GetValue(PARAM_HIGH, t, ::testing::An<Color&>(), Eq(Interval(-50, 500))))
        .WillOnce(DoAll(SetArgReferee<2>(Color(2.0f, 0.5f, -1.0f)), Return(1)));
    EXPECT_CALL(*block, GetValue(PARAM_LOW, t, ::testing::An<Color&>(), _))
        .WillOnce(DoAll(SetArgReferee<2>(Color(-0.5f, 1.0f, 1.25f)), Return(1)));
    // Each float parameter answers with its own number, so uxPhase must become 2 and vyIter 5; a
    // value landing in the wrong field would show.
    for (int p = PARAM_UX_PHASE; p <= PARAM_VY_ITER; ++p) {
      EXPECT_CALL(*block, GetValue(p, t, ::testing::An<float&>(), _))
          .WillOnce(DoAll(SetArgReferee<2>(static_cast<float>(p)), Return(1)));
    }
    // The first map cuts the interval down to 0 to 400, and the second must be given that result.
    // These two calls come last, after the block's reads.
    EXPECT_CALL(*high, UpdateCache(t, _)).WillOnce(SetArgReferee<1>(Interval(0, 400)));
    EXPECT_CALL(*low, UpdateCache(t, Eq(Interval(0, 400))));
  }

  MockUVGen* uvgen = new ::testing::StrictMock<MockUVGen>;
  MockParamBlock* block = new ::testing::StrictMock<MockParamBlock>;
  MockTextureMap* high = new ::testing::StrictMock<MockTextureMap>;
  MockTextureMap* low = new ::testing::StrictMock<MockTextureMap>;
};

TEST_F(UpdateCalls, RefreshReadsEverythingInOrderAndClampsTheColors) {
  ExpectRefresh(100);
  // The caller's interval starts at 50 and the texture's will be 0 to 400. Their overlap, 50 to
  // 400, goes to the caller, while the texture keeps its own undiminished.
  Interval valid(50, 1000);
  texture->UpdateCache(100, valid);
  EXPECT_EQ(texture->validInterval, Interval(0, 400));
  EXPECT_EQ(valid, Interval(50, 400));
  EXPECT_EQ(texture->inputColor[0], Color(1.0f, 0.5f, 0.0f));
  EXPECT_EQ(texture->inputColor[1], Color(0.0f, 1.0f, 1.0f));
  EXPECT_EQ(texture->uxPhase, 2.0f);
  EXPECT_EQ(texture->vyIter, 5.0f);
  ::testing::Mock::VerifyAndClearExpectations(block);

  // Inside the interval nothing is read or updated, but the caller's interval still narrows.
  Interval again = FOREVER;
  texture->UpdateCache(300, again);
  EXPECT_EQ(again, Interval(0, 400));
  Interval empty = NEVER;
  // An empty interval has to stay empty: narrowing may not widen it to the texture's 0 to 400.
  texture->UpdateCache(300, empty);
  EXPECT_TRUE(empty.Empty());

  // Outside it, everything again.
  ExpectRefresh(450);
  Interval later = FOREVER;
  // 450 lies past the end of 0 to 400. Had the cache been taken as current, the expectations just
  // set would stay unmet and fail the test.
  texture->UpdateCache(450, later);
}

TEST_F(UpdateCalls, ValidityAtGivesTheTexturesIntervalNotTheScratch) {
  ExpectRefresh(7);
  EXPECT_EQ(texture->ValidityAt(7), Interval(0, 400));
}

TEST_F(TextureTest, AnimatedParameterNarrowsTheIntervalToTheInstantBetweenKeys) {
  // Between keys of 0 at time 0 and 1 at time 100, time 25 gives 25 / 100 = 0.25. The value
  // differs at the next tick, so the interval shrinks to 25 alone.
  texture->paramBlock->SetKey(PARAM_UX_PHASE, 0, 0.0f);
  texture->paramBlock->SetKey(PARAM_UX_PHASE, 100, 1.0f);
  Interval valid = FOREVER;
  texture->UpdateCache(25, valid);
  EXPECT_EQ(texture->uxPhase, 0.25f);
  EXPECT_EQ(texture->validInterval, Interval(25, 25));
  EXPECT_EQ(valid, Interval(25, 25));
  // After the last key the value holds from that key on.
  texture->UpdateCache(250, valid = FOREVER);
  EXPECT_EQ(texture->uxPhase, 1.0f);
  EXPECT_EQ(texture->validInterval, Interval(100, TIME_POS_INFINITY));
  // Constant parameters alone narrow nothing: the cache then holds at every time.
  texture->ResetToDefaults();
  // The assignment in the argument yields valid itself, so the call receives the variable reset to
  // FOREVER and can narrow it. A time before zero shows that the cache is not tied to the times
  // after it.
  texture->UpdateCache(-9000, valid = FOREVER);
  EXPECT_EQ(texture->validInterval, FOREVER);
}

TEST_F(TextureTest, AStoreIntoTheBlockEmptiesTheCachesInterval) {
  Interval valid = FOREVER;
  // Refreshed first so that the interval is FOREVER; it can then be empty later only because of
  // the store.
  texture->UpdateCache(0, valid);
  ASSERT_EQ(texture->validInterval, FOREVER);
  // Goes straight to the block and not through SetVYPhase, which would have written the cached
  // field as well.
  texture->paramBlock->SetValue(PARAM_VY_PHASE, 0, 3.0f);
  EXPECT_TRUE(texture->validInterval.Empty());
  EXPECT_EQ(texture->vyPhase, 2.0f);  // the cache itself waits for the next refresh
  texture->UpdateCache(0, valid);
  EXPECT_EQ(texture->vyPhase, 3.0f);
}

TEST_F(TextureTest, NotifyChangedReachesDependentsWithTheChangeMessage) {
  auto* material = new MockDependent;
  auto* scene = new MockDependent;  // refers to the material: reached by propagation
  material->ReplaceReference(0, texture);
  scene->ReplaceReference(0, material);
  EXPECT_CALL(*material, SuperClassCode()).WillRepeatedly(Return(0x12345));
  EXPECT_CALL(*material, OnReferenceMessage(FOREVER, texture, _, REFMSG_CHANGE))
      .WillOnce(Invoke([](Interval, ReferenceTarget*, PartID& part, RefMessage) {
        EXPECT_EQ(part, PART_ALL);
        return REF_SUCCEED;
      }));
  EXPECT_CALL(*scene, OnReferenceMessage(FOREVER, material, _, REFMSG_CHANGE))
      .WillOnce(Return(REF_SUCCEED));
  // An arbitrary non-empty interval, to show that NotifyChanged passes the message on without
  // touching the texture's own cache.
  texture->validInterval = Interval(1, 2);
  texture->NotifyChanged();
  EXPECT_EQ(texture->validInterval, Interval(1, 2));
  ::testing::Mock::VerifyAndClearExpectations(material);
  scene->DeleteMe();  // takes the material and the texture with it
  // The texture went with its dependents, so the fixture's pointer is cleared and not left
  // dangling.
  texture = nullptr;
}

struct QueryCase {
  std::int32_t index;
  const char* name;  // nullptr: the record is left as the host filled it
  bool color;
};

class ParameterQueries : public TextureTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(ParameterQueries, NameAndDimensionAnswerInRangeAndLeaveTheRestAlone) {
  const QueryCase& c = GetParam();
  // The record starts with recognisable text, so an answer that leaves it alone can be told from
  // one that clears it.
  ParamNameQuery name{CStr("untouched"), c.index};
  // The message carries the address of the record in its part argument, and the answer is written
  // through it. The record must therefore outlive the call.
  PartID part = reinterpret_cast<PartID>(&name);
  EXPECT_EQ(texture->OnReferenceMessage(FOREVER, texture->paramBlock, part, REFMSG_GET_PARAM_NAME),
            REF_STOP);
  EXPECT_EQ(name.name, c.name ? c.name : "untouched");

  // A dimension of the host's own, distinct from stdColor255Dim and defaultDim, so a pointer that
  // was overwritten cannot look untouched.
  struct HostFilled : ParamDimension {
    const char* DimensionName() override { return "host"; }
    float Convert(float v) override { return v; }
    float Unconvert(float v) override { return v; }
  } hostFilled;
  ParamDimQuery dim{&hostFilled, c.index};
  ParamDimension* const before = dim.dim;
  part = reinterpret_cast<PartID>(&dim);
  EXPECT_EQ(texture->OnReferenceMessage(FOREVER, texture->paramBlock, part, REFMSG_GET_PARAM_DIM),
            REF_STOP);
  // An index out of range still ends the message with REF_STOP; the difference lies in the record,
  // which keeps what it had.
  if (!c.name) {
    EXPECT_EQ(dim.dim, before);
  } else {
    EXPECT_EQ(dim.dim, c.color ? stdColor255Dim : defaultDim);
  }
}

// Beside the six real parameters stand the two nearest misses: 6, one past the last, and -1, which
// a check of the upper bound alone would let through.
INSTANTIATE_TEST_SUITE_P(Indexes, ParameterQueries,
                         ::testing::Values(QueryCase{0, "OFF", true}, QueryCase{1, "ON", true},
                                           QueryCase{2, "UX Phase", false},
                                           QueryCase{3, "UX Iter", false},
                                           QueryCase{4, "VY Phase", false},
                                           QueryCase{5, "VY Iter", false},
                                           QueryCase{6, nullptr, false},
                                           QueryCase{-1, nullptr, false}),
                         [](const auto& row) {
                           // A test's name may hold letters, digits and underscores, so the minus
                           // sign has to be spelled out.
                           return row.param.index < 0 ? std::string("Minus1")
                                                       : "Index" + std::to_string(row.param.index);
                         });

// Asks through the block itself and not by message, and must agree with the table above: 3 is UX
// Iter, 0 is a color and 5 a float.
TEST_F(TextureTest, TheBlockReportsTheTexturesNamesAndDimensions) {
  EXPECT_EQ(texture->paramBlock->ParameterName(3), "UX Iter");
  EXPECT_EQ(texture->paramBlock->ParameterDimension(0), stdColor255Dim);
  EXPECT_EQ(texture->paramBlock->ParameterDimension(5), defaultDim);
}
}  // namespace
