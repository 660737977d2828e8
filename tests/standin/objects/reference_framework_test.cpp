// The reference framework as the texture relies on it: slots, dependents, deletion of
// targets nobody needs, message propagation and refused cycles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/host_mocks.h"

using ::testing::_;
using ::testing::Return;

namespace {
// A target with two slots, for chains and cycles.
class Node : public ReferenceTarget {
 public:
  // This count is the bound for slot numbers: the accessors below index the array unchecked, and
  // ReplaceReference must refuse slot 5 before reaching them.
  int NumRefs() override { return 2; }
  ReferenceTarget* GetReference(int i) override { return slots[i]; }
  // Stores the pointer and does no bookkeeping, so the tests attach targets through
  // ReplaceReference, which also records the dependent.
  void SetReference(int i, ReferenceTarget* t) override { slots[i] = t; }
  ReferenceTarget* slots[2] = {nullptr, nullptr};
};

class ReferenceFrameworkTest : public ::testing::Test {
 protected:
  // Every test must free all it made, directly or by dropping the last reference; the count was
  // taken when the fixture was built, before the test body ran.
  void TearDown() override { EXPECT_EQ(Animatable::LiveCount(), liveBefore); }
  long liveBefore = Animatable::LiveCount();
};

TEST_F(ReferenceFrameworkTest, ReplacementStoresThroughSetReferenceAndFreesOrphans) {
  auto* a = new Node;
  auto* shared = new Node;
  auto* b = new Node;
  EXPECT_EQ(a->ReplaceReference(0, shared), REF_SUCCEED);
  EXPECT_EQ(b->ReplaceReference(1, shared), REF_SUCCEED);
  EXPECT_EQ(a->slots[0], shared);
  EXPECT_EQ(shared->Dependents().size(), 2u);

  // Still wanted by b: not deleted.
  a->DeleteReference(0);
  EXPECT_EQ(a->slots[0], nullptr);
  EXPECT_EQ(shared->Dependents().size(), 1u);

  const long live = Animatable::LiveCount();
  b->ReplaceReference(1, nullptr);  // last dependent gone: deleted
  // The pointer shared dangles from here on and must not be used again.
  EXPECT_EQ(Animatable::LiveCount(), live - 1);
  a->DeleteMe();
  b->DeleteMe();
}

TEST_F(ReferenceFrameworkTest, DeletingATargetMakesItsDependentsForgetIt) {
  auto* owner = new Node;
  auto* target = new Node;
  owner->ReplaceReference(0, target);
  // The same target fills both slots, so deleting it has to clear every slot that holds it and not
  // stop at the first.
  owner->ReplaceReference(1, target);
  target->DeleteMe();
  EXPECT_EQ(owner->slots[0], nullptr);
  EXPECT_EQ(owner->slots[1], nullptr);
  owner->DeleteMe();
}

TEST_F(ReferenceFrameworkTest, CyclesAreRefused) {
  auto* a = new Node;
  auto* b = new Node;
  auto* c = new Node;
  a->ReplaceReference(0, b);
  b->ReplaceReference(0, c);
  EXPECT_EQ(c->ReplaceReference(0, a), REF_FAIL);  // a -> b -> c -> a
  EXPECT_EQ(c->ReplaceReference(1, c), REF_FAIL);  // c -> c
  EXPECT_EQ(c->slots[0], nullptr);
  // The refused reference left no trace on either side: c's slot stayed null and a gained no
  // dependent.
  EXPECT_EQ(a->Dependents().size(), 0u);
  EXPECT_EQ(a->ReplaceReference(5, c), REF_FAIL);  // no such slot
  // Frees the whole chain: b loses its last dependent with a, and c loses its own with b. Deleting
  // b or c here as well would free them twice.
  a->DeleteMe();
}

TEST_F(ReferenceFrameworkTest, MessagesPropagateUnlessStopped) {
  auto* source = new Node;
  auto* middle = new MockDependent;
  auto* top = new MockDependent;
  middle->ReplaceReference(0, source);
  top->ReplaceReference(0, middle);
  // Allows any number of calls to this query, so that the test pins down just the messages.
  EXPECT_CALL(*middle, SuperClassCode()).WillRepeatedly(Return(1));
  EXPECT_CALL(*top, SuperClassCode()).WillRepeatedly(Return(1));
  {
    ::testing::InSequence order;
    EXPECT_CALL(*middle, OnReferenceMessage(FOREVER, source, _, REFMSG_CHANGE))
        .WillOnce(Return(REF_SUCCEED));
    // Top gets middle as the sender, not source: the message is passed on one level at a time,
    // each target speaking for itself.
    EXPECT_CALL(*top, OnReferenceMessage(FOREVER, middle, _, REFMSG_CHANGE))
        .WillOnce(Return(REF_SUCCEED));
    // Top has no expectation for message 999, so gmock fails the test if it gets past middle.
    EXPECT_CALL(*middle, OnReferenceMessage(_, source, _, 999)).WillOnce(Return(REF_STOP));
  }
  source->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
  source->NotifyDependents(FOREVER, PART_ALL, 999);  // stopped at middle
  ::testing::Mock::VerifyAndClearExpectations(middle);
  ::testing::Mock::VerifyAndClearExpectations(top);
  // Top holds the last reference to middle, and middle to source, so this frees all three.
  top->DeleteMe();
}
}  // namespace
