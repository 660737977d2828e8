/*
 * Records changes as restore objects and plays them back. Begin opens a hold, Put fills the
 * innermost one, and Accept or Cancel closes it through Keep, which hands what remains to the
 * enclosing hold or makes an entry of it. Undo and Redo move entries between two lists used as
 * stacks, newest at the back, and refuse to run while a hold is open. The restoring flag is up
 * during playback, so that changes made by the records are not recorded again.
 */
#include "standin/objects/undo_stack.h"

#include <new>
#include <utility>

#include "standin/base/make_room.h"

namespace standin {

UndoStack& UndoStack::Instance() {
  static UndoStack stack;
  return stack;
}

void UndoStack::Begin() { holds.emplace_back(); }

void UndoStack::Accept(const char* name) {
  if (holds.empty()) return;
  Records records = std::move(holds.back().records);
  // Popped before Keep runs, so that the last hold Keep sees is the enclosing one.
  holds.pop_back();
  Keep(std::move(records), name ? name : "");
}

void UndoStack::Cancel() {
  if (holds.empty()) return;
  Open hold = std::move(holds.back());
  holds.pop_back();
  restoring = true;
  // With five records and kept at 2, this restores indexes 4, 3 and 2; the first two stay for
  // Keep.
  for (std::size_t i = hold.records.size(); i > hold.kept; --i) hold.records[i - 1]->Restore();
  restoring = false;
  hold.records.resize(hold.kept);
  Keep(std::move(hold.records), std::move(hold.keptName));
}

void UndoStack::Keep(Records records, std::string name) {
  // A gesture that changed nothing (a click without a drag) leaves no entry.
  if (records.empty()) return;
  if (!holds.empty()) {
    // A hold inside an open one is part of its gesture: its records join the enclosing hold,
    // and only the outermost Accept makes the entry.
    Open& outer = holds.back();
    // Reserving first means the moves below need no allocation, so the records cannot end up split
    // between two lists.
    outer.records.reserve(outer.records.size() + records.size());
    outer.keptName = std::move(name);
    for (auto& r : records) outer.records.push_back(std::move(r));
    outer.kept = outer.records.size();
    return;
  }
  // Should memory run out here, the gesture still ends, though it cannot be undone.
  MakeRoomForOne(done);
  done.push_back({std::move(name), std::move(records)});
  undone.clear();
}

void UndoStack::Put(RestoreObj* change) {
  // Owned from the start, so a refused record is deleted on return.
  std::unique_ptr<RestoreObj> owned(change);
  if (owned && !holds.empty() && !restoring) holds.back().records.push_back(std::move(owned));
}

RestoreObj* UndoStack::NewestCancellable() const {
  if (holds.empty() || restoring) return nullptr;
  const Open& hold = holds.back();
  return hold.records.size() > hold.kept ? hold.records.back().get() : nullptr;
}

std::optional<std::string> UndoStack::Undo() {
  if (done.empty() || !holds.empty()) return std::nullopt;
  Entry entry = std::move(done.back());
  done.pop_back();
  restoring = true;
  for (auto it = entry.records.rbegin(); it != entry.records.rend(); ++it) (*it)->Restore();
  restoring = false;
  undone.push_back(std::move(entry));
  return undone.back().name;
}

std::optional<std::string> UndoStack::Redo() {
  if (undone.empty() || !holds.empty()) return std::nullopt;
  Entry entry = std::move(undone.back());
  undone.pop_back();
  restoring = true;
  for (auto& r : entry.records) r->Redo();
  restoring = false;
  done.push_back(std::move(entry));
  return done.back().name;
}

std::vector<std::string> UndoStack::EntryNames() const {
  std::vector<std::string> names;
  for (const Entry& e : done) names.push_back(e.name);
  return names;
}

std::vector<std::string> UndoStack::RedoNames() const {
  std::vector<std::string> names;
  for (auto it = undone.rbegin(); it != undone.rend(); ++it) names.push_back(it->name);
  return names;
}

void UndoStack::Clear() {
  done.clear();
  undone.clear();
}

}  // namespace standin
