#pragma once
// Undo: changes made while a hold is open are recorded and kept as one undo entry or undone.
#include "host/host_api.h"

// What an object records of a change so that it can be undone and redone.
class HOST_API RestoreObj {
 public:
  virtual ~RestoreObj() = default;
  virtual void Restore() = 0;
  virtual void Redo() = 0;
};

class HOST_API Hold {
 public:
  // Opens a hold; a hold opened while one is open nests inside it.
  void Begin();
  // Closes the innermost hold: a nested one becomes part of the hold around it, an outermost
  // one that recorded anything one undo entry named name.
  void Accept(const char* name);
  // Closes the innermost hold and undoes what was recorded in it.
  void Cancel();
  int Holding();
  // Records a change; taken only while holding, otherwise deleted at once.
  void Put(RestoreObj* change);
};

extern HOST_API Hold theHold;
