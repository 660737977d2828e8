// What a texture does with the messages of the objects it refers to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/host_mocks.h"
#include "support/texture_fixture.h"

using ::testing::NiceMock;
using ::testing::StrictMock;

namespace {
// A cache as a refresh at time 0 leaves it: nothing animated, so it holds forever.
void Refresh(Lumatide* texture) {
  Interval valid = FOREVER;
  texture->UpdateCache(0, valid);
  ASSERT_EQ(texture->validInterval, FOREVER);
}

// The panel cases (from the block during an edit, from a sub-map with the panel idle) run
// with a real panel in the panel tests; without one, every sender only empties the cache.
TEST_F(TextureTest, ChangeFromAnyReferenceWithoutPanelOnlyEmptiesTheCache) {
  auto* high = new NiceMock<MockTextureMap>;
  texture->SetSubMap(0, high);
  ReferenceTarget* senders[] = {texture->coordGen, texture->paramBlock, high, nullptr};
  for (ReferenceTarget* sender : senders) {
    Refresh(texture);
    const Color cached = texture->inputColor[0];
    PartID part = PART_ALL;
    EXPECT_EQ(texture->OnReferenceMessage(FOREVER, sender, part, REFMSG_CHANGE), REF_SUCCEED);
    EXPECT_TRUE(texture->validInterval.Empty());
    EXPECT_EQ(texture->inputColor[0], cached);
    EXPECT_EQ(texture->inputMap[0], high);
    EXPECT_EQ(part, PART_ALL);
  }
}

TEST_F(TextureTest, ChangesReachTheTextureThroughTheFramework) {
  Refresh(texture);
  texture->SetUXIter(0.25f, 0);  // the block answers the store with its change message
  EXPECT_TRUE(texture->validInterval.Empty());
  Refresh(texture);
  texture->coordGen->ResetToDefaults();  // and so does the generator
  EXPECT_TRUE(texture->validInterval.Empty());
}

TEST_F(TextureTest, DiscardMessageDeletesTheHandleAndLeavesTheCache) {
  StrictMock<MockDisplayHandle> handle;
  texture->displayHandle = &handle;
  Refresh(texture);
  EXPECT_CALL(handle, Delete());
  PartID part = PART_ALL;
  EXPECT_EQ(texture->OnReferenceMessage(FOREVER, texture->paramBlock, part, REFMSG_DISCARD_DISPLAY),
            REF_SUCCEED);
  EXPECT_EQ(texture->displayHandle, nullptr);
  EXPECT_EQ(texture->validInterval, FOREVER);
}

class UnhandledMessageTest : public TextureTest,
                             public ::testing::WithParamInterface<RefMessage> {};

TEST_P(UnhandledMessageTest, ChangesNothingAndSucceeds) {
  StrictMock<MockDisplayHandle> handle;  // any call on it would fail the test
  texture->displayHandle = &handle;
  Refresh(texture);
  PartID part = PART_ALL;
  EXPECT_EQ(texture->OnReferenceMessage(FOREVER, texture->paramBlock, part, GetParam()),
            REF_SUCCEED);
  EXPECT_EQ(texture->validInterval, FOREVER);
  EXPECT_EQ(texture->displayHandle, &handle);
  EXPECT_EQ(part, PART_ALL);
  texture->displayHandle = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Messages, UnhandledMessageTest, ::testing::Values(81u, 250u, 268u, 0u),
                         [](const auto& row) { return "Message" + std::to_string(row.param); });
}  // namespace
