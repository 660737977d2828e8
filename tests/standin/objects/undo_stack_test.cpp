/*
 * Stores integers under nested holds and checks what the undo stack restores, redoes, names and
 * frees. The fixture's Store puts a record on the stack while a hold is open and then changes the
 * value; the record writes each restore, redo and its own destruction to a log, so the tests can
 * check order and lifetime as well as the final value. Accepting the outermost hold turns its
 * records into one named entry, while a cancel plays them back newest first. The last test goes
 * through theHold, whose entries land on the process-wide stack, so it clears that stack before
 * and after.
 */
#include "standin/objects/undo_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace standin;

namespace {
// Records what a store into value replaced, as a parameter block does.
class SetInt : public RestoreObj {
 public:
  // Keeps references to the target and the log, so both must outlive the record, including any
  // time it spends on the stack as an entry.
  SetInt(int& target, int before, int after, std::vector<std::string>& log)
      : target(target), before(before), after(after), log(log) {}
  // Logs the new value, which tells the records apart and shows when the stack, their owner once
  // they are put, lets go of them.
  ~SetInt() override { log.push_back("free " + std::to_string(after)); }
  void Restore() override {
    log.push_back("restore " + std::to_string(after));
    target = before;
  }
  void Redo() override {
    log.push_back("redo " + std::to_string(after));
    target = after;
  }

 private:
  int& target;
  int before, after;
  std::vector<std::string>& log;
};

class UndoTest : public ::testing::Test {
 protected:
  // A store: recorded while holding, then made.
  void Store(int v) {
    // The record must be made before the assignment, while value still holds what a restore should
    // bring back. With no hold open the store is made without a record.
    if (stack.OpenHolds()) stack.Put(new SetInt(value, value, v, log));
    value = v;
  }
  using Names = std::vector<std::string>;

  int value = 0;
  std::vector<std::string> log;
  // Declared last so that it is destroyed first: freeing its remaining records writes to log,
  // which must still exist.
  UndoStack stack;
};
}  // namespace

TEST_F(UndoTest, AnAcceptedHoldIsOneEntryThatUndoesAndRedoesByName) {
  stack.Begin();
  Store(1);
  Store(2);
  Store(3);
  stack.Accept("Parameter Change");
  EXPECT_EQ(stack.OpenHolds(), 0);
  EXPECT_EQ(stack.EntryNames(), Names{"Parameter Change"});

  // Drops what the log holds so far, so that the next comparison sees the undo's lines alone.
  log.clear();
  EXPECT_EQ(stack.Undo(), "Parameter Change");
  EXPECT_EQ(value, 0);
  EXPECT_EQ(log, (Names{"restore 3", "restore 2", "restore 1"})) << "newest first";
  EXPECT_EQ(stack.EntryNames(), Names{});
  EXPECT_EQ(stack.RedoNames(), Names{"Parameter Change"});

  log.clear();
  EXPECT_EQ(stack.Redo(), "Parameter Change");
  EXPECT_EQ(value, 3);
  EXPECT_EQ(log, (Names{"redo 1", "redo 2", "redo 3"}));
  // With nothing left to redo, the call returns no name, and the entry just redone stays in place.
  EXPECT_EQ(stack.Redo(), std::nullopt);
  EXPECT_EQ(stack.EntryNames(), Names{"Parameter Change"});
}

TEST_F(UndoTest, CancelRestoresInReverseOrderAndKeepsNoEntry) {
  stack.Begin();
  Store(1);
  Store(2);
  stack.Cancel();
  // Forward order would leave 1 behind.
  EXPECT_EQ(value, 0);
  // Two restores, then two frees. The next line checks the restores in order; the order of the
  // frees is left open.
  ASSERT_EQ(log.size(), 4u) << "both records freed";
  EXPECT_EQ(Names(log.begin(), log.begin() + 2), (Names{"restore 2", "restore 1"}));
  EXPECT_EQ(stack.OpenHolds(), 0);
  EXPECT_EQ(stack.EntryNames(), Names{});
}

TEST_F(UndoTest, AcceptOrCancelWithNoHoldOpenDoesNothing) {
  stack.Accept("Parameter Change");
  stack.Cancel();
  stack.Accept(nullptr);
  EXPECT_EQ(stack.OpenHolds(), 0);
  EXPECT_EQ(stack.EntryNames(), Names{});
  EXPECT_EQ(stack.Undo(), std::nullopt);
}

