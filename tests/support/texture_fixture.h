#pragma once
// A texture made as the host makes one, deleted as the host deletes one.
#include <gtest/gtest.h>

#include "texture/lumatide.h"

class TextureTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (texture) texture->DeleteMe();
    EXPECT_EQ(Animatable::LiveCount(), liveBefore) << "host objects leaked";
  }

  long liveBefore = Animatable::LiveCount();
  Lumatide* texture = new Lumatide();
};
