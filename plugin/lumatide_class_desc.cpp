#include "plugin/lumatide_class_desc.h"

#include <new>

#include "panel/lumatide_dlg.h"
#include "texture/lumatide.h"
#include "texture/lumatide_identity.h"

LumatideClassDesc lumatideDesc;

LumatideClassDesc::LumatideClassDesc() { Lumatide::panelFactory = &LumatideDlg::Create; }

int LumatideClassDesc::IsPublicClass() { return 1; }

// A texture made for loading starts exactly like a new one; the load then replaces its state.
ReferenceTarget* LumatideClassDesc::CreateInstance(int) { return new (std::nothrow) Lumatide(); }

const char* LumatideClassDesc::DisplayName() { return LUMATIDE_CLASS_NAME; }
SClass_ID LumatideClassDesc::SuperClassCode() { return TEXMAP_CLASS_CODE; }
Class_ID LumatideClassDesc::ClassIdentity() { return LUMATIDE_CLASS_ID; }
const char* LumatideClassDesc::CategoryName() { return TEXMAP_CAT_2D; }
