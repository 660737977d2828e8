#pragma once
// What the host learns of lumatide.DLT from its exports, on every platform: the library's
// description and version, and its one class descriptor, that of the texture class.
#include <gtest/gtest.h>

#include "host/class_desc.h"
#include "standin/objects/class_registry.h"

using namespace standin;

// Use as ASSERT_NO_FATAL_FAILURE(ExpectTheLumatideLibrary(*lib)): lib->classes[0] is then
// the descriptor.
inline void ExpectTheLumatideLibrary(const ClassRegistry::Library& lib) {
  EXPECT_EQ(lib.description, "Lumatide 1.0 Material -- Orbenvale 97");
  EXPECT_EQ(lib.version, 110u);
  ASSERT_EQ(lib.classes.size(), 1u);
  ClassDesc* desc = lib.classes[0];
  EXPECT_EQ(desc->IsPublicClass(), 1);
  EXPECT_STREQ(desc->DisplayName(), "Lumatide 1.0");
  EXPECT_EQ(desc->SuperClassCode(), 0xC10u);
  EXPECT_EQ(desc->ClassIdentity(), Class_ID(0x0AD22FBE, 0x44F54C8D));
  EXPECT_EQ(desc->CategoryName(), TEXMAP_CAT_2D);  // the host's own text, by address
}
