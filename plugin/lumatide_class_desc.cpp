#include "plugin/lumatide_class_desc.h"

#include "host/memory_policy.h"
#include "panel/lumatide_dlg.h"
#include "texture/lumatide.h"
#include "texture/lumatide_identity.h"

LumatideClassDesc lumatideDesc;

LumatideClassDesc::LumatideClassDesc() { Lumatide::panelFactory = &LumatideDlg::Create; }

int LumatideClassDesc::IsPublicClass() noexcept { return 1; }

// A texture made for loading starts exactly like a new one; the load then replaces its state.
ReferenceTarget* LumatideClassDesc::CreateInstance(int) noexcept {
  return WithinMemoryOr<ReferenceTarget*>(nullptr, [] { return new Lumatide(); });
}

const char* LumatideClassDesc::DisplayName() noexcept { return LUMATIDE_CLASS_NAME; }
SClass_ID LumatideClassDesc::SuperClassCode() noexcept { return TEXMAP_CLASS_CODE; }
Class_ID LumatideClassDesc::ClassIdentity() noexcept { return LUMATIDE_CLASS_ID; }
const char* LumatideClassDesc::CategoryName() noexcept { return TEXMAP_CAT_2D; }
