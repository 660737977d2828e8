#include "plugin/lumatide_class_desc.h"

#include <new>

#include "texture/lumatide.h"

// Defined before the descriptor, so it is set first when the library loads.
Class_ID LUMATIDE_CLASS_ID(0x0AD22FBE, 0x44F54C8D);
LumatideClassDesc lumatideDesc;

int LumatideClassDesc::IsPublicClass() { return 1; }

// A texture made for loading starts exactly like a new one; the load then replaces its state.
ReferenceTarget* LumatideClassDesc::CreateInstance(int) { return new (std::nothrow) Lumatide(); }

const char* LumatideClassDesc::DisplayName() { return "Lumatide 1.0"; }
SClass_ID LumatideClassDesc::SuperClassCode() { return TEXMAP_CLASS_CODE; }
Class_ID LumatideClassDesc::ClassIdentity() { return LUMATIDE_CLASS_ID; }
const char* LumatideClassDesc::CategoryName() { return TEXMAP_CAT_2D; }
