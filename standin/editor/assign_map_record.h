#pragma once
// The undo record of a map assigned to a texture's sub-map slot ("Assign Map"): it refers to the
// texture and to both maps, as a host's reference change does, so the map taken out stays
// alive for Undo and the map put in for Redo. Letting go of the record lets go of them: a map
// that nothing else uses is deleted then. A record refers to objects whose code may live in a
// plug-in library, so whoever unloads a library clears the undo entries first.
#include "host/hold.h"
#include "host/mtlbase.h"
#include "host/reference.h"

namespace standin {

class HOST_API AssignMapRecord final : public RestoreObj, public ReferenceMaker {
 public:
  // Made before the assignment, while texture still holds before in slot.
  AssignMapRecord(MtlBase* texture, int slot, TextureMap* before, TextureMap* after);
  AssignMapRecord(const AssignMapRecord&) = delete;
  AssignMapRecord& operator=(const AssignMapRecord&) = delete;
  ~AssignMapRecord() override;

  // Puts the map from before back in the slot; nothing if the texture is gone.
  void Restore() override;
  // Puts the assigned map in again.
  void Redo() override;

  int NumRefs() override { return REFS; }
  ReferenceTarget* GetReference(int i) override;
  void SetReference(int i, ReferenceTarget* target) override;
  // Nothing depends on an undo record: a change message ends here.
  RefResult OnReferenceMessage(Interval, ReferenceTarget*, PartID&, RefMessage) override {
    return REF_STOP;
  }

 private:
  enum { TEXTURE, BEFORE, AFTER, REFS };
  void Put(int which);

  int slot;
  ReferenceTarget* refs[REFS] = {};
};

}  // namespace standin
