#pragma once
// Host stand-ins for the preview road: mocks of the bitmap manager, the viewport's maker and
// its handles, a bitmap that records what it is given, and a texture fixture that puts the
// mock manager behind TheManager for the test and checks that nothing outlives it.
#include <gmock/gmock.h>

#include <vector>

#include "standin/images/bitmap_manager.h"
#include "standin/images/display_texture.h"
#include "support/counting_allocator.h"
#include "support/host_mocks.h"
#include "support/texture_fixture.h"

using namespace standin;

class MockBitmapManager : public BitmapManager {
 public:
  MOCK_METHOD(Bitmap*, Create, (BitmapInfo*), (override));
};

class MockDisplayHandleMaker : public DisplayHandleMaker {
 public:
  MOCK_METHOD(int, Size, (), (override));
  MOCK_METHOD(DisplayHandle*, MakeHandle, (Bitmap*, int), (override));
};

// Records every PutPixels call and watches the first buffer it is given; holds no pixels.
class RecordingBitmap : public Bitmap {
 public:
  struct Put {
    int x, y, count;
    const BMM_Color_64* buffer;
  };
  explicit RecordingBitmap(int side) : side(side) {}
  int Width() override { return side; }
  int Height() override { return side; }
  int PutPixels(int x, int y, int count, const BMM_Color_64* pixels) override {
    if (puts.empty()) CountingAllocator::Watch(pixels);
    puts.push_back({x, y, count, pixels});
    return count;
  }
  int GetPixels(int, int, int, BMM_Color_64*) override { return 0; }

  const int side;
  std::vector<Put> puts;
};

class PreviewTest : public TextureTest {
 protected:
  void SetUp() override { TheManager = &manager; }
  void TearDown() override {
    TextureTest::TearDown();
    TheManager = previousManager;
    EXPECT_EQ(Bitmap::LiveCount(), bitmapsBefore) << "bitmaps leaked";
    EXPECT_EQ(BitmapInfo::LiveCount(), infosBefore) << "bitmap descriptions leaked";
    EXPECT_EQ(DisplayTexture::LiveCount(), handlesBefore) << "display handles leaked";
  }
  // The stand-in manager's answer, for tests that need real bitmaps.
  static Bitmap* RealBitmap(BitmapInfo* info) { return StdBitmapManager::Default()->Create(info); }

  BitmapManager* const previousManager = TheManager;
  const long bitmapsBefore = Bitmap::LiveCount();
  const long infosBefore = BitmapInfo::LiveCount();
  const long handlesBefore = DisplayTexture::LiveCount();
  ::testing::StrictMock<MockBitmapManager> manager;
  ::testing::StrictMock<MockDisplayHandleMaker> maker;
  ::testing::StrictMock<MockDisplayHandle> handle;
};
