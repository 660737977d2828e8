// The stand-in parameter block: constants, keys, intervals, stores and the exchange.
#include "standin/objects/param_block.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/hold.h"
#include "standin/objects/undo_stack.h"
#include "support/host_mocks.h"

using namespace standin;

using ::testing::_;
using ::testing::Return;

namespace {
const ParamBlockDescID LAYOUT[2] = {{TYPE_COLOR, nullptr, 1, 0}, {TYPE_FLOAT, nullptr, 1, 1}};

class ParamBlockTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetAnimateMode(false);
    block->DeleteMe();
  }
  float FloatAt(TimeTick t, Interval& valid) {
    float f = -1;
    EXPECT_EQ(block->GetValue(1, t, f, valid), 1);
    return f;
  }
  IParamBlock* block = CreateParameterBlock(LAYOUT, 2, 3);
};

TEST_F(ParamBlockTest, ConstantValuesHoldAtEveryTime) {
  block->SetValue(1, 500, 2.5f);
  Interval valid = FOREVER;
  EXPECT_EQ(FloatAt(-100000, valid), 2.5f);
  EXPECT_EQ(valid, FOREVER);
  EXPECT_EQ(block->NumKeys(1), 0);
}

TEST_F(ParamBlockTest, KeysInterpolateLinearlyAndNarrowTheInterval) {
  block->SetKey(1, 200, 3.0f);
  block->SetKey(1, 100, 1.0f);  // keys stay in time order
  Interval valid = FOREVER;
  EXPECT_EQ(FloatAt(150, valid), 2.0f);
  EXPECT_EQ(valid, Interval(150, 150));
  valid = FOREVER;
  EXPECT_EQ(FloatAt(0, valid), 1.0f);
  EXPECT_EQ(valid, Interval(TIME_NEG_INFINITY, 100));
  valid = FOREVER;
  EXPECT_EQ(FloatAt(900, valid), 3.0f);
  EXPECT_EQ(valid, Interval(200, TIME_POS_INFINITY));
  // A read only narrows what the caller had.
  valid = Interval(0, 120);
  FloatAt(150, valid);
  EXPECT_TRUE(valid.Empty());
  // With a third key each time lies between its own two keys: 3 + (4 - 3) * 100 / 200.
  block->SetKey(1, 400, 4.0f);
  valid = FOREVER;
  EXPECT_EQ(FloatAt(300, valid), 3.5f);
  EXPECT_EQ(FloatAt(150, valid), 2.0f);
}

TEST_F(ParamBlockTest, StoresSetTheConstantOrTheKeyAtTheirTime) {
  block->SetValue(1, 10, 4.0f);
  EXPECT_EQ(block->NumKeys(1), 0);
  SetAnimateMode(true);
  // At time 0 animate mode still sets the value; away from it, the value there is kept as a
  // key at 0 and the new one keyed at its time.
  block->SetValue(1, 0, 2.0f);
  EXPECT_EQ(block->NumKeys(1), 0);
  block->SetValue(1, 10, 4.0f);
  block->SetValue(1, 30, 6.0f);
  SetAnimateMode(false);
  ASSERT_EQ(block->NumKeys(1), 3);
  EXPECT_EQ(block->KeyTime(1, 0), 0);
  Interval valid = FOREVER;
  EXPECT_EQ(FloatAt(0, valid), 2.0f);
  // Once animated, a store sets or replaces the key at its time, animate mode or not.
  block->SetValue(1, 30, 8.0f);
  block->SetValue(1, 20, 5.0f);
  EXPECT_EQ(block->NumKeys(1), 4);
  EXPECT_EQ(FloatAt(25, valid), 6.5f);
}

TEST_F(ParamBlockTest, ReadsAndStoresOfTheWrongTypeOrIndexDoNothing) {
  Color c(0.1f, 0.2f, 0.3f);
  block->SetValue(0, 0, c);
  float f = 7;
  Interval valid = FOREVER;
  EXPECT_EQ(block->GetValue(0, 0, f, valid), 0);
  EXPECT_EQ(block->GetValue(9, 0, c, valid), 0);
  EXPECT_EQ(block->SetValue(-1, 0, 1.0f), 0);
  EXPECT_EQ(f, 7);
  Color back;
  block->GetValue(0, 0, back, valid);
  EXPECT_EQ(back, Color(0.1f, 0.2f, 0.3f));
}

TEST_F(ParamBlockTest, EveryStoreSendsTheChangeMessage) {
  auto* owner = new MockDependent;
  owner->ReplaceReference(0, block);
  EXPECT_CALL(*owner, OnReferenceMessage(FOREVER, block, _, REFMSG_CHANGE))
      .Times(3)
      .WillRepeatedly(Return(REF_SUCCEED));
  Color c;
  block->SetValue(0, 0, c);
  block->SetValue(1, 0, 1.0f);
  block->SetKey(1, 5, 2.0f);
  ::testing::Mock::VerifyAndClearExpectations(owner);
  owner->DeleteMe();                           // takes the block with it
  block = CreateParameterBlock(LAYOUT, 2, 3);  // for TearDown
}