TEST_F(UndoTest, RecordsOutsideAHoldAreFreedAtOnce) {
  // Made by hand, since Store would not create a record with no hold open. The one log line shows
  // it was freed without being restored or redone, and that the null put added nothing.
  stack.Put(new SetInt(value, 0, 5, log));
  stack.Put(nullptr);
  EXPECT_EQ(log, Names{"free 5"});
  EXPECT_EQ(stack.EntryNames(), Names{});
}

// A swatch press with intermediate picks, a complete pick in a hold of its own, then the
// release: one gesture, so one entry, under the outermost hold's name.
TEST_F(UndoTest, ANestedAcceptJoinsTheEnclosingHoldAndOnlyTheOutermostMakesAnEntry) {
  stack.Begin();  // the press
  Store(1);       // intermediate picks
  Store(2);
  stack.Begin();  // the complete pick
  Store(3);
  stack.Accept("Parameter Change");
  EXPECT_EQ(stack.OpenHolds(), 1) << "the press's hold stays open";
  EXPECT_EQ(stack.EntryNames(), Names{});
  stack.Accept("Color Change");
  EXPECT_EQ(stack.EntryNames(), Names{"Color Change"});

  EXPECT_EQ(stack.Undo(), "Color Change");
  // The entry spans both holds, with records 0 to 1, 1 to 2 and 2 to 3, so undoing it passes back
  // through the nested pick.
  EXPECT_EQ(value, 0) << "the first undo goes back to before the press";
  EXPECT_EQ(stack.Undo(), std::nullopt);
  EXPECT_EQ(stack.Redo(), "Color Change");
  EXPECT_EQ(value, 3);
}

// A swatch press, a complete pick, a later intermediate pick, then a cancelling release: the
// swatch goes back to the complete pick, and so must what it edits.
TEST_F(UndoTest, CancellingAGestureKeepsWhatAHoldAcceptedInsideItCompleted) {
  stack.Begin();
  Store(1);
  stack.Begin();
  Store(2);
  stack.Accept("Parameter Change");
  Store(3);
  stack.Cancel();
  // Only the store of 3, made after the nested accept, is taken back.
  EXPECT_EQ(value, 2) << "back to the complete change, not to before the press";
  EXPECT_EQ(stack.OpenHolds(), 0);
  // The outer hold ended in a cancel and gave no name, so the entry carries the nested hold's.
  EXPECT_EQ(stack.EntryNames(), Names{"Parameter Change"});
  EXPECT_EQ(stack.Undo(), "Parameter Change");
  // Undoing the nested store alone would leave 1; reaching 0 shows that the entry also took in the
  // store made before the nested hold began.
  EXPECT_EQ(value, 0);
}

TEST_F(UndoTest, CancellingAGestureWithNothingCompletedInsideItUndoesItAll) {
  stack.Begin();
  Store(1);
  stack.Begin();
  Store(2);
  // Goes back to 1, the value at the nested Begin, so the next store records 1 as what it
  // replaced. The outer cancel then goes from 3 to 1 to 0.
  stack.Cancel();
  Store(3);
  stack.Cancel();
  EXPECT_EQ(value, 0);
  EXPECT_EQ(stack.OpenHolds(), 0);
  EXPECT_EQ(stack.EntryNames(), Names{});
}

// A click on a spinner without a drag, a confirm that follows no change, a press and release
// around a nested hold that stored nothing.
TEST_F(UndoTest, AHoldThatRecordedNothingLeavesNoEntry) {
  stack.Begin();
  stack.Accept("Parameter Change");
  stack.Begin();
  // The nested hold is accepted empty, so joining it to the outer one must not make that count as
  // having recorded something.
  stack.Begin();
  stack.Accept("Parameter Change");
  stack.Accept("Color Change");
  EXPECT_EQ(stack.OpenHolds(), 0);
  EXPECT_EQ(stack.EntryNames(), Names{});
  EXPECT_EQ(stack.Undo(), std::nullopt);
}

TEST_F(UndoTest, ANestedCancelUndoesOnlyItsOwnRecords) {
  stack.Begin();
  Store(1);
  stack.Begin();
  Store(2);
  Store(3);
  stack.Cancel();
  EXPECT_EQ(value, 1);
  EXPECT_EQ(stack.OpenHolds(), 1);
  // Recorded as 1 to 4, because the nested cancel had already put 1 back. The entry therefore
  // holds 0 to 1 and 1 to 4, and a redo ends at 4 without passing through 2 or 3.
  Store(4);
  stack.Accept("Parameter Change");
  EXPECT_EQ(stack.Undo(), "Parameter Change");
  EXPECT_EQ(value, 0);
  EXPECT_EQ(stack.Redo(), "Parameter Change");
  EXPECT_EQ(value, 4);
}

