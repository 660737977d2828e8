// The stand-in viewport: handles copy their bitmap, carry unique values, and are counted.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "standin/images/bitmap16.h"
#include "standin/images/viewport_display.h"

using namespace standin;

namespace {
// Exercises handles made by a viewport: the image stored for each, their values and counts, and
// their release. A test looks an image up through the handle's value and must call Delete on every
// handle itself. The fixture compares the global live count after each test with the one taken
// when the fixture was built, so a forgotten Delete fails the test.
class ViewportDisplayTest : public ::testing::Test {
 protected:
  // Runs after the test body has returned, when its local viewports are already gone.
  void TearDown() override {
    EXPECT_EQ(DisplayTexture::LiveCount(), liveBefore) << "display handles leaked";
  }
  const long liveBefore = DisplayTexture::LiveCount();
};

TEST_F(ViewportDisplayTest, HandleKeepsItsOwnCopyOfTheBitmap) {
  ViewportDisplay viewport(64);
  EXPECT_EQ(viewport.Size(), 64);
  auto bitmap = std::make_unique<Bitmap16>(3, 2);
  const BMM_Color_64 row[3] = {{1, 2, 3, 4}, {0xFFFF, 0, 0x8000, 0xFFFF}, {5, 6, 7, 8}};
  bitmap->PutPixels(0, 1, 3, row);
  // Taken before the later write to pixel (0, 0), so the expected first row is still blank.
  const std::vector<BMM_Color_64> expected = bitmap->Pixels();

  DisplayHandle* handle = viewport.MakeHandle(bitmap.get(), 0x5A);
  ASSERT_NE(handle, nullptr);
  const BMM_Color_64 later{9, 9, 9, 9};
  bitmap->PutPixels(0, 0, 1, &later);  // later changes are not seen...
  bitmap.reset();                      // ...and the bitmap may go at once

  const auto image = viewport.Image(handle->Value());
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  EXPECT_EQ(image->flags, 0x5A);
  EXPECT_EQ(image->pixels, expected);
  handle->Delete();
}

TEST_F(ViewportDisplayTest, NoBitmapGivesAHandleWithoutPixels) {
  ViewportDisplay viewport(8);
  DisplayHandle* handle = viewport.MakeHandle(nullptr, 1);
  ASSERT_NE(handle, nullptr);
  const auto image = viewport.Image(handle->Value());
  // An image of size 0 x 0 is still an image; an empty optional is what a value unknown to the
  // viewport gives.
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 0);
  EXPECT_EQ(image->height, 0);
  EXPECT_TRUE(image->pixels.empty());
  EXPECT_EQ(image->flags, 1);
  handle->Delete();
}

TEST_F(ViewportDisplayTest, ValuesAreNonzeroUniqueAndCountedPerViewport) {
  ViewportDisplay a(4), b(4);
  Bitmap16 bitmap(1, 1);
  DisplayHandle* handles[3] = {a.MakeHandle(&bitmap, 0), a.MakeHandle(&bitmap, 0),
                               b.MakeHandle(nullptr, 0)};
  std::set<DWORD_PTR> values;
  for (DisplayHandle* h : handles) {
    ASSERT_NE(h, nullptr);
    EXPECT_NE(h->Value(), 0u);
    values.insert(h->Value());
  }
  // One set collects the values of both viewports, so they must differ across viewports as well as
  // within one.
  EXPECT_EQ(values.size(), 3u);
  EXPECT_EQ(DisplayTexture::LiveCount(), liveBefore + 3);
  EXPECT_EQ(a.HandlesMade(), 2);
  EXPECT_EQ(a.LiveHandles(), 2);
  EXPECT_EQ(b.LiveHandles(), 1);
  // A viewport shows only its own handles.
  EXPECT_FALSE(b.Image(handles[0]->Value()).has_value());

  // The value is saved first because the handle is not to be used after Delete.
  const DWORD_PTR gone = handles[0]->Value();
  handles[0]->Delete();
  EXPECT_FALSE(a.Image(gone).has_value());
  EXPECT_EQ(a.LiveHandles(), 1);
  // HandlesMade is a running total and stays at 2, while LiveHandles drops to 1.
  EXPECT_EQ(a.HandlesMade(), 2);
  handles[1]->Delete();
  handles[2]->Delete();
  EXPECT_EQ(a.LiveHandles(), 0);
}

TEST_F(ViewportDisplayTest, HandleMayOutliveItsViewport) {
  auto viewport = std::make_unique<ViewportDisplay>(4);
  Bitmap16 bitmap(2, 2);
  DisplayHandle* handle = viewport->MakeHandle(&bitmap, 0);
  ASSERT_NE(handle, nullptr);
  viewport.reset();
  // Delete has to work with the viewport already destroyed, and the fixture then checks that the
  // count went back down.
  handle->Delete();
}
}  // namespace
