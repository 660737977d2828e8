// The host's global undo hold, kept by the process's undo stack.
#include "host/hold.h"

#include "standin/objects/undo_stack.h"

using namespace standin;

Hold theHold;

void Hold::Begin() { UndoStack::Instance().Begin(); }
void Hold::Accept(const char* name) { UndoStack::Instance().Accept(name); }
void Hold::Cancel() { UndoStack::Instance().Cancel(); }
int Hold::Holding() { return UndoStack::Instance().OpenHolds() > 0 ? 1 : 0; }
void Hold::Put(RestoreObj* change) { UndoStack::Instance().Put(change); }
