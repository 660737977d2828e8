#pragma once
// The host's undo: the holds that theHold opens and the entries they leave.
//
// Holds nest, and a gesture is one entry: Accept of a hold begun inside an open one moves its
// records into the enclosing hold and makes no entry; only the outermost Accept keeps what
// was recorded, as one entry under its own name, and a hold that recorded nothing leaves
// none (so every entry visibly undoes). Cancel closes the innermost hold and restores, newest
// first, what it recorded since the last hold accepted inside it: a change completed inside a
// gesture (a complete color pick inside a swatch press) stands when the gesture is cancelled,
// as the control shows it, and becomes an entry under the completed hold's name.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/hold.h"

namespace standin {

class HOST_API UndoStack {
 public:
  // The stack behind theHold.
  static UndoStack& Instance();

  UndoStack() = default;
  UndoStack(const UndoStack&) = delete;
  UndoStack& operator=(const UndoStack&) = delete;

  void Begin();
  // With no hold open: nothing happens.
  void Accept(const char* name);
  void Cancel();
  int OpenHolds() const { return static_cast<int>(holds.size()); }
  // Takes ownership; keeps the record only while a hold is open and nothing is being
  // restored, otherwise deletes it at once.
  void Put(RestoreObj* change);
  // The newest record of the innermost hold that its Cancel would restore; none when there is
  // none or something is being restored. A change may fold into it rather than add one.
  RestoreObj* NewestCancellable() const;

  // Undoes the newest entry and returns its name; none when there is nothing to undo or a
  // hold is open (its records depend on the state that undo would change).
  std::optional<std::string> Undo();
  // Redoes the newest undone entry; a new entry drops what was undone.
  std::optional<std::string> Redo();
  // The entries that can be undone, oldest first; and how many there are.
  std::vector<std::string> EntryNames() const;
  std::size_t EntryCount() const { return done.size(); }
  // The entries that can be redone, the next one to redo first.
  std::vector<std::string> RedoNames() const;
  // Drops every entry, undone ones too; open holds stay.
  void Clear();

 private:
  using Records = std::vector<std::unique_ptr<RestoreObj>>;
  struct Entry {
    std::string name;
    Records records;
  };
  struct Open {
    Records records;
    std::size_t kept = 0;  // the first records, up to the last hold accepted inside this one
    std::string keptName;  // that hold's name
  };
  // Moves records onto the enclosing hold as kept, or into a new entry when there is none.
  void Keep(Records records, std::string name);

  std::vector<Open> holds;  // innermost last
  std::vector<Entry> done, undone;
  bool restoring = false;
};

}  // namespace standin