TEST_F(UndoTest, UndoWaitsWhileAHoldIsOpen) {
  stack.Begin();
  Store(1);
  stack.Accept("First");
  stack.Begin();
  Store(2);
  // Refused rather than postponed: the value stays at 2 and the entry First stays on the stack, to
  // be undone once the hold is cancelled.
  EXPECT_EQ(stack.Undo(), std::nullopt);
  EXPECT_EQ(value, 2);
  stack.Cancel();
  EXPECT_EQ(stack.Undo(), "First");
  stack.Begin();
  // Redo is refused in the same way, and the value of 0 at the end shows that First was not
  // applied again.
  EXPECT_EQ(stack.Redo(), std::nullopt);
  stack.Cancel();
  EXPECT_EQ(value, 0);
}

TEST_F(UndoTest, ANewEntryDropsWhatWasUndone) {
  for (int v : {1, 2}) {
    stack.Begin();
    Store(v);
    stack.Accept(v == 1 ? "One" : "Two");
  }
  EXPECT_EQ(stack.Undo(), "Two");
  EXPECT_EQ(stack.RedoNames(), Names{"Two"});
  log.clear();
  stack.Begin();
  Store(7);
  stack.Accept("Seven");
  // Accepting Seven frees the undone record, the one that had stored 2. Those of One and Seven are
  // still held, so no other line appears.
  EXPECT_EQ(log, Names{"free 2"});
  EXPECT_EQ(stack.RedoNames(), Names{});
  EXPECT_EQ(stack.EntryNames(), (Names{"One", "Seven"}));
  stack.Clear();
  EXPECT_EQ(stack.EntryNames(), Names{});
  // Clearing forgets the entries without restoring them, so the last stored value stands.
  EXPECT_EQ(value, 7);
}

namespace {
// A record whose restore stores again, as a change message's handler might.
class StoresWhileRestoring : public RestoreObj {
 public:
  explicit StoresWhileRestoring(UndoStack& stack, std::vector<std::string>& log)
      : stack(stack), log(log) {}
  // Puts a record in the middle of a restore. The stack has to free it at once, which logs "free
  // 99"; keeping it would make the undo itself into a new change.
  void Restore() override { stack.Put(new SetInt(dummy, 0, 99, log)); }
  void Redo() override {}

 private:
  UndoStack& stack;
  std::vector<std::string>& log;
  int dummy = 0;
};
}  // namespace

TEST_F(UndoTest, StoresMadeWhileRestoringAreNotRecorded) {
  stack.Begin();
  // A second hold keeps the outer one open while the inner is cancelled. With a single hold, the
  // record might be freed merely because none was left open.
  stack.Begin();
  stack.Put(new StoresWhileRestoring(stack, log));
  stack.Cancel();
  EXPECT_EQ(log, Names{"free 99"});
  stack.Accept("Outer");
  EXPECT_EQ(stack.EntryNames(), Names{}) << "the outer hold recorded nothing";
}

TEST(TheHold, KeepsItsEntriesOnTheProcesssUndoStack) {
  UndoStack& stack = UndoStack::Instance();
  // The stack is shared by the whole process, so entries left by an earlier test would upset the
  // names checked below.
  stack.Clear();
  int value = 0;
  std::vector<std::string> log;
  EXPECT_EQ(theHold.Holding(), 0);
  theHold.Put(new SetInt(value, 0, 1, log));  // not holding: freed
  EXPECT_EQ(log, std::vector<std::string>{"free 1"});
  theHold.Begin();
  theHold.Begin();
  EXPECT_NE(theHold.Holding(), 0);
  theHold.Put(new SetInt(value, 0, 2, log));
  // The store is made by hand after its record is put, the same order as in the fixture's Store.
  value = 2;
  theHold.Cancel();
  EXPECT_EQ(value, 0);
  theHold.Put(new SetInt(value, 0, 3, log));
  value = 3;
  theHold.Accept("Parameter Change");
  EXPECT_EQ(theHold.Holding(), 0);
  EXPECT_EQ(stack.EntryNames(), std::vector<std::string>{"Parameter Change"});
  EXPECT_EQ(stack.Undo(), "Parameter Change");
  EXPECT_EQ(value, 0);
  // The undone entry can still be redone and its record refers to the local value and log, so it
  // must be freed before they go out of scope.
  stack.Clear();
}
