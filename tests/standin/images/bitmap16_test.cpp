// The stand-in bitmap, its description and its manager: clipping, creation and live counts.
#include "standin/images/bitmap16.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "standin/images/bitmap_manager.h"
#include "support/case_name.h"

using namespace standin;

namespace {
// Checks a 4 x 3 bitmap against a second calculation of which pixels a row copy should touch, then
// the description object and the manager that turns a description into a bitmap. Pixels get
// numbered colours, so one copied to or from the wrong place differs from what is expected. The
// life counts are compared with a value taken at the start of the test, not with zero, so objects
// alive elsewhere do not matter.
constexpr int W = 4, H = 3;

// Starting from i + 1 keeps a numbered pixel from equalling a blank one: entry 0 is {1, 0x100,
// 0xFFFE, 1}. The first and last channels hold the same number, so exchanging those two would go
// unnoticed.
BMM_Color_64 Numbered(int i) {
  const auto n = static_cast<std::uint16_t>(i + 1);
  return {n, static_cast<std::uint16_t>(n * 0x100), static_cast<std::uint16_t>(0xFFFF - n), n};
}

struct ClipCase {
  const char* name;
  int x, y, count;
  int stored;  // pixels that land inside the 4 x 3 bitmap
};

void PrintTo(const ClipCase& c, std::ostream* os) {
  *os << c.name;
}

class Clipping : public ::testing::TestWithParam<ClipCase> {};

// Buffer entry i belongs to column x + i of row y; whatever falls outside is left alone.
TEST_P(Clipping, PutAndGetCopyOnlyWhatFits) {
  const ClipCase& c = GetParam();
  std::vector<BMM_Color_64> source(8);
  for (int i = 0; i < 8; ++i) source[i] = Numbered(i);

  Bitmap16 put(W, H);
  EXPECT_EQ(put.PutPixels(c.x, c.y, c.count, source.data()), c.stored);
  Bitmap16 full(W, H);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      // The subtraction is done in long because x may be INT_MIN or INT_MAX, where int arithmetic
      // could overflow. With x = -2, bitmap column 0 takes buffer entry 2.
      const long column = static_cast<long>(x) - c.x;
      // The limit of 8 keeps the index inside the source buffer even when count is INT_MAX.
      const bool written = y == c.y && column >= 0 && column < c.count && column < 8;
      EXPECT_EQ(put.Pixels()[y * W + x], written ? source[column] : BMM_Color_64{})
          << "x " << x << " y " << y;
      // The full bitmap holds numbers 10 to 21, filled one pixel at a time so that its setup needs
      // no clipping.
      const BMM_Color_64 p = Numbered(10 + y * W + x);
      full.PutPixels(x, y, 1, &p);
    }
  }

  // No numbered pixel equals this value, so an entry that GetPixels should leave alone is seen to
  // be unchanged, not cleared.
  const BMM_Color_64 sentinel{7, 7, 7, 7};
  std::vector<BMM_Color_64> target(8, sentinel);
  EXPECT_EQ(full.GetPixels(c.x, c.y, c.count, target.data()), c.stored);
  for (int i = 0; i < 8; ++i) {
    const long x = static_cast<long>(c.x) + i;
    const bool inside = c.y >= 0 && c.y < H && x >= 0 && x < W && i < c.count;
    EXPECT_EQ(target[i], inside ? Numbered(10 + c.y * W + static_cast<int>(x)) : sentinel)
        << "entry " << i;
  }
}

// For OverBothEdges, x = -1 and count = 6 cover columns -1 to 4; entries 1 to 4 land in columns 0
// to 3, which gives 4 stored, and entries 0 and 5 are dropped.
INSTANTIATE_TEST_SUITE_P(
    Rows, Clipping,
    ::testing::Values(ClipCase{"WholeRow", 0, 1, 4, 4}, ClipCase{"InsideRow", 1, 2, 2, 2},
                      ClipCase{"PastTheRightEdge", 2, 1, 4, 2},
                      ClipCase{"LeftOfTheBitmap", -2, 0, 4, 2},
                      ClipCase{"OverBothEdges", -1, 2, 6, 4}, ClipCase{"RowAbove", 0, -1, 4, 0},
                      ClipCase{"RowBelow", 0, 3, 4, 0}, ClipCase{"WhollyRight", 4, 0, 4, 0},
                      ClipCase{"WhollyLeft", -4, 0, 4, 0}, ClipCase{"ZeroCount", 0, 0, 0, 0},
                      ClipCase{"NegativeCount", 1, 0, -3, 0},
                      // x + count would overflow an int
                      ClipCase{"CountToIntMax", 1, 0, INT_MAX, 3},
                      ClipCase{"XAtIntMax", INT_MAX, 0, 4, 0},
                      ClipCase{"XAtIntMin", INT_MIN, 0, INT_MAX, 0}),
    CaseName());

