/*
 * Defines one global descriptor for each built-in class, pairing its name and ids with a small
 * factory function, and hands them all to a class registry. CreateInstance simply calls the stored
 * factory, so a new object is built the same way whichever descriptor it is asked of.
 */
#include "standin/maps/built_in_class_desc.h"

#include <new>

#include "standin/maps/checker_map.h"
#include "standin/objects/class_registry.h"
#include "standin/objects/param_block.h"
#include "standin/maps/solid_map.h"
#include "standin/maps/std_uvgen.h"

namespace standin {

namespace {
// With nothrow, running out of memory for the object itself gives null; it has no effect on what
// the constructor throws.
ReferenceTarget* MakeChecker() { return new (std::nothrow) CheckerMap(); }
ReferenceTarget* MakeSolid() { return new (std::nothrow) SolidMap(); }
// An empty block: what a load reads gives it its layout.
ReferenceTarget* MakeParamBlock() { return new (std::nothrow) ParamBlock(nullptr, 0, 0); }
ReferenceTarget* MakeUVGen() { return new (std::nothrow) StdUVGen(); }
}  // namespace

BuiltInClassDesc checkerMapDesc("Checker", TEXMAP_CLASS_CODE, CHECKER_MAP_CLASS_ID, true,
                                MakeChecker);
BuiltInClassDesc solidMapDesc("Solid", TEXMAP_CLASS_CODE, SOLID_MAP_CLASS_ID, true, MakeSolid);
BuiltInClassDesc paramBlockDesc("Parameter Block", PARAMBLOCK_CLASS_CODE, PARAM_BLOCK_CLASS_ID,
                                false, MakeParamBlock);
BuiltInClassDesc stdUVGenDesc("UVGen", UVGEN_CLASS_CODE, STD_UVGEN_CLASS_ID, false, MakeUVGen);

// Built-in objects start as new ones whether or not a load follows.
ReferenceTarget* BuiltInClassDesc::CreateInstance(int) { return make(); }

const char* BuiltInClassDesc::CategoryName() {
  // Of the four descriptors only the two maps have this superclass, so the block and the generator
  // get an empty category.
  return superClass == TEXMAP_CLASS_CODE ? TEXMAP_CAT_2D : "";
}

void RegisterBuiltInClasses(ClassRegistry& registry) {
  for (BuiltInClassDesc* desc : {&checkerMapDesc, &solidMapDesc, &paramBlockDesc, &stdUVGenDesc}) {
    registry.AddBuiltInClass(desc);
  }
}

}  // namespace standin