TEST_F(ParamBlockTest, ExchangeSwapsValuesAndKeysAtEveryTime) {
  const ParamBlockDescID floats[2] = {{TYPE_FLOAT, nullptr, 1, 0}, {TYPE_FLOAT, nullptr, 1, 1}};
  IParamBlock* b = CreateParameterBlock(floats, 2, 1);
  b->SetValue(0, 0, 9.0f);
  b->SetKey(1, 0, 1.0f);
  b->SetKey(1, 100, 2.0f);
  b->ExchangeParameters(0, 1);
  for (TimeTick t : {-50, 0, 50, 100, 400}) {
    Interval valid = FOREVER;
    float a = 0, c = 0;
    b->GetValue(0, t, a, valid);
    b->GetValue(1, t, c, valid);
    EXPECT_EQ(a, t <= 0 ? 1.0f : t >= 100 ? 2.0f : 1.0f + static_cast<float>(t) / 100.0f) << t;
    EXPECT_EQ(c, 9.0f);
  }
  EXPECT_EQ(b->NumKeys(0), 2);
  EXPECT_EQ(b->KeyTime(0, 1), 100);
  b->DeleteMe();
}
TEST_F(ParamBlockTest, UndoRestoresStoresAndOutlivesItsBlockHarmlessly) {
  UndoStack& undo = UndoStack::Instance();
  undo.Clear();
  block->SetKey(1, 0, 1.0f);
  theHold.Begin();
  block->SetValue(1, 0, 2.0f);
  block->SetValue(1, 50, 3.0f);  // adds a key
  theHold.Accept("Edit");
  EXPECT_EQ(undo.Undo(), "Edit");
  Interval valid = FOREVER;
  EXPECT_EQ(FloatAt(0, valid), 1.0f);
  EXPECT_EQ(block->NumKeys(1), 1);
  EXPECT_EQ(undo.Redo(), "Edit");
  EXPECT_EQ(block->NumKeys(1), 2);

  // A reset replaces a texture's block while its edits are still on the stack.
  block->DeleteMe();
  EXPECT_EQ(undo.Undo(), "Edit");
  block = CreateParameterBlock(LAYOUT, 2, 3);
  undo.Clear();
}

// A drag stores on every step. Its steps on one parameter make one record: cancelled, undone
// or redone, the drag restores once (one change message) and exactly.
TEST_F(ParamBlockTest, ADragsStepsOnOneParameterRestoreAtOnce) {
  UndoStack& undo = UndoStack::Instance();
  undo.Clear();
  block->SetValue(1, 0, 1.0f);
  auto* owner = new MockDependent;
  owner->ReplaceReference(0, block);
  int messages = 0;
  EXPECT_CALL(*owner, OnReferenceMessage(_, _, _, REFMSG_CHANGE))
      .WillRepeatedly([&](Interval, ReferenceTarget*, PartID&, RefMessage) {
        ++messages;
        return REF_SUCCEED;
      });
  auto drag = [&] {
    theHold.Begin();
    for (float v : {2.0f, 3.0f, 4.0f, 5.0f}) block->SetValue(1, 0, v);
  };
  auto messagesFrom = [&](auto restore) {
    messages = 0;
    restore();
    return messages;
  };
  Interval valid = FOREVER;
  drag();
  EXPECT_EQ(messagesFrom([] { theHold.Cancel(); }), 1);
  EXPECT_EQ(FloatAt(0, valid), 1.0f);
  drag();
  theHold.Accept("Drag");
  EXPECT_EQ(messagesFrom([&] { undo.Undo(); }), 1);
  EXPECT_EQ(FloatAt(0, valid), 1.0f);
  EXPECT_EQ(messagesFrom([&] { undo.Redo(); }), 1);
  EXPECT_EQ(FloatAt(0, valid), 5.0f);
  ::testing::Mock::VerifyAndClearExpectations(owner);
  owner->DeleteMe();
  block = CreateParameterBlock(LAYOUT, 2, 3);
  undo.Clear();
}

// What folds is only the last change, to the same parameter, since the last hold accepted
// inside the gesture: a cancel restores the other parameter's changes too, and keeps what the
// accepted hold completed.
TEST_F(ParamBlockTest, OnlyChangesACancelWouldRestoreFold) {
  UndoStack& undo = UndoStack::Instance();
  undo.Clear();
  Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);
  block->SetValue(0, 0, red);
  block->SetValue(1, 0, 1.0f);
  theHold.Begin();
  block->SetValue(1, 0, 2.0f);
  block->SetValue(0, 0, green);
  block->SetValue(1, 0, 3.0f);
  theHold.Begin();  // a complete pick inside the gesture
  block->SetValue(1, 0, 4.0f);
  theHold.Accept("Pick");
  block->SetValue(1, 0, 5.0f);
  block->SetValue(0, 0, blue);
  theHold.Cancel();
  Interval valid = FOREVER;
  Color shown;
  block->GetValue(0, 0, shown, valid);
  EXPECT_EQ(FloatAt(0, valid), 4.0f);
  EXPECT_EQ(shown, green);
  EXPECT_EQ(undo.Undo(), "Pick");
  block->GetValue(0, 0, shown, valid);
  EXPECT_EQ(FloatAt(0, valid), 1.0f);
  EXPECT_EQ(shown, red);
  undo.Clear();
}
}  // namespace