// The row and count fit the bitmap, so the null buffer alone accounts for the 0 returned.
TEST(Bitmap16, MissingBuffersCopyNothingAndNewPixelsAreTransparentBlack) {
  Bitmap16 b(2, 2);
  EXPECT_EQ(b.PutPixels(0, 0, 2, nullptr), 0);
  EXPECT_EQ(b.GetPixels(0, 0, 2, nullptr), 0);
  EXPECT_EQ(b.Pixels(), std::vector<BMM_Color_64>(4));
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.Height(), 2);
}

TEST(BitmapInfo, HoldsWhatItIsGivenAndCountsItsLife) {
  const long before = BitmapInfo::LiveCount();
  {
    BitmapInfo info;
    EXPECT_EQ(BitmapInfo::LiveCount(), before + 1);
    EXPECT_STREQ(info.Name(), "");
    EXPECT_EQ(info.Width(), 0);
    EXPECT_EQ(info.Type(), 0);
    EXPECT_EQ(info.SetName("RipTemp"), 1);
    // The largest 16-bit width must come back as 65535, which a signed 16-bit field could not
    // hold.
    info.SetWidth(0xFFFF);
    info.SetHeight(3);
    info.SetType(BMM_TRUE_64);
    EXPECT_STREQ(info.Name(), "RipTemp");
    EXPECT_EQ(info.Width(), 0xFFFF);
    EXPECT_EQ(info.Height(), 3);
    EXPECT_EQ(info.Type(), BMM_TRUE_64);
    // A null name returns 0 and also clears the earlier name.
    EXPECT_EQ(info.SetName(nullptr), 0);
    EXPECT_STREQ(info.Name(), "");
  }
  EXPECT_EQ(BitmapInfo::LiveCount(), before);
}

struct CreateCase {
  const char* name;
  std::uint16_t width, height;
  int type;
  bool makes;
};

void PrintTo(const CreateCase& c, std::ostream* os) {
  *os << c.name;
}

class ManagerCreate : public ::testing::TestWithParam<CreateCase> {};

TEST_P(ManagerCreate, MakesSixteenBitBitmapsOfTheDescribedSizeOnly) {
  const CreateCase& c = GetParam();
  EXPECT_EQ(TheManager, StdBitmapManager::Default());
  const long before = Bitmap::LiveCount();
  BitmapInfo info;
  info.SetWidth(c.width);
  info.SetHeight(c.height);
  info.SetType(c.type);
  // The caller owns what Create returns; the unique_ptr deletes it even if an assertion leaves the
  // test early.
  std::unique_ptr<Bitmap> b(TheManager->Create(&info));
  ASSERT_EQ(b != nullptr, c.makes);
  if (b) {
    EXPECT_EQ(Bitmap::LiveCount(), before + 1);
    EXPECT_EQ(b->Width(), c.width);
    EXPECT_EQ(b->Height(), c.height);
    // Pixels are read through the concrete type, so the cast also proves which kind of bitmap was
    // made.
    auto* b16 = dynamic_cast<Bitmap16*>(b.get());
    ASSERT_NE(b16, nullptr);
    EXPECT_EQ(b16->Pixels(),
              std::vector<BMM_Color_64>(static_cast<std::size_t>(c.width) * c.height));
  }
  // Deleting before the last count shows that a made bitmap is released, and that a refused
  // description left none behind.
  b.reset();
  EXPECT_EQ(Bitmap::LiveCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Descriptions, ManagerCreate,
                         ::testing::Values(CreateCase{"True64", 3, 2, BMM_TRUE_64, true},
                                           CreateCase{"WidestRow", 0xFFFF, 1, BMM_TRUE_64, true},
                                           CreateCase{"ZeroWidth", 0, 2, BMM_TRUE_64, false},
                                           CreateCase{"ZeroHeight", 3, 0, BMM_TRUE_64, false},
                                           CreateCase{"NoType", 3, 2, 0, false},
                                           CreateCase{"UnknownType", 3, 2, 7, false}),
                         CaseName());

TEST(BitmapManager, GivesNoneForNoDescription) {
  EXPECT_EQ(TheManager->Create(nullptr), nullptr);
}
}  // namespace
