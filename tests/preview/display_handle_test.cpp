// The texture's display handle: the host calls that make it, in order, the lifetimes of what
// they pass, and when the handle is kept, remade and released.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "preview_fixture.h"
#include "standin/images/bitmap16.h"
#include "standin/images/viewport_display.h"
#include "support/case_name.h"
#include "support/host_mocks.h"

using namespace standin;

using ::testing::_;
using ::testing::AnyNumber;
using ::testing::InSequence;
using ::testing::Invoke;
using ::testing::IsNull;
using ::testing::Mock;
using ::testing::Return;

namespace {
TEST_F(PreviewTest, SupportsDisplayTexture) { EXPECT_EQ(texture->SupportsDisplayTexture(), 1); }

// What was released, and what not yet, is checked from inside the next host call.
TEST_F(PreviewTest, MakesTheHandleInOrderAndReleasesEachObjectInTime) {
  auto* coords = new ::testing::StrictMock<MockUVGen>();
  texture->ReplaceReference(0, coords);
  RecordingBitmap* bitmap = nullptr;
  {
    // Expectations made while this object lives must be met in the order written, so reading the
    // flags before the bitmap is created, for example, fails the test.
    InSequence order;
    EXPECT_CALL(*coords, UpdateCache(160, _));
    EXPECT_CALL(maker, Size()).WillOnce(Return(3));
    EXPECT_CALL(manager, Create(_)).WillOnce(Invoke([&](BitmapInfo* info) {
      EXPECT_STREQ(info->Name(), "RipTemp");
      EXPECT_EQ(info->Width(), 3);
      EXPECT_EQ(info->Height(), 3);
      EXPECT_EQ(info->Type(), BMM_TRUE_64);
      EXPECT_EQ(BitmapInfo::LiveCount(), infosBefore + 1);
      // The pointer is kept for the checks inside MakeHandle only; the texture deletes the bitmap
      // before GetDisplayHandle returns, and it must not be read after that.
      return bitmap = new RecordingBitmap(3);
    }));
    EXPECT_CALL(*coords, DisplayFlags()).WillOnce(Return(0x5A));
    EXPECT_CALL(maker, MakeHandle(_, 0x5A)).WillOnce(Invoke([&](Bitmap* b, int) {
      EXPECT_EQ(b, bitmap);
      EXPECT_EQ(Bitmap::LiveCount(), bitmapsBefore + 1) << "the bitmap must still be there";
      EXPECT_EQ(BitmapInfo::LiveCount(), infosBefore) << "the description must be gone";
      EXPECT_TRUE(CountingAllocator::WatchedReleased()) << "the row buffer must be gone";
      // One buffer for all rows, one call per row, top row first, each the whole row.
      EXPECT_EQ(bitmap->puts.size(), 3u);
      // The loop runs to the recorded count and not to 3, so a wrong number of calls fails the
      // check above without reading past the end of puts.
      for (std::size_t y = 0; y < bitmap->puts.size(); ++y) {
        const RecordingBitmap::Put& put = bitmap->puts[y];
        EXPECT_EQ(put.y, static_cast<int>(y));
        EXPECT_EQ(put.x, 0);
        EXPECT_EQ(put.count, 3);
        EXPECT_EQ(put.buffer, bitmap->puts[0].buffer);
      }
      return &handle;
    }));
    EXPECT_CALL(handle, Value()).WillOnce(Return(0xBEEF));
  }
  EXPECT_EQ(texture->GetDisplayHandle(160, maker), 0xBEEFu);
  EXPECT_EQ(Bitmap::LiveCount(), bitmapsBefore) << "the bitmap must be deleted before returning";

  // Set only now, so a Delete during the request above would have been an unexpected call on the
  // strict mock.
  EXPECT_CALL(handle, Delete());
  texture->DeleteMe();  // the destructor lets the held handle go
  // The pointer dangles after DeleteMe, so it is cleared before the fixture's teardown runs.
  texture = nullptr;
}

TEST_F(PreviewTest, HeldHandleAnswersLaterRequestsAtAnyTime) {
  EXPECT_CALL(maker, Size()).WillOnce(Return(2));
  EXPECT_CALL(manager, Create(_)).WillOnce(Invoke(RealBitmap));
  EXPECT_CALL(maker, MakeHandle(_, _)).WillOnce(Return(&handle));
  // Size, Create and MakeHandle are each allowed once, so a second build would fail, while Value
  // is asked anew for each of the two requests.
  EXPECT_CALL(handle, Value()).Times(2).WillRepeatedly(Return(42));
  texture->SetUXPhase(0.25f, 4800);
  EXPECT_EQ(texture->GetDisplayHandle(0, maker), 42u);
  EXPECT_EQ(texture->GetDisplayHandle(4800, maker), 42u);
  EXPECT_EQ(texture->uxPhase, 0.25f) << "the second request must not update the cache";
  // No call in the body releases the handle, so this expectation is met only after the body ends,
  // when the texture goes.
  EXPECT_CALL(handle, Delete());
}

TEST_F(PreviewTest, ActivatingKeepsTheHandleAndDeactivatingDiscardsItOnce) {
  ::testing::StrictMock<MockDisplayHandle> second;
  EXPECT_CALL(maker, Size()).WillRepeatedly(Return(1));
  EXPECT_CALL(manager, Create(_)).WillRepeatedly(Invoke(RealBitmap));
  EXPECT_CALL(handle, Value()).WillRepeatedly(Return(1));
  EXPECT_CALL(second, Value()).WillRepeatedly(Return(2));
  {
    // Each Delete is expected once and in its place: the first handle must be gone before the
    // second is made, and the repeated discards below must not reach either handle again.
    InSequence order;
    EXPECT_CALL(maker, MakeHandle(_, _)).WillOnce(Return(&handle));
    EXPECT_CALL(handle, Delete());
    EXPECT_CALL(maker, MakeHandle(_, _)).WillOnce(Return(&second));
    EXPECT_CALL(second, Delete());
  }
  EXPECT_EQ(texture->GetDisplayHandle(0, maker), 1u);
  texture->ActivateDisplayTexture(1);
  EXPECT_EQ(texture->GetDisplayHandle(0, maker), 1u);
  texture->ActivateDisplayTexture(0);
  texture->ActivateDisplayTexture(0);  // nothing held: nothing to call
  texture->DiscardDisplayHandle();
  EXPECT_EQ(texture->GetDisplayHandle(0, maker), 2u);
  PartID part = PART_ALL;
  // The second mock is local and is destroyed before the fixture's teardown, so its handle has to
  // be given up within the body. The discard that follows shows that the message already left
  // nothing held.
  texture->OnReferenceMessage(FOREVER, nullptr, part, REFMSG_DISCARD_DISPLAY);
  texture->DiscardDisplayHandle();
}

// The manager is asked for sizes from 0 to 0xFFFF. Cut to 16 bits, 0x10000 would become 0 and -1
// would become 0xFFFF, so such sizes must be turned away before a description is filled in.
struct SizeCase {
  const char* name;
  int size;
  bool asksManager;  // a size the 16-bit description holds
};

// googletest finds this overload by argument type and prints the case name instead of the struct's
// bytes.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class PreviewSize : public PreviewTest, public ::testing::WithParamInterface<SizeCase> {};

// The manager gives none here, or is not asked; the maker is asked all the same, with none.
TEST_P(PreviewSize, WithoutABitmapTheMakerIsAskedWithNone) {
  const SizeCase& c = GetParam();
  auto* coords = new ::testing::StrictMock<MockUVGen>();
  texture->ReplaceReference(0, coords);
  EXPECT_CALL(*coords, UpdateCache(_, _));
  EXPECT_CALL(*coords, DisplayFlags()).WillOnce(Return(7));
  EXPECT_CALL(maker, Size()).WillOnce(Return(c.size));
  // Without an expectation the strict manager fails the test on any Create, which is how the sizes
  // out of range prove that it is not asked.
  if (c.asksManager) {
    EXPECT_CALL(manager, Create(_)).WillOnce(Invoke([&](BitmapInfo* info) {
      EXPECT_EQ(info->Width(), c.size);
      EXPECT_EQ(info->Height(), c.size);
      return nullptr;
    }));
  }
  EXPECT_CALL(maker, MakeHandle(IsNull(), 7)).WillOnce(Return(&handle));
  EXPECT_CALL(handle, Value()).WillOnce(Return(5));
  EXPECT_EQ(texture->GetDisplayHandle(0, maker), 5u);
  EXPECT_CALL(handle, Delete());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PreviewSize,
    ::testing::Values(SizeCase{"Zero", 0, true}, SizeCase{"Largest", 0xFFFF, true},
                      SizeCase{"PastSixteenBits", 0x10000, false},
                      SizeCase{"IntMax", INT_MAX, false}, SizeCase{"MinusOne", -1, false},
                      SizeCase{"IntMin", INT_MIN, false}),
    CaseName());

TEST_F(PreviewTest, NoRowBufferMeansNoBitmap) {
  EXPECT_CALL(manager, Create(_)).WillOnce(Invoke([](BitmapInfo*) {
    auto* bitmap = new RecordingBitmap(4);
    // Armed inside Create, once the bitmap has been made, so that the failure falls on the row
    // buffer and not on the bitmap.
    CountingAllocator::FailAllocation(1);  // the row buffer's
    return bitmap;
  }));
  EXPECT_EQ(texture->BuildPreviewBitmap(4), nullptr);
  // A null result alone could have another cause; this shows that the planned failure was the one
  // that struck.
  EXPECT_TRUE(CountingAllocator::FailureHappened());
  EXPECT_EQ(Bitmap::LiveCount(), bitmapsBefore) << "the bitmap made must be deleted";
}

TEST_F(PreviewTest, NoHandleFromTheMakerHoldsNothingAndGivesZero) {
  EXPECT_CALL(maker, Size()).Times(2).WillRepeatedly(Return(2));
  EXPECT_CALL(manager, Create(_)).Times(2).WillRepeatedly(Invoke(RealBitmap));
  EXPECT_CALL(maker, MakeHandle(_, _)).Times(2).WillRepeatedly(Return(nullptr));
  EXPECT_EQ(texture->GetDisplayHandle(0, maker), 0u);
  EXPECT_EQ(texture->GetDisplayHandle(0, maker), 0u);  // asks again: nothing was held
  EXPECT_EQ(Bitmap::LiveCount(), bitmapsBefore);
  texture->ActivateDisplayTexture(0);
}

// The user's view: the stand-in viewport shows the preview, and every discard releases the
// viewport's texture.
TEST_F(PreviewTest, ViewportShowsThePreviewAndNoHandleOutlivesTheTexture) {
  // Takes the mock manager's place for this test; the fixture's teardown restores the manager that
  // was there before.
  TheManager = StdBitmapManager::Default();
  ViewportDisplay viewport(8);
  // Built directly at the viewport's size, 8, so its pixels can be compared one for one with those
  // the viewport received.
  const std::unique_ptr<Bitmap> expected(texture->BuildPreviewBitmap(8));
  ASSERT_NE(expected, nullptr);

  const DWORD_PTR first = texture->GetDisplayHandle(0, viewport);
  const auto image = viewport.Image(first);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 8);
  EXPECT_EQ(image->height, 8);
  EXPECT_EQ(image->pixels, dynamic_cast<Bitmap16&>(*expected).Pixels());

  PartID part = PART_ALL;
  texture->ActivateDisplayTexture(0);
  EXPECT_EQ(viewport.LiveHandles(), 0);
  const DWORD_PTR second = texture->GetDisplayHandle(0, viewport);
  EXPECT_NE(second, 0u);
  texture->OnReferenceMessage(FOREVER, nullptr, part, REFMSG_DISCARD_DISPLAY);
  EXPECT_EQ(viewport.LiveHandles(), 0);
  texture->GetDisplayHandle(0, viewport);
  EXPECT_EQ(viewport.LiveHandles(), 1);
  texture->DeleteMe();
  texture = nullptr;
  EXPECT_EQ(viewport.LiveHandles(), 0);
  // One handle for each request that found nothing held: the first, the one after deactivating and
  // the one after the discard message. The bitmap built directly adds none.
  EXPECT_EQ(viewport.HandlesMade(), 3);
}
}  // namespace
