#include "standin/editor/assign_map_record.h"

namespace standin {

AssignMapRecord::AssignMapRecord(MtlBase* texture, int slot, TextureMap* before, TextureMap* after)
    : slot(slot) {
  ReplaceReference(TEXTURE, texture, 0);
  ReplaceReference(BEFORE, before, 0);
  ReplaceReference(AFTER, after, 0);
}

// The texture belongs to whoever made it; of the maps, one that nothing else holds goes with
// the record.
AssignMapRecord::~AssignMapRecord() {
  ReplaceReference(TEXTURE, nullptr, 0);
  DeleteAllReferences();
}

ReferenceTarget* AssignMapRecord::GetReference(int i) {
  return i >= 0 && i < REFS ? refs[i] : nullptr;
}

void AssignMapRecord::SetReference(int i, ReferenceTarget* target) {
  if (i >= 0 && i < REFS) refs[i] = target;
}

void AssignMapRecord::Put(int which) {
  auto* texture = dynamic_cast<MtlBase*>(refs[TEXTURE]);
  if (texture) texture->SetSubMap(slot, dynamic_cast<TextureMap*>(refs[which]));
}

void AssignMapRecord::Restore() { Put(BEFORE); }
void AssignMapRecord::Redo() { Put(AFTER); }

}  // namespace standin
