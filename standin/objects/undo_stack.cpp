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
  if (holds.size() > 1) {
    // A hold inside an open one is part of its gesture: its records join the enclosing hold,
    // and only the outermost Accept makes the entry.
    Records& outer = holds[holds.size() - 2];
    try {
      outer.reserve(outer.size() + holds.back().size());
    } catch (const std::bad_alloc&) {
      // The inner hold still ends, though what it recorded cannot be undone.
      holds.pop_back();
      throw;
    }
    Records inner = std::move(holds.back());
    holds.pop_back();
    for (auto& r : inner) holds.back().push_back(std::move(r));
    return;
  }
  if (holds.back().empty()) {
    // A gesture that changed nothing (a click without a drag) leaves no entry.
    holds.pop_back();
    return;
  }
  Entry entry;
  try {
    entry.name = name ? name : "";
    MakeRoomForOne(done);
  } catch (const std::bad_alloc&) {
    // The gesture still ends, though it cannot be undone.
    holds.pop_back();
    throw;
  }
  entry.records = std::move(holds.back());
  holds.pop_back();
  done.push_back(std::move(entry));
  undone.clear();
}

void UndoStack::Cancel() {
  if (holds.empty()) return;
  Records records = std::move(holds.back());
  holds.pop_back();
  restoring = true;
  for (auto it = records.rbegin(); it != records.rend(); ++it) (*it)->Restore();
  restoring = false;
}

void UndoStack::Put(RestoreObj* change) {
  std::unique_ptr<RestoreObj> owned(change);
  if (owned && !holds.empty() && !restoring) holds.back().push_back(std::move(owned));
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
