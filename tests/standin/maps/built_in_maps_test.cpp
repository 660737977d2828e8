// The host's own sub-maps: the checker and the solid color, as a texture uses them.
#include <gtest/gtest.h>

#include <string>

#include "standin/maps/built_in_class_desc.h"
#include "standin/maps/checker_map.h"
#include "standin/objects/class_registry.h"
#include "standin/objects/param_block.h"
#include "host/shading_context.h"
#include "standin/maps/solid_map.h"
#include "standin/maps/std_uvgen.h"
#include "support/texture_fixture.h"

using namespace standin;

namespace {
// Sets the uv alone and leaves the rest of the context at its defaults, so it suits maps whose
// color depends on no other shading input.
ColorA At(TextureMap* map, float u, float v) {
  ShadingContext sc;
  sc.uv = {u, v};
  return map->EvaluateColor(sc);
}

TEST_F(TextureTest, CheckerHasTwoByTwoSquaresPerTileThroughItsOwnGenerator) {
  auto* checker = new CheckerMap;
  // From here the texture's reference keeps the map alive, so the test does not delete it.
  texture->SetSubMap(0, checker);
  Interval valid = FOREVER;
  checker->UpdateCache(0, valid);
  // The expected colors follow the parity of floor(2u) + floor(2v): 0 + 0 is black, 1 + 0 white, 1
  // + 1 black again. At u = -0.25 the floor of -0.5 is -1, which is odd and so white; truncation
  // would give 0 and black.
  EXPECT_EQ(At(checker, 0.25f, 0.25f), (ColorA{0, 0, 0, 1}));
  EXPECT_EQ(At(checker, 0.75f, 0.25f), (ColorA{1, 1, 1, 1}));
  EXPECT_EQ(At(checker, 0.75f, 0.75f), (ColorA{0, 0, 0, 1}));
  EXPECT_EQ(At(checker, -0.25f, 0.25f), (ColorA{1, 1, 1, 1}));  // floor, not truncation
  // Tiling twice along u halves the squares there.
  dynamic_cast<StdUVGen*>(checker->coordGen)->SetSettings({0, 0, 2, 1, 0});
  // Doubled, u = 0.3 becomes 0.6 and falls in the second square; untiled it would lie in the first
  // and be black.
  EXPECT_EQ(At(checker, 0.3f, 0.25f), (ColorA{1, 1, 1, 1}));
}

TEST_F(TextureTest, BuiltInMapColorsAnimateAndChangesEmptyTheirCache) {
  auto* solid = new SolidMap;
  texture->SetSubMap(1, solid);
  solid->paramBlock->SetKey(0, 0, Color(0, 0, 0));
  solid->paramBlock->SetKey(0, 1000, Color(1, 0.5f, 0.25f));
  EXPECT_TRUE(solid->validInterval.Empty());  // the keys were changes
  Interval valid = FOREVER;
  solid->UpdateCache(500, valid);
  // Time 500 is halfway between the keys, so each channel is half the second key's. The halves are
  // exact in binary, which lets the test compare for equality.
  EXPECT_EQ(At(solid, 0, 0), (ColorA{0.5f, 0.25f, 0.125f, 1}));
  // Between two keys the color changes with time, so the result holds for that one tick.
  EXPECT_EQ(valid, Interval(500, 500));
  // The texture refreshes its sub-maps with itself and narrows to them.
  Interval textureValid = FOREVER;
  texture->UpdateCache(2000, textureValid);
  EXPECT_EQ(solid->color, Color(1, 0.5f, 0.25f));
  // Time 2000 is past the last key, where the color stays constant, so the solid map is valid from
  // 1000 on and the texture can claim no more.
  EXPECT_EQ(textureValid, Interval(1000, TIME_POS_INFINITY));
  // Low is the solid map now: the blend at t = 1 gives exactly its color.
  texture->SetUXPhase(0.0f, 2000);
  texture->SetVYPhase(0.0f, 2000);
  const ColorA c = At(texture, 0, 0);  // sin 0 + cos 0 = 1
  EXPECT_EQ(c, (ColorA{1, 0.5f, 0.25f, 1}));
}

TEST_F(TextureTest, BuiltInMapsNameTheirParameters) {
  auto* checker = new CheckerMap;
  auto* solid = new SolidMap;
  texture->SetSubMap(0, checker);
  texture->SetSubMap(1, solid);
  EXPECT_EQ(checker->paramBlock->ParameterName(0), "Color 1");
  EXPECT_EQ(checker->paramBlock->ParameterName(1), "Color 2");
  EXPECT_EQ(solid->paramBlock->ParameterName(0), "Color");
  EXPECT_EQ(checker->paramBlock->ParameterDimension(1), stdColor255Dim);
  EXPECT_EQ(checker->SubAnimName(0), "Coordinates");
  // Built from the map's current name, so the test does not depend on what name a new map is
  // given.
  EXPECT_EQ(texture->GetSubTexmapTVName(1), "Low: " + solid->GetName().str() + " (Solid)");
}

TEST(BuiltInClassTest, EveryBuiltInClassIsCreatedThroughItsDescriptor) {
  // Counted before the registry exists and compared while it is still in scope, so every object
  // made below must be gone by then and the registry itself must add nothing to the count.
  const long live = Animatable::LiveCount();
  ClassRegistry registry;
  RegisterBuiltInClasses(registry);
  struct Expected {
    SClass_ID superClass;
    Class_ID id;
    const char* type;
    int isPublic;
  };
  for (const Expected& e : {Expected{TEXMAP_CLASS_CODE, CHECKER_MAP_CLASS_ID, "Checker", 1},
                            Expected{TEXMAP_CLASS_CODE, SOLID_MAP_CLASS_ID, "Solid", 1},
                            Expected{PARAMBLOCK_CLASS_CODE, PARAM_BLOCK_CLASS_ID, "Parameters", 0},
                            Expected{UVGEN_CLASS_CODE, STD_UVGEN_CLASS_ID, "UVGen", 0}}) {
    ClassDesc* desc = registry.Find(e.superClass, e.id);
    // Asserted rather than expected, because the next lines dereference the pointer.
    ASSERT_NE(desc, nullptr) << e.type;
    EXPECT_EQ(desc->IsPublicClass(), e.isPublic);
    ReferenceTarget* object = desc->CreateInstance(1);
    ASSERT_NE(object, nullptr);
    CStr type;
    object->GetTypeName(type);
    EXPECT_EQ(type, e.type);
    EXPECT_EQ(object->ClassID(), e.id);
    EXPECT_EQ(object->SuperClassCode(), e.superClass);
    object->DeleteMe();
  }
  // STD_UVGEN_CLASS_ID was found above under UVGEN_CLASS_CODE, so a null here shows that the
  // lookup matches both keys and not the class id alone.
  EXPECT_EQ(registry.Find(TEXMAP_CLASS_CODE, STD_UVGEN_CLASS_ID), nullptr);  // wrong super class
  EXPECT_EQ(Animatable::LiveCount(), live);
}
}  // namespace
